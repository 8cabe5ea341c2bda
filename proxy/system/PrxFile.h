#pragma once

#include "proxy/core/PrxNode.h"

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <string>

class CPrxFileBrowser;

// The mirror of one listed entry (class 37): path, date, size, whether it
// is a folder and whether it is a show file.
class CPrxFile : public CPrxNode
{
public:
    // The date of an entry the engine gave none.
    static constexpr int32_t kNoDate = -2;

    explicit CPrxFile(CPrxFileBrowser* browser);

    boost::filesystem::path GetPath() const { return m_path; }
    // The day number; kNoDate when there is none.
    int32_t GetDate() const { return m_date; }
    uint32_t GetSize() const { return m_size; }
    bool IsDirectory() const { return m_directory; }
    bool IsShowFile() const { return m_showFile; }
    // The last element of the path ("." for a path ending in a separator,
    // ".." for the way up).
    std::string GetName() const;
    // "1023", "1kB", "1023kB", "1MB": whole units, rounded down.
    std::string GetSizeText() const;

    CDigest ComputeDigest() override;

protected:
    const CPrxNoticeTable& GetNoticeTable() const override;
    void TakeAnswer(const CMacro& answer) override;

private:
    boost::filesystem::path m_path;
    int32_t m_date = kNoDate;
    uint32_t m_size = 0;
    bool m_directory = false;
    bool m_showFile = false;
};
