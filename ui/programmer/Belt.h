#pragma once

#include "engine/core/AttributeVocabulary.h"
#include "engine/core/Value.h"
#include "proxy/personality/PrxPersRef.h"
#include "ui/graphics/Area.h"
#include "util/KelmarImage.h"
#include "util/Point.h"
#include "util/Rect.h"

#include <cstdint>
#include <string>
#include <vector>

class CPrxGoboManager;

// One wheel of a personality (colour, gobo, prism or macro) as a vertical
// belt of slot pictures stacked upwards from slot 0, seen through a
// viewport. A click picks the slot under the pointer, the wheel scrolls in
// steps of one slot, and on an active belt the marker can be dragged to
// pull the strip. The scroll eases towards its target on the interface
// tick, so the input handlers stay cheap.
//
// A belt narrower than 12 pixels has no room for a slot (pitch <= 0): it
// ignores input and draws nothing rather than dividing by zero.
class CBelt : public CArea
{
public:
    typedef void (*Callback)(void* context, CBelt* belt);

    static constexpr int32_t kGap = 5;
    static constexpr uint32_t kNoSlot = 4294967295u;

    CBelt(CArea* parent, CPrxGoboManager* goboManager, UnitType unitType);
    ~CBelt() override;

    // Slots are built only when the reference differs from the one shown.
    void SetPersRef(const CPrxPersRef& reference);
    CPrxPersRef GetPersRef() const { return m_persRef; }
    void SetSlotIndex(uint32_t index, bool silent);
    uint32_t GetSlotIndex() const { return m_slotIndex; }
    void SetValue(const CValue& value, bool silent);
    // The first slot showing exactly the value's colours; -1 for none and
    // on belts that are not colour wheels.
    int64_t FindColourSlot(const CValue& value) const;
    void SetActive(bool active);
    bool IsActive() const { return m_active; }
    void SetText(const std::string& caption);
    std::string GetText() const { return m_caption; }
    void SetCallback(void* context, Callback function);

    UnitType GetUnitType() const { return m_unitType; }
    int32_t GetPitch() const { return m_pitch; }
    uint32_t GetSlotCount() const { return static_cast<uint32_t>(m_slotImages.size()); }
    const CKelmarImage& GetSlotImage(uint32_t index) const { return m_slotImages.at(index); }
    int32_t GetScrollOffset() const { return m_scrollOffset; }
    int32_t GetScrollTarget() const { return m_scrollTarget; }
    const CRect& GetViewportRect() const { return m_viewportRect; }
    // The marker's top may lie above the belt (negative).
    int32_t GetMarkerTop() const { return m_markerTop; }
    const CKelmarImage& GetStripImage() const { return m_stripImage; }
    // The strip's top-left corner in the belt.
    CPoint GetStripPosition() const;
    bool IsDragging() const { return m_dragging; }
    uint32_t GetRebuildCount() const { return m_rebuilds; }
    // The number above the strip: slot + 1, on the macro belt the slot.
    std::string GetSlotText() const;

    void Layout() override;
    void Draw() override;
    void OnMouseDown(const CPoint& point, int button, bool& consumed) override;
    void OnMouseMove(const CPoint& point) override;
    void OnMouseUp(const CPoint& point, bool& consumed) override;
    void OnMouseWheel(const CPoint& point, int step, bool& consumed) override;
    void OnTick(float seconds) override;

private:
    void RebuildSlots();
    void ComposeStrip();
    void PlaceMarker();
    void BuildBackground();
    void BuildMarkerFrames();
    bool SetScrollTarget(int32_t target);
    bool HasRoom() const { return m_pitch > 0; }
    int32_t GetPictureSize() const { return GetWidth() - 16; }
    int32_t GetStripHeight() const;
    bool MarkerContains(const CPoint& point) const;

    CKelmarImage m_backgroundImage;
    CKelmarImage m_stripImage;
    CKelmarImage m_markerImage;
    CKelmarImage m_markerDownImage;
    CKelmarImage m_missingImage;
    void* m_context = nullptr;
    Callback m_function = nullptr;
    bool m_pressed = false;
    bool m_dragging = false;
    bool m_active = false;
    std::string m_caption;
    CRect m_viewportRect;
    int32_t m_markerTop = 0;
    CPoint m_dragAnchor;
    int32_t m_pitch = 0;
    uint32_t m_slotIndex = 0;
    int32_t m_scrollOffset = 0;
    int32_t m_scrollTarget = 0;
    std::vector<CKelmarImage> m_slotImages;
    CPrxPersRef m_persRef;
    CPrxGoboManager* m_goboManager;
    UnitType m_unitType;
    int32_t m_builtWidth = 0;
    uint32_t m_rebuilds = 0;
};
