#include "engine/playback/Programmer.h"

#include "engine/core/EngineServices.h"

CProgrammer::CProgrammer(CEngineServices* engine) : CEnginePart(engine, TCmdClass::Programmer)
{
    m_engine = engine;
}

CProgrammer::~CProgrammer() = default;

void CProgrammer::HandleMacro(const CMacro& macro)
{
    if (macro.GetClassId() == GetClassId())
    {
        AnswerDigest(macro);
    }
}

void CProgrammer::Bind()
{
}

void CProgrammer::Unbind()
{
}

void CProgrammer::Advance(float seconds)
{
}

void CProgrammer::RemoveFixture(CFixtureSub*) {}

unsigned int CProgrammer::GetCountStream() const
{
    return 0;
}

bool CProgrammer::IsRecordMode() const
{
    return false;
}

bool CProgrammer::IsLoadMode() const
{
    return false;
}

bool CProgrammer::IsDeleteMode() const
{
    return false;
}

bool CProgrammer::IsStackMode() const
{
    return false;
}

bool CProgrammer::IsReleaseMode() const
{
    return false;
}

void CProgrammer::LoadFromCue(CCue*) {}

void CProgrammer::RecordIntoCue(CCue*, bool) {}

void CProgrammer::RecordWithMethod(CCueList*, int32_t, uint32_t) {}

void CProgrammer::Clear() {}

void CProgrammer::SetStackButton(bool) {}

void CProgrammer::SetRecordButton(bool) {}

void CProgrammer::SetLoadButton(bool) {}

void CProgrammer::SetDeleteButton(bool) {}

void CProgrammer::SetReleaseButton(bool) {}

void CProgrammer::SetClearButton(bool) {}

void CProgrammer::SetWheelValue(uint32_t, float) {}

void CProgrammer::StepWheel(uint32_t, int32_t) {}

void CProgrammer::PushWheel(uint32_t) {}

void CProgrammer::SetPage(uint32_t) {}

void CProgrammer::NextPage() {}

void CProgrammer::PreviousPage() {}
