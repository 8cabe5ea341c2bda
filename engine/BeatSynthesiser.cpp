/*
 * Answers digest requests of its own class and advances nothing. NotifyRelease raises change code
 * 6, which the engine calls just before deleting it.
 */
#include "engine/BeatSynthesiser.h"

#include "engine/Engine.h"

CBeatSynthesiser::CBeatSynthesiser(CEngine* engine) : CEnginePart(engine, TCmdClass::BeatSynthesiser) {}

CBeatSynthesiser::~CBeatSynthesiser() = default;

void CBeatSynthesiser::HandleMacro(const CMacro& macro)
{
    if (macro.GetClassId() == GetClassId())
    {
        AnswerDigest(macro);
    }
}

void CBeatSynthesiser::Advance(float) {}

void CBeatSynthesiser::NotifyRelease()
{
    NotifyCode(6);
}
