/*
 * Owns the colour families and palettes, reads them from XML files, and serves lookups from other
 * threads and messages from the engine thread. The constructor installs the shipped files when the
 * version file reports them outdated. Load then reads the Factory files and afterwards the User
 * files, in name order. One recursive mutex guards both lists, and families and items take the
 * same mutex through LockLists, so a lookup can call down into a family and its items under a
 * single lock. The lists change under that lock, and notifications go out after it is released.
 */
#include "engine/library/ColourManager.h"

#include "engine/core/EngineServices.h"
#include "engine/library/ColourItem.h"
#include "engine/library/ColourLibrary.h"
#include "engine/library/FactoryFiles.h"
#include "platform/Folders.h"
#include "util/ApplicationKind.h"
#include "util/ItemList.h"
#include "util/Log.h"
#include "util/Paths.h"
#include "util/UniqueName.h"
#include "util/XmlFile.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace
{
const char* const kLogSource = "ColourManager";

// An empty base stays empty instead of becoming the bare relative name, so an unknown data folder
// yields an empty path.
boost::filesystem::path SubFolder(const boost::filesystem::path& base, const char* name)
{
    return base.empty() ? boost::filesystem::path() : base / name;
}

std::string Attribute(const TiXmlElement& element, const char* name)
{
    const char* value = element.Attribute(name);
    return value ? value : std::string();
}

// One library entry of a file, read before anything of the manager changes.
struct CColourEntry
{
    std::string label;
    bool palette = false;
    std::vector<std::pair<std::string, CRgba>> colours;
};
} // namespace

CColourManager::CColourManager(CEngineServices* engine)
    : CColourManager(engine, SubFolder(CommonDataDirectory(), "Colours"),
                     SubFolder(ApplicationDirectory(), "colours"))
{
}

CColourManager::CColourManager(CEngineServices* engine, const boost::filesystem::path& folder,
                               const boost::filesystem::path& shipped)
    : CEnginePart(engine, TCmdClass::ColourManager), m_engine(engine), m_folder(folder),
      m_shippedFolder(shipped), m_versionFile(folder, GetProgramVersion())
{
    // Runs during construction, so a later Load reads the files installed here.
    InstallShippedFiles();
}

CColourManager::~CColourManager()
{
    // Clear deletes the families and sends NOTIFY_LIST if there were any. The palettes are then
    // swapped out under the lock and deleted outside it, the last one first.
    Clear();
    std::vector<CColourLibrary*> palettes;
    {
        auto lock = LockLists(this);
        palettes.swap(m_palettes);
    }
    for (auto it = palettes.rbegin(); it != palettes.rend(); ++it)
    {
        delete *it;
    }
    Notify(NOTIFY_RELEASE);
}

std::unique_lock<std::recursive_mutex> CColourManager::LockLists(const CColourManager* manager)
{
    if (!manager)
    {
        // An empty guard owns no mutex, so callers without a manager work unlocked, and destroying
        // the guard does nothing.
        return std::unique_lock<std::recursive_mutex>();
    }
    // The mutex is recursive because lock holders call methods that lock again. FindColour, for
    // example, locks, then calls FindItem, then the family's FindItem, then each item's GetLabel.
    return std::unique_lock<std::recursive_mutex>(manager->m_listMutex);
}

void CColourManager::InstallShippedFiles()
{
    // Without a known folder there is nothing the version file could say.
    if (!IsKnownFolder(m_folder))
    {
        LogMessage(kLogSource,
                   "Factory files not refreshed: the colour folder \"" + m_folder.string() + "\" is unknown");
        return;
    }
    if (m_versionFile.IsOutdated())
    {
        InstallFactoryFiles(m_folder, m_shippedFolder, m_versionFile, kLogSource);
    }
}

// ---------------------------------------------------------------------------
// Loading

void CColourManager::Load()
{
    LogMessage(kLogSource, "Loading from \"" + m_folder.string() + "\"");
    // With an empty folder no file is read, but the palettes are still sorted, the counts logged,
    // the list published and the manager marked unmodified.
    if (!m_folder.empty())
    {
        for (const char* kind : {"Factory", "User"})
        {
            std::vector<boost::filesystem::path> files;
            ListDirectory(m_folder / kind, "*.xml", files, true);
            // In name order, as the listing of the original platform gives
            // them, so that the families come in the same order every time.
            std::sort(files.begin(), files.end(), ComparePathsNoCase);
            for (const boost::filesystem::path& file : files)
            {
                LoadFile(file);
            }
        }
    }
    uint32_t families = 0;
    uint32_t colours = 0;
    {
        auto lock = LockLists(this);
        // Palettes are ordered by colour count, for example 16 before 256. stable_sort keeps the
        // earlier order among palettes of equal size, so FindLibraryOfSize returns the first one
        // loaded of that size.
        std::stable_sort(m_palettes.begin(), m_palettes.end(),
                         [](const CColourLibrary* a, const CColourLibrary* b)
                         { return a->GetCountItem() < b->GetCountItem(); });
        families = static_cast<uint32_t>(m_families.size());
        colours = GetCountItem();
    }
    char line[96];
    std::snprintf(line, sizeof(line), "%u families loaded (%u colours)", families, colours);
    LogMessage(kLogSource, line);
    Notify(NOTIFY_LIST);
    // Libraries start out modified and SetPalette marks them again, so the load ends by marking
    // the manager unmodified and passing the clear on to the families.
    SetModified(false);
}

