#pragma once

#include "ui/graphics/Area.h"
#include "util/KelmarImage.h"
#include "util/Point.h"
#include "util/Rect.h"

#include <cstdint>

// The toolkit's vertical scroll bar: a grip in a framed track, its length
// the visible share of the items and its place the first visible one. A
// drag of the grip, or a press on the track (which puts the grip's top
// there), moves the position and calls back on every move; line steps
// belong to the owner. The grip is drawn at least 30 pixels long, which the
// mapping from a grip top to a position does not take into account.
class CScrollbar : public CArea
{
public:
    // Called as (context, bar); counts as set when the context is.
    typedef void (*Callback)(void* context, CScrollbar* bar);

    static constexpr int32_t kMinimumGrip = 30;

    // 40 x 100. The integer is not used (every owner passes 1).
    CScrollbar(CArea* parent, int32_t unused);

    // Stores the three; a position beyond total - page (unsigned) becomes
    // that and calls back. The grip is rebuilt and the bar repainted on
    // every call.
    void SetRange(uint32_t total, uint32_t page, uint32_t position);
    uint32_t GetPosition() const { return m_position; }
    uint32_t GetTotal() const { return m_total; }
    uint32_t GetPage() const { return m_page; }
    void SetCallback(void* context, Callback function);
    bool CanScrollUp() const { return m_position != 0; }
    bool CanScrollDown() const { return m_total > m_position + m_page; }
    // Lines marking off a top band as high as the owner's header; takes
    // effect at the next layout.
    void SetHeaderBand(bool band) { m_headerBand = band; }
    bool HasHeaderBand() const { return m_headerBand; }
    void SetHeaderHeight(int32_t height);
    int32_t GetHeaderHeight() const { return m_headerHeight; }

    // The grip in the bar's own coordinates.
    CRect GetGripRect() const;
    // The position whose grip would start at y; 0 when all items fit, at or
    // above y 1, or when the bar has no room for a grip.
    uint32_t PositionFromGripTop(int32_t y) const;
    bool IsPressed() const { return m_pressed; }
    bool IsGrabbing() const { return m_grabbing; }
    const CKelmarImage& GetTrackImage() const { return m_trackImage; }
    const CKelmarImage& GetGripImage() const { return m_gripImage; }

    void SetForegroundColour(const CRgba& colour) override;
    void Layout() override;
    void Draw() override;
    void OnMouseDown(const CPoint& point, int button, bool& consumed) override;
    void OnMouseMove(const CPoint& point) override;
    void OnMouseUp(const CPoint& point, bool& consumed) override;

private:
    void BuildTrack();
    void BuildGrip();
    void CallBack();

    uint32_t m_total = 0;
    uint32_t m_position = 0;
    uint32_t m_page = 0;
    CPoint m_grabOffset;
    bool m_pressed = false;
    bool m_grabbing = false;
    bool m_headerBand = false;
    CKelmarImage m_trackImage;
    CKelmarImage m_gripImage;
    void* m_context = nullptr;
    Callback m_function = nullptr;
    int32_t m_headerHeight = 35;
};
