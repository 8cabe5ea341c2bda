#pragma once

#include "engine/core/Value.h"
#include "ui/graphics/Area.h"
#include "util/KelmarImage.h"

#include <cstdint>
#include <string>

class CAreaButton;
class CColourSample;
class CLabel;
class CSoftFader;
class CViewButton;

// A captioned tile for one typed value, with the editing means that suit
// its type: the value's text and a fader for a Float; the text and a
// "CHANGE" button for the types edited elsewhere (a Bool flips at once);
// the button and a colour sample for a Colour; nothing for Unknown. Other
// types keep whatever children were there. The children are rebuilt on
// every change of the value's type. One callback tells the owner that the
// user touched an editing child: for the types edited elsewhere it is the
// owner's cue to open its editor and hand the result back with SetValue.
class CControlArgument : public CArea
{
public:
    // Called as (context, control); counts as set when the function is.
    typedef void (*Callback)(void* context, CControlArgument* control);

    static constexpr int32_t kCaptionHeight = 35;

    // 100 x 100, caption "PARAM", no editing child.
    explicit CControlArgument(CArea* parent);

    // With translate the text is translated and upper-cased.
    void SetCaption(const std::string& text, bool translate);
    std::string GetCaption() const { return m_caption; }
    CValue GetValue() const { return m_value; }
    // A different value is taken and the children rebuilt; an equal one
    // changes nothing.
    void SetValue(const CValue& value);
    void SetCallback(void* context, Callback function);
    // The children for the value's type, laid out again.
    void Refresh();
    // What the editing children call back: the fader's value becomes the
    // value; the button or the sample flips a Bool; then the owner hears.
    void OnChildChanged(CArea* child);

    CLabel* GetValueLabel() const { return m_valueLabel; }
    CSoftFader* GetFader() const { return m_fader; }
    CViewButton* GetChangeButton() const { return m_changeButton; }
    CColourSample* GetColourSample() const { return m_colourSample; }
    const CKelmarImage& GetBackgroundImage() const { return m_background; }

    void Layout() override;
    void Draw() override;
    CRect GetContentRect() const override;

private:
    static void OnFaderChanged(void* context, CSoftFader* fader);
    static void OnButtonClicked(void* context, CAreaButton* button);
    static void OnSampleTouched(void* context, CColourSample* sample);
    // Deletes the child and clears the pointer.
    template <class T> void Drop(T*& child);

    CLabel* m_valueLabel = nullptr;
    CSoftFader* m_fader = nullptr;
    CViewButton* m_changeButton = nullptr;
    CColourSample* m_colourSample = nullptr;
    std::string m_caption = "PARAM";
    CValue m_value;
    Callback m_function = nullptr;
    void* m_context = nullptr;
    CKelmarImage m_background;
    int32_t m_captionHeight = kCaptionHeight;
};