void CColourManager::LoadFile(const boost::filesystem::path& path)
{
    TiXmlDocument document;
    std::string error;
    // An unreadable or malformed file is logged and skipped, and nothing of the manager changes.
    if (!ReadXmlFile(path, document, &error))
    {
        LogMessage(kLogSource, "Error loading file \"" + path.string() + "\", error = \"" + error + "\"");
        return;
    }
    // The whole file is read first, so that the lists change in one step.
    std::vector<CColourEntry> entries;
    CRgba work(0, 0, 0, 255);
    const TiXmlElement* show = document.FirstChildElement("show");
    // Only show/libraries is read. Every child of a libraries element counts as a library and
    // every child of a library as a colour, whatever their tag names.
    for (const TiXmlElement* libraries = show ? show->FirstChildElement("libraries") : nullptr; libraries;
         libraries = libraries->NextSiblingElement("libraries"))
    {
        for (const TiXmlElement* library = libraries->FirstChildElement(); library;
             library = library->NextSiblingElement())
        {
            CColourEntry entry;
            entry.label = Attribute(*library, "label");
            // Only the exact text "true" marks a palette; any other value gives a family.
            entry.palette = Attribute(*library, "palette") == "true";
            for (const TiXmlElement* colour = library->FirstChildElement(); colour;
                 colour = colour->NextSiblingElement())
            {
                const std::string label = Attribute(*colour, "label");
                const char* text = colour->GetText();
                // A colour element with no text is logged and left out, but its library is still
                // kept, possibly empty.
                if (!text)
                {
                    LogMessage(kLogSource, "Colour \"" + label + "\" of \"" + entry.label + "\" in \"" +
                                               path.string() + "\" has no colour text; skipped");
                    continue;
                }
                work.Parse(text);
                entry.colours.emplace_back(label, work);
            }
            entries.push_back(std::move(entry));
        }
    }
    // The lock is held for the whole merge, so other threads see all of this file's libraries
    // appear at once.
    auto lock = LockLists(this);
    for (const CColourEntry& entry : entries)
    {
        // FindLibrary looks only at families. A palette entry whose label matches a family
        // therefore adds its colours to that family, and a repeated palette label creates another
        // palette.
        CColourLibrary* library = FindLibrary(entry.label);
        if (!library)
        {
            library = new CColourLibrary(this, entry.label);
            if (entry.palette)
            {
                m_palettes.push_back(library);
                library->SetPalette(true);
            }
            else
            {
                m_families.push_back(library);
            }
        }
        for (const auto& colour : entry.colours)
        {
            // Silent adds send nothing per colour. An empty label gets the library's next "Colour
            // NN", and duplicate labels are kept, so FindItem returns the first of them.
            library->AddItem(colour.first, colour.second, true);
        }
    }
}

// ---------------------------------------------------------------------------
// Finding

CColourLibrary* CColourManager::FindLibrary(const std::string& label) const
{
    auto lock = LockLists(this);
    for (CColourLibrary* library : m_families)
    {
        if (CompareNoCase(library->GetLabel(), label) == 0)
        {
            return library;
        }
    }
    return nullptr;
}

CColourItem* CColourManager::FindItem(const std::string& label) const
{
    auto lock = LockLists(this);
    for (const CColourLibrary* library : m_families)
    {
        if (CColourItem* item = library->FindItem(label))
        {
            return item;
        }
    }
    return nullptr;
}

CRgba CColourManager::FindColour(const std::string& text) const
{
    {
        auto lock = LockLists(this);
        // A library colour's label wins: text that names a library colour is never parsed, even
        // when it is also valid colour text.
        if (const CColourItem* item = FindItem(text))
        {
            return item->GetColour();
        }
    }
    CRgba colour(0, 0, 0, 255);
    colour.Parse(text);
    return colour;
}

CColourLibrary* CColourManager::FindLibraryOfSize(uint32_t count) const
{
    auto lock = LockLists(this);
    for (CColourLibrary* palette : m_palettes)
    {
        if (palette->GetCountItem() == count)
        {
            return palette;
        }
    }
    return nullptr;
}

