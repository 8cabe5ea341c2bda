#include "proxy/clipboard/ClipboardFixture.h"

#include "proxy/patch/PrxFixture.h"
#include "proxy/personality/PrxPersRef.h"

void CClipboardFixture::Set(const CPrxFixture& fixture)
{
    m_label = fixture.GetLabel();
    m_persRefText = fixture.PeekPersRef().GetText();
    // The group the reference names, bound or not: a fixture copied before
    // its library is mirrored still pastes as the engine gave it.
    m_persRefUser = fixture.PeekPersRef().IsUserGroup();
    m_address = fixture.GetAddress();
    m_invertPan = fixture.GetInvertPan();
    m_invertTilt = fixture.GetInvertTilt();
    m_swapPanTilt = fixture.GetSwapPanTilt();
    m_virtualDimmer = fixture.HasVirtualDimmer();
    m_optionsText = fixture.GetOptionsText();
}
