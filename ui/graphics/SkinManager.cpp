#include "ui/graphics/SkinManager.h"

#include "platform/Folders.h"

#include <boost/filesystem/operations.hpp>

void CSkinManager::Load()
{
    m_skins.clear();
    boost::system::error_code error;
    const boost::filesystem::path folder = ApplicationDirectory() / "skin";
    if (!boost::filesystem::is_directory(folder, error))
    {
        return;
    }
    for (boost::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    {
        if (boost::filesystem::is_directory(it->path(), error))
        {
            m_skins.push_back(it->path().filename().string());
        }
    }
}

void CSkinManager::SetSkin(const std::string& name)
{
    m_current = name;
}

CSkinManager& GetSkinManager()
{
    static CSkinManager manager;
    return manager;
}
