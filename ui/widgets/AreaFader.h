#pragma once

#include "ui/graphics/Area.h"
#include "ui/widgets/KnobDrag.h"
#include "util/KelmarImage.h"
#include "util/Point.h"
#include "util/Rect.h"

#include <cstdint>
#include <string>

// The vertical slider of the main screen (master and playback faders): a
// track picture and a knob picture from the skin, a value in a range set by
// dragging the knob, pressing the track, the wheel or a right click (the
// default value). Only the operator's changes call back; the owner turns
// the value into an engine command.
//
// The skin style picks the pictures and the margins the knob centre keeps
// from the track's ends:
//   0 "fader_bg" / "fader_knob", 1 "fader_master" / "fader_knob",
//   2 "fader_master_xga" / "fader_knob_xga", 3 style 2 enlarged by 1.1125,
//   4 "fader_playback" / "fader_knob", 5 "fader_playback_xga" /
//   "fader_knob_xga", 6 style 5 enlarged.
// The widget takes the size of its track picture.
//
// An empty range (minimum equal to maximum) shows the knob at the bottom
// and ignores input: no value can be taken from a point then.
class CAreaFader : public CArea
{
public:
    // Called as (context, fader); counts as set when the function is.
    typedef void (*Callback)(void* context, CAreaFader* fader);

    // Styles above this load no pictures.
    static constexpr int32_t kLastStyle = 6;

    CAreaFader(CArea* parent, int32_t style);

    // Nothing for the current style; styles above 6 keep the pictures.
    void SetSkin(int32_t style);
    int32_t GetSkin() const { return m_style; }

    // Clamped into the range; a change places the knob and repaints. Never
    // calls back. A value that is not a number is ignored.
    virtual void SetValue(float value);
    // The value is not clamped again.
    virtual void SetMinimum(float minimum);
    virtual void SetMaximum(float maximum);
    // The value under a vertical position (the top margin and above is the
    // maximum, the bottom margin and below the minimum); places the knob,
    // neither repaints nor calls back.
    virtual void SetValueFromPoint(const CPoint& point);

    float GetValue() const { return m_value; }
    float GetMinimum() const { return m_minimum; }
    float GetMaximum() const { return m_maximum; }
    // What a right click sets (0.5 unless changed); no repaint.
    void SetDefaultValue(float value) { m_defaultValue = value; }
    float GetDefaultValue() const { return m_defaultValue; }
    void SetCallback(void* context, Callback function);

    void SetText(const std::string& text);
    std::string GetText() const { return m_text; }
    // 1 the value as a percentage, 2 the text (the default), else nothing.
    void SetValueDisplay(int32_t display) { m_valueDisplay = display; }
    int32_t GetValueDisplay() const { return m_valueDisplay; }
    // "46%" for 0.456 with display 1; the text with 2; else empty.
    std::string GetValueText() const;

    // The knob's hit area in the fader's own coordinates.
    const CRect& GetKnobRect() const { return m_knobRect; }
    int32_t GetTopMargin() const { return m_topMargin; }
    int32_t GetBottomMargin() const { return m_bottomMargin; }
    int32_t GetTrackX() const { return m_trackX; }
    const CKelmarImage& GetTrackImage() const { return m_trackImage; }
    const CKelmarImage& GetKnobImage() const { return m_knobImage; }
    bool IsPressed() const { return m_drag.IsPressed(); }
    bool IsDragging() const { return m_drag.IsDragging(); }

    void Draw() override;
    void OnMouseDown(const CPoint& point, int button, bool& consumed) override;
    void OnMouseMove(const CPoint& point) override;
    void OnMouseUp(const CPoint& point, bool& consumed) override;
    void OnMouseWheel(const CPoint& point, int step, bool& consumed) override;

protected:
    // For faders drawn without the skin's knob: they run the same drag and
    // report the operator's changes the same way.
    void CallBack();
    CKnobDrag& GetDrag() { return m_drag; }

private:
    bool HasRange() const { return m_maximum != m_minimum; }
    void PlaceKnob();

    Callback m_function = nullptr;
    void* m_context = nullptr;
    std::string m_text;
    CRect m_knobRect;
    CKnobDrag m_drag;
    float m_minimum = 0.0f;
    float m_maximum = 1.0f;
    float m_value = 0.5f;
    float m_defaultValue = 0.5f;
    int32_t m_valueDisplay = 2;
    int32_t m_style = 7;
    CKelmarImage m_trackImage;
    CKelmarImage m_knobImage;
    int32_t m_trackX = 0;
    int32_t m_topMargin = 0;
    int32_t m_bottomMargin = 0;
};
