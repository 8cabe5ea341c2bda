#include "app/Options.h"

COptions::COptions(CEnginePart* engine) : CEnginePart(engine, TCmdClass::Options) {}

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
