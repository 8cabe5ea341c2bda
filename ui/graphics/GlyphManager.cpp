#include "ui/graphics/GlyphManager.h"

#include "platform/Folders.h"

#include <boost/filesystem/operations.hpp>

void CGlyphManager::Load()
{
    m_pageCount = 0;
    boost::system::error_code error;
    const boost::filesystem::path folder = ApplicationDirectory() / "glyphs";
    if (!boost::filesystem::is_directory(folder, error))
    {
        return;
    }
    for (boost::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    {
        if (boost::filesystem::is_directory(it->path(), error))
        {
            ++m_pageCount;
        }
    }
}

std::string CGlyphManager::GetStatistics() const
{
    return "Debug: " + std::to_string(m_pageCount);
}

CGlyphManager& GetGlyphManager()
{
    static CGlyphManager manager;
    return manager;
}
