#include "proxy/clipboard/ClipboardFixture.h"

#include "proxy/patch/PrxFixture.h"

void CClipboardFixture::Set(const CPrxFixture& fixture)
{
    m_label = fixture.GetLabel();
    m_persRefText = fixture.PeekPersRef().GetText();
    m_persRefUser = CPrxFixture::IsUserPersonality(fixture.PeekPersRef());
    m_address = fixture.GetAddress();
    m_invertPan = fixture.GetInvertPan();
    m_invertTilt = fixture.GetInvertTilt();
    m_swapPanTilt = fixture.GetSwapPanTilt();
    m_virtualDimmer = fixture.HasVirtualDimmer();
    m_optionsText = fixture.GetOptionsText();
}
