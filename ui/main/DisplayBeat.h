#pragma once

#include "ui/graphics/Area.h"
#include "util/KelmarImage.h"
#include "util/Point.h"

#include <cstdint>

class CAreaImage;
class CDigit;
class CDot;

// The BPM read-out: three digits, four beat dots and the manual or MIDI
// source indicator. The operator changes the BPM by dragging (up raises it),
// with the wheel or with a right click (120); each change within 1..512
// that differs from the shown value calls the change callback.
class CDisplayBeat : public CArea
{
public:
    typedef void (*Callback)(void* context, CDisplayBeat* display);

    static constexpr uint32_t kMinimumBpm = 1;
    static constexpr uint32_t kMaximumBpm = 512;
    static constexpr uint32_t kRightClickBpm = 120;

    explicit CDisplayBeat(CArea* parent);

    // Never calls back.
    void SetBpm(uint32_t bpm);
    uint32_t GetBpm() const { return m_bpm; }
    void SetStep(int step);
    int GetStep() const { return m_step; }
    void SetMidiSource(bool midi);
    bool IsMidiSource() const { return m_midiSource; }
    void SetChangeCallback(void* context, Callback function);
    void SetScreenSize(int index);

    CDigit* GetDigit(int index) const { return m_digits[index]; }
    CDot* GetDot(int index) const { return m_dots[index]; }
    CAreaImage* GetManualIndicator() const { return m_manual; }
    CAreaImage* GetMidiIndicator() const { return m_midi; }

    void Layout() override;
    void Draw() override;
    void OnMouseDown(const CPoint& point, int button, bool& consumed) override;
    void OnMouseMove(const CPoint& point) override;
    void OnMouseUp(const CPoint& point, bool& consumed) override;
    void OnMouseWheel(const CPoint& point, int step, bool& consumed) override;

private:
    void Refresh();
    void ChangeBpm(int64_t bpm);

    uint32_t m_bpm = 0;
    int m_step = 0;
    bool m_dragging = false;
    bool m_midiSource = false;
    int m_screenSize = 15;
    CKelmarImage m_background;
    CAreaImage* m_manual = nullptr;
    CAreaImage* m_midi = nullptr;
    CPoint m_digitOrigin;
    CDigit* m_digits[3] = {};
    CDot* m_dots[4] = {};
    int32_t m_dotGap = 2;
    CPoint m_pressPoint;
    uint32_t m_pressBpm = 0;
    void* m_context = nullptr;
    Callback m_function = nullptr;
};
