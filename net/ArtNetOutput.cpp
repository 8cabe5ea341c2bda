#include "net/ArtNetOutput.h"

#include "engine/Engine.h"

CArtNetOutput::CArtNetOutput(CEngine* engine)
{
    m_engine = engine;
}

CArtNetOutput::~CArtNetOutput() = default;

void CArtNetOutput::Bind()
{
}

void CArtNetOutput::Unbind()
{
}

void CArtNetOutput::Tick(float seconds)
{
}
