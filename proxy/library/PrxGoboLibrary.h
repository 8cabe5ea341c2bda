#pragma once

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <string>
#include <vector>

class CPrxGobo;
class CPrxGoboManager;

// One gobo library: a folder with its "library.txt" (label and description
// in double quotes, one a line) and its images. The label is the prefix of
// every gobo identifier of the library ("Standard_" gives STANDARD_OPEN).
class CPrxGoboLibrary
{
public:
    static constexpr uint32_t kMaxGobos = 2048;

    // Reads the folder at once.
    CPrxGoboLibrary(CPrxGoboManager* manager, const boost::filesystem::path& folder);
    ~CPrxGoboLibrary();
    CPrxGoboLibrary(const CPrxGoboLibrary&) = delete;
    CPrxGoboLibrary& operator=(const CPrxGoboLibrary&) = delete;

    void Load();

    CPrxGoboManager* GetManager() const { return m_manager; }
    const boost::filesystem::path& GetFolder() const { return m_folder; }
    // The last element of the folder path: the caption of the library.
    std::string GetFolderName() const;
    std::string GetLabel() const { return m_label; }
    std::string GetDescription() const { return m_description; }
    int GetIndex() const;
    uint32_t GetCountGobo() const { return static_cast<uint32_t>(m_gobos.size()); }
    CPrxGobo* GetGobo(uint32_t index) const;
    int IndexOfGobo(const CPrxGobo* gobo) const;
    // The gobo whose stem equals the text without regard to case.
    CPrxGobo* FindGobo(const std::string& stem) const;

private:
    void DeleteGobos();

    std::vector<CPrxGobo*> m_gobos;
    CPrxGoboManager* m_manager;
    boost::filesystem::path m_folder;
    std::string m_label;
    std::string m_description;
};
