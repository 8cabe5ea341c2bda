/*
 * Shows the Hardware settings page: read-only entries for the first device's PCB and firmware
 * versions and for the Art-Net universe, a box that switches Art-Net, and a button that opens a
 * keypad to change the universe. It observes the device manager, the settings and the first device
 * only while visible. Update sends each notification to the handler for its source, and each
 * handler that keeps its source ends in Refresh, which rebuilds every shown value from the device
 * and the settings. Hiding the page removes any open keypad and stops all observing.
 */
#include "ui/views/AreaViewOptionsHardware.h"

#include "ui/widgets/SkinPictures.h"

#include "engine/core/NotifyCode.h"
#include "proxy/ProxyTavrik.h"
#include "proxy/core/PrxOptions.h"
#include "proxy/system/PrxDevice.h"
#include "proxy/system/PrxDeviceManager.h"
#include "ui/dialogs/DialogKeypad.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/Checkbox.h"
#include "ui/widgets/Edit.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/ViewButton.h"
#include "ui/widgets/WidgetText.h"

#include <cstdio>

namespace
{
const int kCodeLanguage = 120;
} // namespace

CAreaViewOptionsHardware::CAreaViewOptionsHardware(CArea* parent, CProxyTavrik* root)
    : CArea(parent, 300, 200)
{
    SetName("CAreaViewOptionsHardware");
    // The sources are kept here but not observed until the page becomes visible.
    m_devices = root ? root->GetDeviceManager() : nullptr;
    m_options = root ? root->GetOptions() : nullptr;
    m_caption = new CCaptionBar(this, false);
    AddChild(m_caption);
    for (CEdit** entry : {&m_pcb, &m_firmware, &m_universe})
    {
        *entry = new CEdit(this);
        AddChild(*entry);
    }
    m_artnet = new CCheckbox(this);
    m_artnet->SetCallback(this, &CAreaViewOptionsHardware::OnBoxClick);
    AddChild(m_artnet);
    m_change = new CViewButton(this, 0);
    m_change->SetClickCallback(this, &CAreaViewOptionsHardware::OnButtonClick);
    AddChild(m_change);
    m_subnet = new CLabel(this, 1);
    m_subnet->SetAlignment(0);
    AddChild(m_subnet);
}

CAreaViewOptionsHardware::~CAreaViewOptionsHardware() = default;

void CAreaViewOptionsHardware::SetTexts()
{
    m_caption->SetCaption("Hardware", true, true);
    m_pcb->SetLabel("PCB version", true);
    m_firmware->SetLabel("Firmware version", true);
    m_universe->SetLabel("Art-Net universe", true);
    m_artnet->SetText("Enable Art-Net", true);
    m_change->SetText("Change", true, false);
}

void CAreaViewOptionsHardware::Refresh()
{
    // Defaults shown when there is no device or no settings.
    std::string pcb = WidgetText("none", true, false);
    std::string firmware = WidgetText("none", true, false);
    std::string universe = "-";
    std::string subnet;
    bool artnet = false;
    char text[32];
    if (m_device)
    {
        // A version of -1 is shown as unknown rather than as a number.
        if (m_device->GetVersionPcb() == -1.0f)
        {
            pcb = WidgetText("unknown", true, false);
        }
        else
        {
            // The PCB version is shown with one decimal and the firmware with two, e.g. 1.2 and
            // 3.05.
            std::snprintf(text, sizeof(text), "%.1f", static_cast<double>(m_device->GetVersionPcb()));
            pcb = text;
        }
        if (m_device->GetVersion() == -1.0f)
        {
            firmware = WidgetText("unknown", true, false);
        }
        else
        {
            std::snprintf(text, sizeof(text), "%.2f", static_cast<double>(m_device->GetVersion()));
            firmware = text;
        }
    }
    if (m_options)
    {
        // Only the low 8 bits are shown; the subnet splits the value into sixteens, e.g. universe
        // 37 gives 2.5.
        const uint32_t value = m_options->GetArtnetUniverse() & 0xFFu;
        std::snprintf(text, sizeof(text), "%u", value);
        universe = text;
        std::snprintf(text, sizeof(text), "%u.%u", value / 16u, value % 16u);
        subnet = text;
        artnet = m_options->GetEnableArtnet();
    }
    m_pcb->SetText(pcb, false);
    m_firmware->SetText(firmware, false);
    m_universe->SetText(universe, false);
    m_artnet->SetChecked(artnet);
    m_subnet->SetText(subnet, false, false);
}

void CAreaViewOptionsHardware::OnBoxClick(void* context, CCheckbox* box)
{
    static_cast<CAreaViewOptionsHardware*>(context)->OnClick(box);
}

void CAreaViewOptionsHardware::OnButtonClick(void* context, CAreaButton* button)
{
    static_cast<CAreaViewOptionsHardware*>(context)->OnClick(button);
}

void CAreaViewOptionsHardware::OnClick(CArea* widget)
{
    if (widget == m_artnet)
    {
        if (m_options)
        {
            m_options->SetEnableArtnet(m_artnet->IsChecked());
        }
    }
    else if (widget == m_change)
    {
        // The keypad starts at the stored universe, or at 0 without settings.
        m_keypad = new CDialogKeypad(this, kKeypadEditUniverse);
        m_keypad->SetValue(m_options ? m_options->GetArtnetUniverse() : 0);
        m_keypad->SetMaximum(kMaxUniverse, true);
        ShowModal(m_keypad);
    }
}

