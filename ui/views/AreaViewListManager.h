#pragma once

#include "ui/widgets/Window.h"

class CAreaButton;
class CViewButton;

// What the cue-list and stack-list managers share: the add / remove / rename /
// edit buttons and the two arrows beside the grid, the key table that presses
// them, and the arrow keys that walk the selection. Each manager keeps its own
// grid, proxies and what a button does.
class CAreaViewListManager : public CWindow
{
public:
    CAreaViewListManager(CArea* parent, int32_t width, int32_t height);

    CViewButton* GetAddButton() const { return m_add; }
    CViewButton* GetRemoveButton() const { return m_remove; }
    CViewButton* GetRenameButton() const { return m_rename; }
    CViewButton* GetEditButton() const { return m_edit; }
    CViewButton* GetUpButton() const { return m_up; }
    CViewButton* GetDownButton() const { return m_down; }

    void OnKeyDown(int key, bool& consumed) override;
    void OnKeyUp(int key, bool& consumed) override;

protected:
    // Adds the command buttons (and `extra`, if given, after "Edit", so the
    // drawing order stays that of the layout) and the arrows, in that order.
    void AddListButtons(CViewButton** extra);
    // The key that presses a button: Return edits, Delete removes, Insert adds
    // and F2 renames.
    virtual CAreaButton* ButtonForKey(int key) const;
    virtual void OnButton(CAreaButton* button) = 0;
    // A long press on "Remove" empties the whole list.
    virtual void OnRemoveHold() = 0;
    // Steps the selection one list up or down; false without a selection.
    virtual bool StepSelection(bool up) = 0;
    virtual void ScrollToSelection() = 0;
    virtual void OnEscape() { NavigateTo(kWindowBack); }

    CViewButton* m_add = nullptr;
    CViewButton* m_remove = nullptr;
    CViewButton* m_rename = nullptr;
    CViewButton* m_edit = nullptr;
    CViewButton* m_up = nullptr;
    CViewButton* m_down = nullptr;

private:
    static void OnButtonClick(void* context, CAreaButton* button);
    static void OnRemoveHoldCallback(void* context, CAreaButton* button);
};
