/*
 * Builds the remote-control page and mirrors the web server settings held in CPrxOptions into the
 * port and address fields and the enable box. Refresh rewrites all three widgets; it runs at
 * construction and on every options notification. The checkbox writes its state straight back to
 * the options. Change opens a keypad modal, whose value is applied in OnModalClosed. Hiding the
 * page drops any open dialog.
 */
#include "ui/views/AreaViewOptionsWebServer.h"

#include "ui/widgets/SkinPictures.h"

#include "engine/core/NotifyCode.h"
#include "proxy/ProxyTavrik.h"
#include "proxy/core/PrxOptions.h"
#include "ui/dialogs/DialogKeypad.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/Checkbox.h"
#include "ui/widgets/Edit.h"
#include "ui/widgets/ViewButton.h"

#include <cstdio>

CAreaViewOptionsWebServer::CAreaViewOptionsWebServer(CArea* parent, CProxyTavrik* root)
    : CArea(parent, 300, 200), m_root(root)
{
    SetName("CAreaViewOptionsWebServer");
    // The root may be null, which leaves m_options null; Refresh then shows "unknown" in both
    // fields.
    m_options = root ? root->GetOptions() : nullptr;
    m_caption = new CCaptionBar(this, false);
    m_caption->SetCaption("Remote control", true, true);
    AddChild(m_caption);
    m_port = new CEdit(this);
    m_port->SetLabel("Port", true);
    AddChild(m_port);
    m_address = new CEdit(this);
    m_address->SetLabel("Browse to", true);
    AddChild(m_address);
    m_enable = new CCheckbox(this);
    m_enable->SetCallback(this, &CAreaViewOptionsWebServer::OnBoxClick);
    m_enable->SetText("Enable remote control", true);
    AddChild(m_enable);
    m_change = new CViewButton(this, 0);
    m_change->SetClickCallback(this, &CAreaViewOptionsWebServer::OnButtonClick);
    m_change->SetText("Change", true, false);
    AddChild(m_change);
    if (m_options)
    {
        Observe(m_options);
    }
    // Fills the widgets once at construction; after that they follow options notifications.
    Refresh();
}

CAreaViewOptionsWebServer::~CAreaViewOptionsWebServer() = default;

void CAreaViewOptionsWebServer::Refresh()
{
    std::string port = "unknown";
    std::string address = "unknown";
    if (m_options)
    {
        const uint32_t value = m_options->GetWebServerPort();
        char text[16];
        // Sixteen bytes hold any 32-bit unsigned value written with %u.
        std::snprintf(text, sizeof(text), "%u", value);
        port = text;
        address = "http://" + (m_root ? m_root->GetLocalIpAddress() : std::string("error"));
        if (value != 80)
        {
            address += ":" + port;
        }
    }
    m_port->SetText(port, false);
    m_address->SetText(address, false);
    // Unchecked when there are no options.
    m_enable->SetChecked(m_options && m_options->GetEnableWebServer());
}

void CAreaViewOptionsWebServer::OnBoxClick(void* context, CCheckbox* box)
{
    static_cast<CAreaViewOptionsWebServer*>(context)->OnClick(box);
}

void CAreaViewOptionsWebServer::OnButtonClick(void* context, CAreaButton* button)
{
    static_cast<CAreaViewOptionsWebServer*>(context)->OnClick(button);
}

void CAreaViewOptionsWebServer::OnClick(CArea* widget)
{
    if (widget == m_enable)
    {
        if (m_options)
        {
            // Writes the box's current checked state; the resulting options notification then
            // calls Refresh.
            m_options->SetEnableWebServer(m_enable->IsChecked());
        }
    }
    else if (widget == m_change)
    {
        // The pointer is kept so that OnModalClosed can recognise this dialog.
        m_keypad = new CDialogKeypad(this, kKeypadEditPort);
        // The keypad starts at the current port, or at 0 when there are no options.
        m_keypad->SetValue(m_options ? m_options->GetWebServerPort() : 0);
        m_keypad->SetMaximum(kMaxPort, false);
        ShowModal(m_keypad);
    }
}

void CAreaViewOptionsWebServer::OnModalClosed(CArea* dialog, int result)
{
    // Closing any other dialog leaves the settings alone.
    if (dialog != m_keypad)
    {
        return;
    }
    const uint32_t port = m_keypad->GetValue();
    // Port 0 and ports past 65535 cannot be listened on: the old one stays.
    if (result == 1 && m_options && port != 0 && port <= kMaxPort)
    {
        m_options->SetWebServerPort(port);
    }
    // The keypad is forgotten whatever the result, so a later Change creates a new one.
    m_keypad = nullptr;
}

void CAreaViewOptionsWebServer::Update(CSubject* subject, int code)
{
    if (m_options && subject == m_options)
    {
        if (code == NOTIFY_RELEASE)
        {
            // After release, Refresh falls back to "unknown" and an unchecked box.
            Unobserve(m_options);
            m_options = nullptr;
        }
        Refresh();
    }
}

void CAreaViewOptionsWebServer::Layout()
{
    // m_change is created last, so its presence means that all the widgets exist.
    if (!m_change)
    {
        return;
    }
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    m_caption->SetRect(SkinPictures::Box(0, 0, width < 800 ? 40 : 50, height));
    const int32_t x = m_caption->GetX() + m_caption->GetWidth() + 4;
    m_port->SetRect(SkinPictures::Box(x, 0, 400, 50));
    m_change->SetRect(
        SkinPictures::Box(m_port->GetX() + m_port->GetWidth() + 8, m_port->GetY(), 100, m_port->GetHeight()));
    m_address->SetRect(SkinPictures::Box(x, m_port->GetBottom() + 8, 400, 50));
    // The checkbox is set 100 px further right than the two fields.
    m_enable->SetRect(SkinPictures::Box(x + 100, m_address->GetBottom() + 8, 400, 50));
}

void CAreaViewOptionsWebServer::OnVisibilityChanged()
{
    if (IsVisible())
    {
        // Showing the page again needs no work here.
        return;
    }
    // A dialog left open would wait, hidden, for the operator's return,
    // and come back over the view as it was left: it goes without an
    // answer.
    m_keypad = nullptr;
    if (CArea* dialog = GetModalChild())
    {
        RemoveChild(dialog);
    }
}
