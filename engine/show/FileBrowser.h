#pragma once

#include "engine/core/EnginePart.h"

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <string>
#include <vector>

class CEngineServices;
class CFile;

// The engine's listing of one folder, mirrored by the interface's file
// dialog. It only reads the file system.
class CFileBrowser : public CEnginePart
{
public:
    explicit CFileBrowser(CEngineServices* engine);
    // A browser of the given folder; the engine's browser starts in the
    // application data folder.
    CFileBrowser(CEnginePart* parent, const boost::filesystem::path& folder);
    ~CFileBrowser() override;

    void HandleMacro(const CMacro& macro) override;
    CDigest ComputeDigest() override;

    void Refresh();
    void SetFolder(const boost::filesystem::path& folder);
    const boost::filesystem::path& GetFolder() const { return m_folder; }
    boost::filesystem::path GetNewFileName() const;
    CFile* FindFile(const std::string& name) const;
    void SelectByName(const std::string& name);
    int IndexOfFile(const CFile* file) const;
    unsigned int GetCountFile() const { return static_cast<unsigned int>(m_files.size()); }
    CFile* GetFile(unsigned int index) const { return index < m_files.size() ? m_files[index] : nullptr; }
    int GetSelected() const { return m_selected; }
    using CEnginePart::Notify;
    void Notify(uint32_t code);

private:
    void HandleOwnMacro(const CMacro& macro);
    void Select(float index);
    void DeleteFiles();

    std::vector<CFile*> m_files;
    boost::filesystem::path m_folder;
    int m_selected = -1;
};
