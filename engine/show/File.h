#pragma once

#include "engine/core/EnginePart.h"
#include "util/Date.h"

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <string>

class CFileBrowser;

// One entry of the file browser's listing: a file or a folder.
class CFile : public CEnginePart
{
public:
    explicit CFile(CFileBrowser* browser);
    ~CFile() override;

    void HandleMacro(const CMacro& macro) override;
    CDigest ComputeDigest() override;

    void SetPath(const boost::filesystem::path& path, bool silent);
    const boost::filesystem::path& GetPath() const { return m_path; }
    std::string GetName() const;
    bool IsDirectory() const { return m_directory; }
    bool IsShow() const { return m_show; }
    uint32_t GetSize() const { return m_size; }
    const CDate& GetDate() const { return m_date; }
    int GetIndex() const;
    using CEnginePart::Notify;
    void Notify(uint32_t code);

    // Whether the entry sorts before the other in the listing.
    bool SortsBefore(const CFile& other) const;
    // Whether the file is a show file of a known application.
    static bool ReadHeader(const boost::filesystem::path& path);

private:
    CFileBrowser* m_browser;
    boost::filesystem::path m_path;
    CDate m_date;
    uint32_t m_size = 0;
    bool m_directory = false;
    bool m_show = false;
};
