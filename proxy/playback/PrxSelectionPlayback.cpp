#include "proxy/playback/PrxSelectionPlayback.h"

#include "proxy/core/ProxyServices.h"
#include "proxy/playback/PrxPlayback.h"
#include "proxy/playback/PrxPlaybackManager.h"
#include "proxy/playback/SelectionStep.h"

CPrxSelectionPlayback::CPrxSelectionPlayback(CProxyServices* root)
    : m_manager(root ? root->GetPlaybackManager() : nullptr)
{
}

void CPrxSelectionPlayback::Step(int kind, int step)
{
    if (!m_manager)
    {
        return;
    }
    CPrxPlaybackManager* manager = m_manager;
    StepSelection<CPrxPlayback>(
        *this, static_cast<int>(manager->GetCountPlayback(kind)),
        [manager, kind](const CPrxPlayback* playback) { return manager->IndexOfPlayback(kind, playback); },
        [manager, kind](int index)
        { return index < 0 ? nullptr : manager->GetPlayback(kind, static_cast<uint32_t>(index)); },
        step);
}

void CPrxSelectionPlayback::SelectNext(int kind)
{
    Step(kind, 1);
}

void CPrxSelectionPlayback::SelectPrevious(int kind)
{
    Step(kind, -1);
}

void CPrxSelectionPlayback::SelectNextBank(int kind)
{
    Step(kind, m_manager ? m_manager->GetBankSize() : 0);
}

void CPrxSelectionPlayback::SelectPreviousBank(int kind)
{
    Step(kind, m_manager ? -m_manager->GetBankSize() : 0);
}