bool CColourManager::GetPaletteColour(uint32_t count, uint32_t index, CRgba& colour) const
{
    auto lock = LockLists(this);
    const CColourLibrary* palette = FindLibraryOfSize(count);
    // An index too large for int turns negative in the cast and GetItem rejects it. Such an index,
    // an index past the end, or no palette of that count all give false.
    const CColourItem* item = palette ? palette->GetItem(static_cast<int>(index)) : nullptr;
    if (!item)
    {
        return false;
    }
    colour = item->GetColour();
    return true;
}

uint32_t CColourManager::GetCountLibrary() const
{
    auto lock = LockLists(this);
    return static_cast<uint32_t>(m_families.size());
}

CColourLibrary* CColourManager::GetLibrary(int index) const
{
    auto lock = LockLists(this);
    if (index < 0 || static_cast<size_t>(index) >= m_families.size())
    {
        return nullptr;
    }
    return m_families[static_cast<size_t>(index)];
}

uint32_t CColourManager::GetCountPalette() const
{
    auto lock = LockLists(this);
    return static_cast<uint32_t>(m_palettes.size());
}

CColourLibrary* CColourManager::GetPalette(int index) const
{
    auto lock = LockLists(this);
    if (index < 0 || static_cast<size_t>(index) >= m_palettes.size())
    {
        return nullptr;
    }
    return m_palettes[static_cast<size_t>(index)];
}

uint32_t CColourManager::GetCountItem() const
{
    auto lock = LockLists(this);
    uint32_t count = 0;
    for (const CColourLibrary* library : m_families)
    {
        count += library->GetCountItem();
    }
    return count;
}

int CColourManager::IndexOfLibrary(const CColourLibrary* library) const
{
    auto lock = LockLists(this);
    return IndexOfItem(m_families, library);
}

std::vector<CColourLibrary*> CColourManager::CopyFamilies() const
{
    auto lock = LockLists(this);
    // A copy lets IsModified and the digest walk the families without holding the lock.
    return m_families;
}

// ---------------------------------------------------------------------------
// Editing

CColourLibrary* CColourManager::AddLibrary()
{
    CColourLibrary* library = nullptr;
    {
        auto lock = LockLists(this);
        // The name is chosen under the lock, with FindLibrary as the test for a name in use, so no
        // concurrent add can take the same name.
        const std::string label = MakeUniqueName(this, std::string(), "Library",
                                                 [](const CColourManager& manager, const std::string& name)
                                                 { return manager.FindLibrary(name) != nullptr; });
        library = new CColourLibrary(this, label);
        m_families.push_back(library);
    }
    Notify(NOTIFY_LIST);
    SetModified(true);
    return library;
}

void CColourManager::Clear()
{
    // Families are popped one at a time under the lock and deleted outside it. NOTIFY_LIST goes
    // out only if at least one was deleted, and the modified flag is left untouched.
    bool cleared = false;
    while (true)
    {
        CColourLibrary* library = nullptr;
        {
            auto lock = LockLists(this);
            if (m_families.empty())
            {
                break;
            }
            library = m_families.back();
            m_families.pop_back();
        }
        delete library;
        cleared = true;
    }
    if (cleared)
    {
        Notify(NOTIFY_LIST);
    }
}

bool CColourManager::IsModified() const
{
    return m_modified || AnyModified(CopyFamilies());
}

void CColourManager::SetModified(bool modified)
{
    // Setting true while the manager or any family is already modified sends nothing. Setting
    // false always clears every family and notifies.
    const bool wasModified = IsModified();
    m_modified = modified;
    if (modified && wasModified)
    {
        return;
    }
    if (!modified)
    {
        ClearModified(CopyFamilies());
    }
    Notify(NOTIFY_MODIFIED);
}

void CColourManager::Notify(TNotifyCode code)
{
    CEnginePart::Notify(MakeNotification(code));
}

CDigest CColourManager::ComputeDigest()
{
    CDigestBuilder builder;
    // Only the families go into the digest, not the palettes.
    builder.AddDigests(CopyFamilies());
    return builder.GetDigest();
}

// ---------------------------------------------------------------------------
// Messages

void CColourManager::HandleMacro(const CMacro& macro)
{
    switch (macro.GetClassId())
    {
    case TCmdClass::ColourLibrary:
    case TCmdClass::Colour:
        // Library and colour messages are routed by index 0 to a family. Palettes cannot be
        // reached by message, and an unknown index drops the message.
        if (CColourLibrary* library = GetLibrary(macro.GetIndex(0)))
        {
            library->HandleMacro(macro);
        }
        return;
    case TCmdClass::ColourManager:
        break;
    default:
        return;
    }
    switch (macro.GetCommand())
    {
    case TCmdCommand::GetCount:
        PostAnswer(macro, CValue(GetCountLibrary()));
        break;
    case TCmdCommand::Clear:
        Clear();
        break;
    case TCmdCommand::Add:
        AddLibrary();
        break;
    case TCmdCommand::ccDigest:
        AnswerDigest(macro);
        break;
    default:
        break;
    }
}
