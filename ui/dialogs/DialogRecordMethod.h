#pragma once

#include "ui/graphics/Area.h"

#include <cstdint>

class CAreaButton;
class CCaptionBar;
class CViewButton;

// Asks how the programmer is recorded onto a cue list that has a current
// cue. Result 1 with the method 0 Append, 1 Insert, 2 Replace or 3 Merge;
// result 2 (Cancel, Escape) or any other close leaves the method 4, none.
// Return chooses Insert.
class CDialogRecordMethod : public CArea
{
public:
    static constexpr int32_t kWidth = 350;
    static constexpr int32_t kHeight = 250;
    static constexpr int32_t kNoMethod = 4;

    explicit CDialogRecordMethod(CArea* parent);
    ~CDialogRecordMethod() override;

    int32_t GetMethod() const { return m_method; }
    // 0 Append .. 3 Merge, 4 Cancel.
    CViewButton* GetButton(int index) const { return m_buttons[index]; }
    CCaptionBar* GetCaptionBar() const { return m_caption; }

    void Layout() override;
    void OnKeyDown(int key, bool& consumed) override;
    void OnKeyUp(int key, bool& consumed) override;

private:
    static void OnButtonClick(void* context, CAreaButton* button);

    CViewButton* m_buttons[5] = {};
    CCaptionBar* m_caption = nullptr;
    int32_t m_method = kNoMethod;
};
