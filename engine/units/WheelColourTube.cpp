/*
 * A colour wheel variant whose scroll and random ranges are set in its constructor rather than
 * taken from a personality. Its Output replaces the base rendering, dropping the gobo and macro
 * sharing and adding fixed control channels.
 */
#include "engine/units/WheelColourTube.h"

#include "engine/patch/FixtureSub.h"
#include "engine/personality/PersSlot.h"

CWheelColourTube::CWheelColourTube(CFixtureSub* sub) : CWheelColour(0, sub)
{
    CDmxFunction scroll;
    // Scroll takes bytes 48 to 197 and random 198 to 255, both on offset 0.
    scroll.Set(cfScroll, 0, 48, 197);
    AddRange(scroll);
    CDmxFunction random;
    random.Set(cfRandom, 0, 198, 255);
    AddRange(random);
}

CWheelColourTube::~CWheelColourTube() = default;

void CWheelColourTube::Output()
{
    if (!m_sub)
    {
        return;
    }
    // The tube has no highlight of its own: the mode's ranges always go out.
    const CDmxFunction modeRange = FindFunction(m_mode, 0);
    if (modeRange.IsDefined())
    {
        m_sub->WriteFunctionValue(modeRange, 0.0f);
    }
    if (m_mode == cfFunctionScroll)
    {
        m_sub->WriteFunctionValue(FindFunction(cfScroll, 0), m_scroll);
    }
    else if (m_mode == cfFunctionRandom)
    {
        m_sub->WriteFunctionValue(FindFunction(cfRandom, 0), m_random);
    }
    else
    {
        // Manual mode writes the target slot with the black substitution for a closed shutter,
        // whatever the highlight.
        const CPersSlot* target = GetSlot(static_cast<int>(GetTargetSlot(m_currentSlot)));
        if (target)
        {
            m_sub->WriteFunctionValue(target->GetRange(0), 0.0f);
        }
    }
    // Every output writes the same fixed bytes to the three control channels, whatever the mode.
    m_sub->WriteChannel(1, 127);
    m_sub->WriteChannel(2, 0);
    m_sub->WriteChannel(3, 0);
}
