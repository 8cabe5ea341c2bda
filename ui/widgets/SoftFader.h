#pragma once

#include "ui/graphics/Area.h"
#include "ui/widgets/KnobDrag.h"
#include "util/KelmarImage.h"
#include "util/Point.h"
#include "util/Rect.h"
#include "util/Rgba.h"

#include <cstdint>
#include <string>
#include <vector>

// The drawn fader of the programmer screen and the dialogs. It can show
// several values at once: when the selected fixtures differ, a segmented
// bar graph shows the band from the lowest to the highest value, the knob
// sits at the highest and the number shows it. A touch or a drag sets one
// common value; a press with Shift or Ctrl only asks the owner for another
// action (the modifier-click callback).
//
// The graph lights from the bottom (or the left) up to the lowest value and
// dims the spread up to the highest; a range below zero, or one whose
// default value lies in its middle, lights from the default value out to
// the values instead.
//
// An empty range or an empty track gives every value the place of the
// minimum: nothing is divided by a zero span.
class CSoftFader : public CArea
{
public:
    // Called as (context, fader); each counts as set when its context is.
    typedef void (*Callback)(void* context, CSoftFader* fader);

    static constexpr int32_t kThickness = 55;
    // The fixed step of Increment and Decrement, whatever the range.
    static constexpr float kKeyStep = 0.01f;

    // Orientation 0 vertical (55 wide), otherwise horizontal (55 high). The
    // split form is not used by any screen and draws as the plain one.
    CSoftFader(CArea* parent, int32_t orientation, bool split);

    // Every element is clamped into the range in place (the caller's list
    // too; a value that is not a number becomes the minimum); the distinct
    // values, in their first order, replace the list when they differ from
    // it.
    void SetValues(std::vector<float>& values);
    // The one value, clamped; nothing when the list already is exactly it.
    void SetValue(float value);
    // The highest value; 0 for an empty list.
    float GetValue() const { return GetHighestValue(); }
    float GetHighestValue() const;
    float GetLowestValue() const;
    const std::vector<float>& GetValues() const { return m_values; }
    float GetMinimum() const { return m_minimum; }
    float GetMaximum() const { return m_maximum; }
    // The values are not clamped again.
    void SetMinimum(float minimum);
    void SetMaximum(float maximum);
    void SetDefaultValue(float value) { m_defaultValue = value; }
    float GetDefaultValue() const { return m_defaultValue; }
    void SetCallback(void* context, Callback function);
    void SetModifierClickCallback(void* context, Callback function);
    // The caption below the track.
    void SetText(const std::string& text, bool translate = false, bool upperCase = false);
    std::string GetText() const { return m_text; }
    void SetValueColour(const CRgba& colour);
    CRgba GetValueColour() const { return m_valueColour; }
    // Off: presses and drags repaint nothing until the release.
    void SetHighlightOnPress(bool highlight) { m_highlightOnPress = highlight; }
    // With the override the value text replaces the number.
    void SetValueTextOverride(bool override);
    void SetValueText(const std::string& text);
    // The number shown: the override text, or "%.0f" of highest x 100.
    std::string GetShownNumber() const;
    // Highest -/+ 0.01 and the value callback, when enabled.
    void Decrement();
    void Increment();
    int32_t GetOrientation() const { return m_orientation; }
    bool IsSplit() const { return m_split; }
    bool IsPressed() const { return m_drag.IsPressed(); }
    bool IsDragging() const { return m_drag.IsDragging(); }

    // For tests and derived views: the prepared pictures and places.
    const CRect& GetKnobRect() const { return m_knobRect; }
    int32_t GetTrackStart() const { return m_trackStart; }
    int32_t GetTrackEnd() const { return m_trackEnd; }
    const CKelmarImage& GetGraphImage() const { return m_graphImage; }
    const CKelmarImage& GetSegmentImage() const { return m_segmentImage; }
    // Graph rebuilds since construction (each costs one pass over the
    // segments).
    uint32_t GetGraphBuildCount() const { return m_graphBuilds; }

    void SetForegroundColour(const CRgba& colour) override;
    void SetEnabled(bool enabled) override;
    void Layout() override;
    void Draw() override;
    void OnMouseDown(const CPoint& point, int button, bool& consumed) override;
    void OnMouseMove(const CPoint& point) override;
    void OnMouseUp(const CPoint& point, bool& consumed) override;
    void OnMouseWheel(const CPoint& point, int step, bool& consumed) override;

private:
    bool IsVertical() const { return m_orientation == 0; }
    float Clamp(float value) const;
    // (highest - minimum) / (maximum - minimum); 0 on an empty range.
    float GetFraction() const;
    // Where the highest value lies along the track, in pixels from its start.
    int32_t GetKnobOffset() const;
    // The height kept free for the caption below a vertical fader's track:
    // the knob at the minimum reaches half its size below the track's end,
    // and would otherwise frame the caption. 0 without a caption.
    int32_t CaptionBand() const;
    void BuildGraph();
    void PlaceKnob();
    void SetValueFromPoint(const CPoint& point);
    void CallValue();
    void Repaint();

    CKelmarImage m_frameImage;
    CKelmarImage m_graphImage;
    CKelmarImage m_segmentImage;
    CKelmarImage m_knobImage;
    CKelmarImage m_pressedKnobImage;
    float m_minimum = 0.0f;
    float m_maximum = 1.0f;
    float m_defaultValue = 0.0f;
    bool m_split;
    bool m_highlightOnPress = true;
    std::string m_text;
    CRect m_knobRect;
    CKnobDrag m_drag;
    int32_t m_trackStart = 0;
    int32_t m_trackEnd = 0;
    int32_t m_captionBand = 0;
    CRgba m_valueColour;
    int32_t m_orientation;
    void* m_valueContext = nullptr;
    Callback m_valueFunction = nullptr;
    void* m_modifierContext = nullptr;
    Callback m_modifierFunction = nullptr;
    std::vector<float> m_values;
    std::string m_valueText;
    bool m_valueTextOverride = false;
    uint32_t m_graphBuilds = 0;
};
