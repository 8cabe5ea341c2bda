/*
 * Mirrors the engine's folder listing and passes the dialog's actions on to it. The entry list
 * creates CPrxFile children with this browser as parent and refreshes them locally. A list notice
 * asks for the count and a selection notice asks for the selection; path, count and selection are
 * all in the request set. Each action builds one macro, with or without a value, and sends it as a
 * one-item list, so the mirror changes only when answers come back. The digest covers the folder,
 * the selection index and the entries' digests.
 */
#include "proxy/system/PrxFileBrowser.h"

#include "engine/core/NotifyCode.h"
#include "engine/core/Value.h"
#include "proxy/system/PrxFile.h"

#include <cctype>

CPrxFileBrowser::CPrxFileBrowser(CProxy* root)
    : CPrxNode(root, TCmdClass::FileBrowser),
      m_files(
          AddChildList<CPrxFile>(TCmdClass::File, [this]() { return new CPrxFile(this); }).UseLocalRefresh())
{
}

const CPrxNoticeTable& CPrxFileBrowser::GetNoticeTable() const
{
    static const CPrxNoticeTable table(
        {TCmdCommand::GetCount, TCmdCommand::ccGetPath, TCmdCommand::ccGetSelection},
        {CPrxNoticeTable::Asks(NOTIFY_LIST, {TCmdCommand::GetCount}),
         CPrxNoticeTable::Asks(NOTIFY_SELECTION, {TCmdCommand::ccGetSelection})});
    return table;
}

void CPrxFileBrowser::TakeAnswer(const CMacro& answer)
{
    const CValue value = answer.GetValue();
    switch (answer.GetCommand())
    {
    case TCmdCommand::ccGetPath:
        // The folder is taken under NOTIFY_UNKNOWN, while the selection below uses
        // NOTIFY_SELECTION.
        Take(m_folder, boost::filesystem::path(value.GetText()), NOTIFY_UNKNOWN);
        break;
    case TCmdCommand::ccGetSelection:
        // The result of ReadIndex is cast to int to fit m_selection.
        Take(m_selection, static_cast<int>(ReadIndex(value)), NOTIFY_SELECTION);
        break;
    default:
        break;
    }
}

uint32_t CPrxFileBrowser::GetCountFile() const
{
    return static_cast<uint32_t>(m_files.GetCount());
}

CPrxFile* CPrxFileBrowser::GetFile(uint32_t index) const
{
    return m_files.Get(index);
}

int CPrxFileBrowser::IndexOfFile(const CPrxFile* file) const
{
    return m_files.IndexOf(file);
}

boost::filesystem::path CPrxFileBrowser::GetSelectedPath() const
{
    // A negative selection skips the lookup and yields an empty path.
    const CPrxFile* file = m_selection >= 0 ? GetFile(static_cast<uint32_t>(m_selection)) : nullptr;
    return file ? file->GetPath() : boost::filesystem::path();
}

CPrxFile* CPrxFileBrowser::FindFile(const std::string& name) const
{
    for (size_t i = 0; i < m_files.GetCount(); ++i)
    {
        CPrxFile* file = m_files.Get(i);
        const std::string own = file->GetName();
        // Names of different length cannot match, so the character loop is skipped.
        if (own.size() != name.size())
        {
            continue;
        }
        bool same = true;
        for (size_t c = 0; c < own.size() && same; ++c)
        {
            // Each byte is cast to unsigned char before toupper, which requires values in that
            // range; in the C locale only a–z are folded.
            same = std::toupper(static_cast<unsigned char>(own[c])) ==
                   std::toupper(static_cast<unsigned char>(name[c]));
        }
        if (same)
        {
            return file;
        }
    }
    return nullptr;
}

void CPrxFileBrowser::SendCommand(TCmdCommand command, const CValue* value)
{
    // A null value leaves the macro without one, as Refresh does.
    CMacro macro = MakeMacro(command);
    if (value)
    {
        macro.SetValue(*value);
    }
    CMacroList list;
    list.Add(macro);
    Send(list);
}

void CPrxFileBrowser::SetFilename(const boost::filesystem::path& path)
{
    const CValue value(path.string());
    SendCommand(TCmdCommand::SetFilename, &value);
}

void CPrxFileBrowser::Click(int index)
{
    // The index travels as a float value, so index 3 is sent as 3.0f; DblClick does the same.
    const CValue value(static_cast<float>(index));
    SendCommand(TCmdCommand::Click, &value);
}

void CPrxFileBrowser::DblClick(int index)
{
    const CValue value(static_cast<float>(index));
    SendCommand(TCmdCommand::DblClick, &value);
}

void CPrxFileBrowser::Refresh()
{
    SendCommand(TCmdCommand::Refresh, nullptr);
}

CDigest CPrxFileBrowser::ComputeDigest()
{
    CDigestBuilder builder;
    builder.AddPath(m_folder);
    // The selection index enters the digest with the folder, so a changed selection alone changes
    // it.
    builder.AddInt(m_selection);
    m_files.AddDigests(builder);
    return builder.GetDigest();
}
