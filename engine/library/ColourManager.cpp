#include "engine/library/ColourManager.h"

#include "engine/core/EngineServices.h"

CColourManager::CColourManager(CEngineServices* engine) : CEnginePart(engine, TCmdClass::ColourManager)
{
    m_engine = engine;
}

CColourManager::~CColourManager() = default;

void CColourManager::HandleMacro(const CMacro& macro)
{
    if (macro.GetClassId() == GetClassId())
    {
        AnswerDigest(macro);
    }
}

void CColourManager::Load() {}

CRgba CColourManager::FindColour(const std::string& text) const
{
    CRgba colour;
    colour.Parse(text);
    return colour;
}
