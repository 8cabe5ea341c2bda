#pragma once

#include "proxy/core/PrxNode.h"

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <string>

class CPrxFile;

// The mirror of the engine's folder listing (class 5): the folder, its
// entries (class 37) and the selected entry. The file dialog shows it and
// sends the operator's clicks through it; none of them is undoable. After
// a count every entry asks for all it mirrors (entries of another folder
// are new files, not changed ones).
class CPrxFileBrowser : public CPrxNode
{
public:
    explicit CPrxFileBrowser(CProxy* root);

    uint32_t GetCountFile() const;
    CPrxFile* GetFile(uint32_t index) const;
    int IndexOfFile(const CPrxFile* file) const;
    boost::filesystem::path GetPath() const { return m_folder; }
    // -1 for none.
    int GetSelection() const { return m_selection; }
    // Empty when nothing valid is selected.
    boost::filesystem::path GetSelectedPath() const;
    // The first entry whose display name equals the name, ignoring ASCII
    // letter case; null when none does.
    CPrxFile* FindFile(const std::string& name) const;

    void SetFilename(const boost::filesystem::path& path);
    void Click(int index);
    void DblClick(int index);
    void Refresh();

    CDigest ComputeDigest() override;

protected:
    const CPrxNoticeTable& GetNoticeTable() const override;
    void TakeAnswer(const CMacro& answer) override;

private:
    void SendCommand(TCmdCommand command, const CValue* value);

    CPrxChildList<CPrxFile>& m_files;
    boost::filesystem::path m_folder;
    int m_selection = -1;
};
