#include "proxy/playback/PrxSelectionPlayback.h"

#include "proxy/core/ProxyServices.h"
#include "proxy/playback/PrxPlayback.h"
#include "proxy/playback/PrxPlaybackManager.h"

CPrxSelectionPlayback::CPrxSelectionPlayback(CProxyServices* root)
    : m_manager(root ? root->GetPlaybackManager() : nullptr)
{
}

void CPrxSelectionPlayback::Step(int kind, int step)
{
    const int count = m_manager ? static_cast<int>(m_manager->GetCountPlayback(kind)) : 0;
    if (count <= 0 || step == 0)
    {
        return;
    }
    // As every selection steps, within the kind, by one playback or a bank:
    // the first selected playback is the reference, a playback of another
    // kind counts as nothing selected; past the end is the first, before
    // the start the last.
    const CPrxPlayback* reference = GetCount() > 0 ? GetItems().front() : nullptr;
    const int index = reference ? m_manager->IndexOfPlayback(kind, reference) : -1;
    int position;
    if (step > 0)
    {
        position = index < 0 || index + step >= count ? 0 : index + step;
    }
    else
    {
        position = index < 0 || index + step < 0 ? count - 1 : index + step;
    }
    if (CPrxPlayback* playback = m_manager->GetPlayback(kind, static_cast<uint32_t>(position)))
    {
        Select(playback);
    }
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
