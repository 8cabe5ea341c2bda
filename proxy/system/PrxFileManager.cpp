/*
 * Mirrors the path of the current show file and sends load, save-as and new commands. The notice
 * table maps no notice to a request; ccGetPath is the only command it asks for and the only answer
 * it takes. Commands go out as one-macro lists, with Load and SaveAs carrying the path as text.
 * The mirrored path changes only through a later path answer. The digest is the path string alone.
 */
#include "proxy/system/PrxFileManager.h"

#include "engine/core/NotifyCode.h"
#include "engine/core/Value.h"

CPrxFileManager::CPrxFileManager(CProxy* root) : CPrxNode(root, TCmdClass::FileManager) {}

const CPrxNoticeTable& CPrxFileManager::GetNoticeTable() const
{
    static const CPrxNoticeTable table({TCmdCommand::ccGetPath}, {});
    return table;
}

void CPrxFileManager::TakeAnswer(const CMacro& answer)
{
    if (answer.GetCommand() == TCmdCommand::ccGetPath)
    {
        // The path is kept as plain text and taken under NOTIFY_UNKNOWN.
        Take(m_path, answer.GetValue().GetText(), NOTIFY_UNKNOWN);
    }
}

void CPrxFileManager::SendCommand(TCmdCommand command, const CValue* value)
{
    CMacro macro = MakeMacro(command);
    if (value)
    {
        macro.SetValue(*value);
    }
    CMacroList list;
    list.Add(macro);
    Send(list);
}

void CPrxFileManager::Load(const boost::filesystem::path& path)
{
    const CValue value(path.string());
    SendCommand(TCmdCommand::Load, &value);
}

void CPrxFileManager::SaveAs(const boost::filesystem::path& path)
{
    const CValue value(path.string());
    SendCommand(TCmdCommand::SaveAs, &value);
}

void CPrxFileManager::New()
{
    // New sends no value.
    SendCommand(TCmdCommand::New, nullptr);
}

CDigest CPrxFileManager::ComputeDigest()
{
    CDigestBuilder builder;
    builder.AddString(m_path);
    return builder.GetDigest();
}
