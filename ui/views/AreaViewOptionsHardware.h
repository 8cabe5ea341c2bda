/*
 * Declares the hardware options page as a CArea. Getters hand out its edit fields, Art-Net
 * checkbox, Change button, sub-net label and keypad pointer. Overrides take observer
 * notifications, visibility, layout and modal-close events. Private handlers split notifications
 * by source: the device manager, the device and the options, each held in a pointer that starts
 * null.
 */
#pragma once

#include "ui/graphics/Area.h"

class CAreaButton;
class CCaptionBar;
class CCheckbox;
class CDialogKeypad;
class CEdit;
class CLabel;
class CProxyTavrik;
class CPrxDevice;
class CPrxDeviceManager;
class CPrxOptions;
class CViewButton;

// The "Hardware" options page: the versions of the first USB DMX interface
// and the Art-Net output (universe with its sub-net label, and on/off). The
// universe is typed on the keypad, which refuses anything above 255.
class CAreaViewOptionsHardware : public CArea
{
public:
    static constexpr uint32_t kMaxUniverse = 255;

    CAreaViewOptionsHardware(CArea* parent, CProxyTavrik* root);
    ~CAreaViewOptionsHardware() override;

    // Each getter returns the raw child pointer as stored, so it is null until the corresponding
    // widget has been created.
    CEdit* GetPcbEntry() const { return m_pcb; }
    CEdit* GetFirmwareEntry() const { return m_firmware; }
    CEdit* GetUniverseEntry() const { return m_universe; }
    CCheckbox* GetArtnetBox() const { return m_artnet; }
    CViewButton* GetChangeButton() const { return m_change; }
    CLabel* GetSubnetLabel() const { return m_subnet; }
    CDialogKeypad* GetKeypad() const { return m_keypad; }

    void Update(CSubject* subject, int code) override;
    void SetVisible(bool visible) override;
    void Layout() override;
    void OnModalClosed(CArea* dialog, int result) override;
    void OnVisibilityChanged() override;

private:
    // These are static so that their addresses fit the context-plus-widget callback form taken by
    // SetCallback and SetClickCallback. They sit beside OnClick(CArea*), which accepts any widget.
    static void OnBoxClick(void* context, CCheckbox* box);
    static void OnButtonClick(void* context, CAreaButton* button);
    void OnClick(CArea* widget);
    void OnDeviceManagerChanged(int code);
    void OnDeviceChanged(int code);
    void OnOptionsChanged(int code);
    void SetTexts();
    void Refresh();

    CDialogKeypad* m_keypad = nullptr;
    CPrxDeviceManager* m_devices = nullptr;
    CPrxDevice* m_device = nullptr;
    CPrxOptions* m_options = nullptr;
    CCaptionBar* m_caption = nullptr;
    CEdit* m_pcb = nullptr;
    CEdit* m_firmware = nullptr;
    CEdit* m_universe = nullptr;
    CCheckbox* m_artnet = nullptr;
    CViewButton* m_change = nullptr;
    CLabel* m_subnet = nullptr;
    // Starts false; nothing in this header sets it.
    bool m_observing = false;
};
