#pragma once

#include "engine/Macro.h"

class CEngine;

// Sends the DMX output as Art-Net from its own thread.
class CArtNetOutput
{
public:
    explicit CArtNetOutput(CEngine* engine);
    ~CArtNetOutput();
    CArtNetOutput(const CArtNetOutput&) = delete;
    CArtNetOutput& operator=(const CArtNetOutput&) = delete;
    void Bind();
    void Unbind();
    void Tick(float seconds);

private:
    CEngine* m_engine = nullptr;
};
