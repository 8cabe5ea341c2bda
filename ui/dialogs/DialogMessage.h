#pragma once

#include "ui/graphics/Area.h"

#include <functional>
#include <string>

class CCaptionBar;
class CLabel;
class CViewButton;
class CAreaButton;

// The message box: a caption, one or two lines, "Ok" and an optional
// "Cancel"; the second line can carry a web address opened by a click.
// Result 1 after "Ok" (or Return), 2 after "Cancel" (or Escape).
class CDialogMessage : public CArea
{
public:
    static constexpr int32_t kWidth = 650;
    static constexpr int32_t kHeight = 200;

    explicit CDialogMessage(CArea* parent);
    ~CDialogMessage() override;

    // Always shown in capitals.
    void SetTitle(const std::string& text, bool translate);
    void SetText(const std::string& text, bool translate);
    void SetText2(const std::string& text, bool translate);
    // An empty address turns the link off again.
    void SetLink(const std::string& address);
    void ShowCancel(bool show);

    // How the link is opened: the application hands it to the desktop.
    static void SetLinkOpener(const std::function<void(const std::string&)>& opener);

    std::string GetLink() const { return m_link; }
    CCaptionBar* GetCaptionBar() const { return m_caption; }
    CLabel* GetLine1() const { return m_line1; }
    CLabel* GetLine2() const { return m_line2; }
    CViewButton* GetOkButton() const { return m_ok; }
    CViewButton* GetCancelButton() const { return m_cancel; }

    void Layout() override;
    void OnKeyDown(int key, bool& consumed) override;
    void OnKeyUp(int key, bool& consumed) override;

private:
    static void OnButtonClick(void* context, CAreaButton* button);
    static void OnLineRelease(void* context, CLabel* label);
    void OnButton(CArea* widget);

    std::string m_link;
    CCaptionBar* m_caption = nullptr;
    CLabel* m_line1 = nullptr;
    CLabel* m_line2 = nullptr;
    CViewButton* m_ok = nullptr;
    CViewButton* m_cancel = nullptr;
};
