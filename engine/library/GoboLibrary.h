#pragma once

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CGobo;
class CGoboManager;

// One folder of gobo images with its "library.txt", whose first quoted
// line is the label every reference of the library starts with.
class CGoboLibrary
{
public:
    static const uint32_t kMaxGobos = 2048;

    explicit CGoboLibrary(CGoboManager* manager);
    ~CGoboLibrary();
    CGoboLibrary(const CGoboLibrary&) = delete;
    CGoboLibrary& operator=(const CGoboLibrary&) = delete;

    void SetPath(const boost::filesystem::path& folder) { m_folder = folder; }
    const boost::filesystem::path& GetPath() const { return m_folder; }
    // The last component of the folder path.
    std::string GetFolderName() const;
    std::string GetLabel() const { return m_label; }
    void SetLabel(const std::string& label) { m_label = label; }
    std::string GetDescription() const { return m_description; }
    CGoboManager* GetManager() const { return m_manager; }

    uint32_t GetCountGobo() const { return static_cast<uint32_t>(m_gobos.size()); }
    const CGobo* GetGobo(int index) const;
    // The first gobo whose name equals the text without regard to case.
    const CGobo* FindGobo(const std::string& name) const;

    // Reads "library.txt" and lists the images of the folder.
    void Load();
    // Appends one image; none once the library holds its maximum.
    const CGobo* AddGobo(const boost::filesystem::path& file);

private:
    void DeleteGobos();

    std::string m_description;
    std::string m_label;
    boost::filesystem::path m_folder;
    std::vector<std::unique_ptr<CGobo>> m_gobos;
    CGoboManager* m_manager;
};
