#pragma once

#include <string>
#include <vector>

// The font files of the application directory's "fonts" folder.
class CFontCache
{
public:
    void ScanFolders();
    const std::vector<std::string>& GetFiles() const { return m_files; }

private:
    std::vector<std::string> m_files;
};

CFontCache& GetFontCache();
