/*
 * Mirrors one folder entry: its path, day-number date, size, directory flag and show-file flag.
 * All five answer commands are in the request set, but only a label notice maps to a request
 * (GetLabel), and the release notice is relayed. TakeAnswer sorts answers by command into the
 * fields. The digest folds in all five, so a change in any field changes what the browser's
 * combined digest sees.
 */
#include "proxy/system/PrxFile.h"

#include "engine/core/NotifyCode.h"
#include "engine/core/Value.h"
#include "proxy/system/PrxFileBrowser.h"
#include "util/Date.h"

namespace
{
// The engine's answer whether an entry is a show file has no name.
const TCmdCommand kGetIsShow = static_cast<TCmdCommand>(232);
// Notify codes for date and size changes.
const int kCodeDate = 105;
const int kCodeSize = 106;
} // namespace

CPrxFile::CPrxFile(CPrxFileBrowser* browser) : CPrxNode(browser, TCmdClass::File) {}

const CPrxNoticeTable& CPrxFile::GetNoticeTable() const
{
    static const CPrxNoticeTable table({TCmdCommand::GetLabel, TCmdCommand::ccGetDate, TCmdCommand::ccGetSize,
                                        TCmdCommand::ccGetDirectory, kGetIsShow},
                                       {CPrxNoticeTable::Relays(NOTIFY_RELEASE),
                                        CPrxNoticeTable::Asks(NOTIFY_LABEL, {TCmdCommand::GetLabel})});
    return table;
}

void CPrxFile::TakeAnswer(const CMacro& answer)
{
    const CValue value = answer.GetValue();
    switch (answer.GetCommand())
    {
    case TCmdCommand::GetLabel:
        // The label text becomes a boost path, so GetName can take its last element.
        Take(m_path, boost::filesystem::path(value.GetText()), NOTIFY_LABEL);
        break;
    case TCmdCommand::ccGetDate:
        // Only the day number of the answer's date is kept.
        Take(m_date, value.GetDate().GetDayNumber(), kCodeDate);
        break;
    case TCmdCommand::ccGetSize:
        Take(m_size, value.GetUnsigned(), kCodeSize);
        break;
    case TCmdCommand::ccGetDirectory:
        Take(m_directory, value.GetBool(), NOTIFY_UNKNOWN);
        break;
    default:
        // kGetIsShow has no case label, so the default branch checks for it.
        if (answer.GetCommand() == kGetIsShow)
        {
            Take(m_showFile, value.GetBool(), NOTIFY_UNKNOWN);
        }
        break;
    }
}

std::string CPrxFile::GetName() const
{
    return m_path.filename().string();
}

std::string CPrxFile::GetSizeText() const
{
    // A size of 1536 gives 1536 / 1024 = 1, so "1kB"; 3000000 gives 3000000 / 1048576 = 2, so
    // "2MB". Sizes below 1024 carry no unit.
    if (m_size < 1024u)
    {
        return std::to_string(m_size);
    }
    if (m_size < 1048576u)
    {
        return std::to_string(m_size / 1024u) + "kB";
    }
    return std::to_string(m_size / 1048576u) + "MB";
}

CDigest CPrxFile::ComputeDigest()
{
    CDigestBuilder builder;
    builder.AddPath(m_path);
    // An entry without a date digests the default date, as the engine's
    // entries start with it.
    builder.AddDate(m_date == kNoDate ? CDate() : CDate(m_date));
    builder.AddUnsigned(m_size);
    // Both flags enter the digest as 0 or 1.
    builder.AddInt(m_directory ? 1 : 0);
    builder.AddInt(m_showFile ? 1 : 0);
    return builder.GetDigest();
}
