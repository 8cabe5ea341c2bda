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
