#pragma once

#include "proxy/core/PrxNode.h"

#include <boost/filesystem/path.hpp>

#include <string>

// The mirror of the engine's show-file manager (class 36): the path of the
// current show file. Loading, saving under a name and starting a new show
// go through it; none of them enters the undo history (the engine clears
// the history itself once a show was loaded or created).
class CPrxFileManager : public CPrxNode
{
public:
    explicit CPrxFileManager(CProxy* root);

    std::string GetPath() const { return m_path; }
    void Load(const boost::filesystem::path& path);
    void SaveAs(const boost::filesystem::path& path);
    void New();

    CDigest ComputeDigest() override;

protected:
    const CPrxNoticeTable& GetNoticeTable() const override;
    void TakeAnswer(const CMacro& answer) override;

private:
    void SendCommand(TCmdCommand command, const CValue* value);

    std::string m_path;
};
