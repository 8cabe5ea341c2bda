/*
 * Copies a playback's label, function and bundle from the mirror, and hands them back to a target
 * playback through its setters.
 */
#include "proxy/clipboard/ClipboardPlayback.h"

#include "proxy/playback/PrxPlayback.h"

void CClipboardPlayback::Set(const CPrxPlayback& playback)
{
    m_label = playback.GetLabel();
    m_function = playback.GetFunction();
    m_bundle = playback.GetBundle();
}

void CClipboardPlayback::Apply(CPrxPlayback* target) const
{
    if (!target)
    {
        return;
    }
    target->SetFunction(m_function);
    target->SetLabel(m_label);
    target->SetBundle(m_bundle);
}
