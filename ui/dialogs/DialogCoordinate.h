#pragma once

#include "ui/graphics/Area.h"
#include "util/Coordinate.h"

#include <cstdint>
#include <string>

class CAreaButton;
class CAxis;
class CCaptionBar;
class CLabel;
class CViewButton;

// Sets one pan/tilt position on a position pad; the arrow keys step it by
// 0.025, "Center" puts it at (0, 0). The owner reads GetCoordinate after
// result 1.
class CDialogCoordinate : public CArea
{
public:
    static constexpr int32_t kWidth = 500;
    static constexpr int32_t kHeight = 290;

    explicit CDialogCoordinate(CArea* parent);
    ~CDialogCoordinate() override;

    // The pad's own caption, untranslated.
    void SetCaption(const std::string& text);
    void SetCoordinate(const CCoordinate& coordinate);
    // Always finite and within -1..1.
    CCoordinate GetCoordinate() const;

    CAxis* GetAxis() const { return m_axis; }
    CCaptionBar* GetCaptionBar() const { return m_caption; }
    CLabel* GetText() const { return m_text; }
    CViewButton* GetOkButton() const { return m_ok; }
    CViewButton* GetCancelButton() const { return m_cancel; }
    CViewButton* GetCenterButton() const { return m_center; }

    void Layout() override;
    void OnKeyDown(int key, bool& consumed) override;
    void OnKeyUp(int key, bool& consumed) override;

private:
    static void OnButtonClick(void* context, CAreaButton* button);
    static void OnAxisChange(void* context, CAxis* axis);
    void OnButton(CArea* area);
    void UpdateText();

    CAxis* m_axis = nullptr;
    CViewButton* m_ok = nullptr;
    CViewButton* m_cancel = nullptr;
    CViewButton* m_center = nullptr;
    CCaptionBar* m_caption = nullptr;
    CLabel* m_text = nullptr;
};
