#include "ui/graphics/SkinManager.h"

#include "platform/Folders.h"
#include "ui/graphics/ResourceFolder.h"

CSkinManager::CSkinManager() : m_current("tavrik") {}

CSkinManager::~CSkinManager() = default;

void CSkinManager::Load()
{
    LoadFolder(ApplicationDirectory() / "skin");
}

void CSkinManager::LoadFolder(const boost::filesystem::path& folder)
{
    LogResource("SkinManager", "Loading from \"" + folder.string() + "\"");
    // Loading again starts afresh: a second base page could never be found
    // and would only hold a second copy of every picture.
    m_skins.clear();
    std::unique_ptr<CGlyphPage> base(new CGlyphPage(folder));
    base->Load();
    m_skins.push_back(std::move(base));
    for (const boost::filesystem::path& entry : ListResourceFolders(folder))
    {
        // A sub-folder named like a skin already listed (the base skin's own
        // name included) would never be found: it is not loaded.
        if (FindSkin(entry.filename().string()))
        {
            continue;
        }
        std::unique_ptr<CGlyphPage> skin(new CGlyphPage(entry));
        skin->Load();
        m_skins.push_back(std::move(skin));
    }
    LogResource("SkinManager", std::to_string(m_skins.size()) + " glyphs pages loaded");
}

CGlyphPage* CSkinManager::FindSkin(const std::string& name) const
{
    for (const std::unique_ptr<CGlyphPage>& skin : m_skins)
    {
        if (IsSameResourceName(skin->GetName(), name))
        {
            return skin.get();
        }
    }
    return nullptr;
}

bool CSkinManager::GetImage(CKelmarImage& output, const std::string& name, int32_t size) const
{
    const CGlyphPage* current = FindSkin(m_current);
    if (current && current->GetGlyph(output, name, size))
    {
        return true;
    }
    return !m_skins.empty() && m_skins.front()->GetGlyph(output, name, size);
}

size_t CSkinManager::ReleaseUnused()
{
    size_t released = 0;
    for (const std::unique_ptr<CGlyphPage>& skin : m_skins)
    {
        released += skin->ReleaseUnused();
    }
    return released;
}

CSkinManager& GetSkinManager()
{
    static CSkinManager manager;
    return manager;
}