void CAreaViewOptionsHardware::OnModalClosed(CArea* dialog, int result)
{
    // Only the keypad's close matters here.
    if (dialog != m_keypad)
    {
        return;
    }
    // The keypad's "Ok" stays disabled above 255; Return cannot pass it.
    if (result == 1 && m_options && m_keypad->GetValue() <= kMaxUniverse)
    {
        m_options->SetArtnetUniverse(m_keypad->GetValue());
    }
    // The pointer is cleared whatever the result, so a later close of another dialog is not taken
    // for the keypad.
    m_keypad = nullptr;
}

void CAreaViewOptionsHardware::Update(CSubject* subject, int code)
{
    if (!subject)
    {
        return;
    }
    // Sources are tested in the order device manager, settings, device, each by pointer and only
    // while it is still held.
    if (m_devices && subject == m_devices)
    {
        OnDeviceManagerChanged(code);
    }
    else if (m_options && subject == m_options)
    {
        OnOptionsChanged(code);
    }
    else if (m_device && subject == m_device)
    {
        OnDeviceChanged(code);
    }
}

void CAreaViewOptionsHardware::OnDeviceManagerChanged(int code)
{
    // The old device is unobserved first, so re-picking the same device does not observe it twice.
    if (m_device)
    {
        Unobserve(m_device);
    }
    // On release the manager and its device are both dropped and the page shows the defaults.
    if (code == NOTIFY_RELEASE)
    {
        if (m_devices)
        {
            Unobserve(m_devices);
        }
        m_devices = nullptr;
        m_device = nullptr;
        Refresh();
        return;
    }
    // Only the device at index 0 is shown.
    m_device = m_devices ? m_devices->GetDevice(0) : nullptr;
    if (m_device)
    {
        Observe(m_device);
    }
    Refresh();
}

void CAreaViewOptionsHardware::OnDeviceChanged(int code)
{
    // A released device is dropped; any other code just refreshes the values.
    if (code == NOTIFY_RELEASE && m_device)
    {
        Unobserve(m_device);
        m_device = nullptr;
    }
    Refresh();
}

void CAreaViewOptionsHardware::OnOptionsChanged(int code)
{
    if (code == NOTIFY_RELEASE)
    {
        if (m_options)
        {
            Unobserve(m_options);
        }
        m_options = nullptr;
        return;
    }
    SetTexts();
    // A language change only redoes the labels; other codes also refresh the values.
    if (code != kCodeLanguage)
    {
        Refresh();
    }
}

void CAreaViewOptionsHardware::SetVisible(bool visible)
{
    CArea::SetVisible(visible);
    // Values are refreshed on every call, even before observing starts.
    Refresh();
}

void CAreaViewOptionsHardware::OnVisibilityChanged()
{
    if (IsVisible())
    {
        // The flag keeps a repeated show from observing the sources twice.
        if (m_observing)
        {
            return;
        }
        m_observing = true;
        if (m_devices)
        {
            Observe(m_devices);
        }
        if (m_options)
        {
            Observe(m_options);
        }
        // Called with the unknown code so that the first device is picked and observed and the
        // texts and values are filled at once.
        OnDeviceManagerChanged(NOTIFY_UNKNOWN);
        OnOptionsChanged(NOTIFY_UNKNOWN);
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
    m_observing = false;
    if (m_devices)
    {
        Unobserve(m_devices);
    }
    if (m_options)
    {
        Unobserve(m_options);
    }
    // Drops the device as if released and refreshes; m_devices is kept, so the next show picks the
    // device again.
    OnDeviceChanged(NOTIFY_RELEASE);
}

void CAreaViewOptionsHardware::Layout()
{
    if (!m_subnet)
    {
        return;
    }
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    m_caption->SetRect(SkinPictures::Box(0, 0, width < 800 ? 40 : 50, height));
    const int32_t x = m_caption->GetX() + m_caption->GetWidth() + 4;
    // Example: width 900 with a 50-wide caption at x 0 gives x 54 and entries 546 wide; the
    // universe entry is then 442 wide, Change sits at 500 and the subnet label at 608.
    const int32_t entryWidth = std::max(0, width - 300 - x);
    m_pcb->SetRect(SkinPictures::Box(x, 0, entryWidth, m_pcb->GetHeight()));
    m_pcb->SetLabelWidth(150);
    m_firmware->SetRect(SkinPictures::Box(x, m_pcb->GetBottom() + 8, entryWidth, m_firmware->GetHeight()));
    m_firmware->SetLabelWidth(150);
    // The Art-Net box lines up with the entries' values, past their 150-wide labels.
    const int32_t boxX = x + 150;
    m_artnet->SetRect(SkinPictures::Box(boxX, m_firmware->GetBottom() + 12, std::max(0, width - boxX),
                                        m_artnet->GetHeight()));
    m_universe->SetRect(SkinPictures::Box(x, m_artnet->GetBottom() + 8, std::max(0, entryWidth - 100 - 4),
                                          m_universe->GetHeight()));
    m_universe->SetLabelWidth(150);
    m_change->SetRect(SkinPictures::Box(m_universe->GetX() + m_universe->GetWidth() + 4, m_universe->GetY(),
                                        100, m_universe->GetHeight()));
    const int32_t subnetX = m_change->GetX() + m_change->GetWidth() + 8;
    m_subnet->SetRect(SkinPictures::Box(subnetX, m_universe->GetY(), std::max(0, width - subnetX),
                                        m_universe->GetHeight()));
}
