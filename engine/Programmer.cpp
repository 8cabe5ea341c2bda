/*
 * Links the programmer into the engine's message flow: it answers digest requests sent to its own
 * class and ignores other macros.
 */
#include "engine/Programmer.h"

#include "engine/Engine.h"

CProgrammer::CProgrammer(CEngine* engine) : CEnginePart(engine, TCmdClass::Programmer)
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

void CProgrammer::Clear() {}
