#pragma once

#include "ui/graphics/Area.h"

#include <string>

class CAreaButton;
class CCaptionBar;
class CCheckbox;
class CDialogKeypad;
class CEdit;
class CProxyTavrik;
class CPrxOptions;
class CViewButton;

// The "Remote" options page: remote control through browsers on or off, the
// web server's port (typed on the keypad, which refuses 0 and anything
// above 65535) and the address a browser opens.
class CAreaViewOptionsWebServer : public CArea
{
public:
    static constexpr uint32_t kMaxPort = 65535;

    CAreaViewOptionsWebServer(CArea* parent, CProxyTavrik* root);
    ~CAreaViewOptionsWebServer() override;

    CEdit* GetPortEntry() const { return m_port; }
    CEdit* GetAddressEntry() const { return m_address; }
    CCheckbox* GetEnableBox() const { return m_enable; }
    CViewButton* GetChangeButton() const { return m_change; }
    CDialogKeypad* GetKeypad() const { return m_keypad; }

    void Update(CSubject* subject, int code) override;
    void Layout() override;
    void OnModalClosed(CArea* dialog, int result) override;
    void OnVisibilityChanged() override;

private:
    static void OnBoxClick(void* context, CCheckbox* box);
    static void OnButtonClick(void* context, CAreaButton* button);
    void OnClick(CArea* widget);
    void Refresh();

    CProxyTavrik* m_root;
    CDialogKeypad* m_keypad = nullptr;
    CPrxOptions* m_options = nullptr;
    CCaptionBar* m_caption = nullptr;
    CEdit* m_port = nullptr;
    CEdit* m_address = nullptr;
    CCheckbox* m_enable = nullptr;
    CViewButton* m_change = nullptr;
};
