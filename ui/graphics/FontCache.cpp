#include "ui/graphics/FontCache.h"

#include "platform/Folders.h"

#include <boost/algorithm/string/predicate.hpp>
#include <boost/filesystem/operations.hpp>

void CFontCache::ScanFolders()
{
    m_files.clear();
    boost::system::error_code error;
    const boost::filesystem::path folder = ApplicationDirectory() / "fonts";
    if (!boost::filesystem::is_directory(folder, error))
    {
        return;
    }
    for (boost::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    {
        const std::string name = it->path().filename().string();
        if (boost::algorithm::iends_with(name, ".fon") || boost::algorithm::iends_with(name, ".ttf") ||
            boost::algorithm::iends_with(name, ".otf"))
        {
            m_files.push_back(it->path().string());
        }
    }
}

CFontCache& GetFontCache()
{
    static CFontCache cache;
    return cache;
}
