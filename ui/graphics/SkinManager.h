#pragma once

#include <string>
#include <vector>

// The skins of the application directory's "skin" folder.
class CSkinManager
{
public:
    void Load();
    void SetSkin(const std::string& name);
    const std::string& GetSkin() const { return m_current; }

private:
    std::vector<std::string> m_skins;
    std::string m_current;
};

CSkinManager& GetSkinManager();
