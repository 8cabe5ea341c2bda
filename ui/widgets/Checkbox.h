#pragma once

#include "ui/graphics/Area.h"
#include "util/KelmarImage.h"

#include <cstdint>
#include <string>

class CLabel;

// A square box with a caption to its right. A touch toggles it between
// unchecked (0) and checked (1) with a "positive" sound and calls back; a
// touch on a disabled box only sounds "negative". State 2, checked and
// drawn hatched, counts as checked and comes only from SetState. 200 x 40.
class CCheckbox : public CArea
{
public:
    typedef void (*Callback)(void* context, CCheckbox* checkbox);

    explicit CCheckbox(CArea* parent);

    int32_t GetState() const { return m_state; }
    void SetState(int32_t state);
    bool IsChecked() const { return m_state == 1 || m_state == 2; }
    void SetChecked(bool checked);
    std::string GetText() const;
    void SetText(const std::string& text, bool translate = false);
    // Counts as set when the function is.
    void SetCallback(void* context, Callback function);
    // The largest side of the box; taken at the next layout.
    void SetBoxSize(int32_t pixels);
    // Exactly a touch.
    void Press();
    void Release();
    const CRect& GetBox() const { return m_box; }
    CLabel* GetLabel() const { return m_label; }

    void SetForegroundColour(const CRgba& colour) override;
    void Layout() override;
    void Draw() override;
    void OnMouseDown(const CPoint& point, int button, bool& consumed) override;

private:
    std::string m_positiveSound = "positive";
    std::string m_negativeSound = "negative";
    CLabel* m_label = nullptr;
    int32_t m_state = 0;
    Callback m_function = nullptr;
    void* m_context = nullptr;
    int32_t m_boxSize = 40;
    CRect m_box;
    CKelmarImage m_frameImage;
};
