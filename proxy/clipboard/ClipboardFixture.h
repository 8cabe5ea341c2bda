#pragma once

#include "util/DmxAddress.h"

#include <string>

class CPrxFixture;

// A copied fixture. The personality is kept as the engine's reference text
// and its user flag, not as a reference into the personality mirror: the
// mirror may be rebuilt (a manufacturer inserted, a library reloaded)
// between copy and paste, and the text is all a paste sends.
class CClipboardFixture
{
public:
    CClipboardFixture() = default;

    void Set(const CPrxFixture& fixture);
    void Assign(const CClipboardFixture& other) { *this = other; }

    std::string GetLabel() const { return m_label; }
    std::string GetPersRefText() const { return m_persRefText; }
    bool GetPersRefUser() const { return m_persRefUser; }
    CDmxAddress GetAddress() const { return m_address; }
    bool GetInvertPan() const { return m_invertPan; }
    bool GetInvertTilt() const { return m_invertTilt; }
    bool GetSwapPanTilt() const { return m_swapPanTilt; }
    bool GetVirtualDimmer() const { return m_virtualDimmer; }
    std::string GetOptionsText() const { return m_optionsText; }

private:
    std::string m_label;
    std::string m_persRefText;
    bool m_persRefUser = false;
    CDmxAddress m_address{0, 1};
    bool m_invertPan = false;
    bool m_invertTilt = false;
    bool m_swapPanTilt = false;
    bool m_virtualDimmer = false;
    std::string m_optionsText;
};
