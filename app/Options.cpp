#include "app/Options.h"

#include "platform/Folders.h"

COptions::COptions(CEnginePart* engine)
    : CEnginePart(engine, TCmdClass::Options), m_showFile(DataDirectory() / "show01.xml")
{
}

COptions::~COptions() = default;

void COptions::HandleMacro(const CMacro& macro)
{
    if (macro.GetClassId() == GetClassId())
    {
        AnswerDigest(macro);
    }
}

void COptions::Load() {}

void COptions::SaveIfModified() {}

void COptions::SetLastCheckData(const std::string& date)
{
    m_lastCheckData = date;
}

void COptions::SetShowFile(const boost::filesystem::path& path)
{
    if (path == m_showFile)
    {
        return;
    }
    m_showFile = path;
    NotifyCode(10);
}
