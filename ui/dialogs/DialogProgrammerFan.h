#pragma once

#include "proxy/core/ObservedSet.h"
#include "engine/core/Value.h"
#include "ui/graphics/Area.h"

#include <cstdint>
#include <vector>

class CAreaButton;
class CAxis;
class CCaptionBar;
class CProxyTavrik;
class CPrxOptions;
class CPrxProgrammer;
class CPrxProgrammerChange;
class CPrxProgrammerStream;
class CPrxSelectionFixture;
class CSoftFader;
class CViewButton;

// Fans the positions of the selected fixtures along a straight line through
// the centre of their positions, live: the fader moves and pad drags of
// one interface tick reach the programmer as one batch of Position values
// at that tick, and the pad follows the programmer. Opening already applies the fan with the stored extents;
// Cancel sends back what the programmer held at opening (an empty value
// for a fixture without a position there); Ok keeps the fan and stores
// the extents as fanning_scale_pan and fanning_scale_tilt. The owner reads
// nothing.
class CDialogProgrammerFan : public CArea
{
public:
    static constexpr int32_t kWidth = 600;
    static constexpr int32_t kHeight = 300;

    CDialogProgrammerFan(CArea* parent, CProxyTavrik* root);
    ~CDialogProgrammerFan() override;

    // What Cancel sends back, one entry per selected fixture.
    const std::vector<CValue>& GetSavedPositions() const { return m_saved; }
    // The positions the fan gives the selection now.
    std::vector<CValue> ComputeFan() const;

    CAxis* GetAxis() const { return m_axis; }
    CCaptionBar* GetCaptionBar() const { return m_caption; }
    CViewButton* GetOkButton() const { return m_ok; }
    CViewButton* GetCancelButton() const { return m_cancel; }
    CSoftFader* GetSizeXFader() const { return m_sizeX; }
    CSoftFader* GetSizeYFader() const { return m_sizeY; }
    uint32_t GetApplyCount() const { return m_applies; }

    void Update(CSubject* subject, int code) override;
    void Layout() override;
    void OnTick(float seconds) override;

private:
    static void OnButtonClick(void* context, CAreaButton* button);
    static void OnFaderChange(void* context, CSoftFader* fader);
    static void OnAxisChange(void* context, CAxis* axis);
    void OnControl(CArea* area);
    void RebuildObservation();
    void ObserveChanges();
    void RefreshPad();
    void SaveOriginal();
    void Apply();
    void Restore();

    std::vector<CValue> m_saved;
    CCaptionBar* m_caption = nullptr;
    CViewButton* m_cancel = nullptr;
    CViewButton* m_ok = nullptr;
    CSoftFader* m_sizeX = nullptr;
    CSoftFader* m_sizeY = nullptr;
    CAxis* m_axis = nullptr;
    CPrxProgrammer* m_programmer = nullptr;
    CPrxSelectionFixture* m_selection = nullptr;
    CPrxOptions* m_options = nullptr;
    CObservedSet<CPrxProgrammerStream> m_streams;
    CObservedSet<CPrxProgrammerChange> m_changes;
    uint32_t m_applies = 0;
    bool m_applyPending = false;
};
