#pragma once

#include "ui/graphics/GlyphPage.h"
#include "util/KelmarImage.h"

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The pictures that give the interface its look. The base skin is the
// pictures lying in the application directory's "skin" folder, every
// sub-folder is a further skin; a picture comes from the current skin when
// it has one, else from the base skin.
class CSkinManager
{
public:
    CSkinManager();
    ~CSkinManager();
    CSkinManager(const CSkinManager&) = delete;
    CSkinManager& operator=(const CSkinManager&) = delete;

    // The application directory's "skin" folder.
    void Load();
    void LoadFolder(const boost::filesystem::path& folder);

    // Not checked: a name no skin has makes every lookup use the base skin.
    void SetSkin(const std::string& name) { m_current = name; }
    const std::string& GetSkin() const { return m_current; }
    CGlyphPage* FindSkin(const std::string& name) const;
    size_t GetSkinCount() const { return m_skins.size(); }

    // The picture's nearest size from the current skin, else from the base
    // skin; false, the output exactly as passed in, when neither has it.
    bool GetImage(CKelmarImage& output, const std::string& name, int32_t size) const;
    // The decoded picture sizes no widget holds any more, such as those of
    // another resolution asked for while the screens were first built, are
    // let go; they are decoded again when asked for. Returns how many.
    size_t ReleaseUnused();

private:
    std::vector<std::unique_ptr<CGlyphPage>> m_skins;
    std::string m_current;
};

CSkinManager& GetSkinManager();
