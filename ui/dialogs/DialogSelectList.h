#pragma once

#include "engine/core/NotifyCode.h"
#include "proxy/core/ObservedSet.h"
#include "ui/widgets/SkinPictures.h"
#include "ui/graphics/Area.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/Grid.h"
#include "ui/widgets/ViewButton.h"

#include <cstdint>

// What the two list pickers (cue lists, stack lists) share: a caption bar,
// a grid of every list of one manager, "Ok" (enabled only while a list is
// chosen) and "Cancel", their keys, and a choice that never outlives the
// list it names. Each picker says how to count, fetch, find and observe its
// lists and draws its own cells.
template <class TManager, class TList> class CDialogSelectList : public CArea
{
public:
    static constexpr int32_t kWidth = 700;
    static constexpr int32_t kHeight = 300;

    CCaptionBar* GetCaptionBar() const { return m_caption; }
    CGrid* GetGrid() const { return m_grid; }
    CViewButton* GetOkButton() const { return m_ok; }
    CViewButton* GetCancelButton() const { return m_cancel; }

    void Update(CSubject* subject, int code) override
    {
        if (!subject)
        {
            return;
        }
        if (m_manager && subject == m_manager)
        {
            if (code != NOTIFY_MODIFIED && code != NOTIFY_RELEASE)
            {
                ObserveLists();
                Refresh();
            }
            return;
        }
        for (size_t i = 0; i < m_lists.GetCount(); ++i)
        {
            TList* list = m_lists.Get(i);
            if (static_cast<CSubject*>(list) != subject)
            {
                continue;
            }
            if (code == NOTIFY_RELEASE)
            {
                // The choice must not outlive the list it names.
                if (list == m_choice)
                {
                    m_choice = nullptr;
                    m_ok->SetEnabled(false);
                }
                m_lists.Remove(list, this);
            }
            else if (code != NOTIFY_MODIFIED && m_manager)
            {
                const int index = IndexOfList(list);
                if (index >= 0)
                {
                    m_grid->InvalidateRow(static_cast<uint32_t>(index));
                }
            }
            return;
        }
    }

    void Layout() override
    {
        m_caption->SetHeight(GetHeight());
        if (!m_ok)
        {
            return;
        }
        // Six equal slots 4 pixels apart down the right edge: four empty ones,
        // then "Ok", then "Cancel" flush with the bottom.
        const int32_t slot = (GetHeight() - 5 * 4) / 6;
        m_cancel->SetRect(SkinPictures::Box(GetWidth() - 100, GetHeight() - slot, 100, slot));
        m_ok->SetRect(SkinPictures::Box(GetWidth() - 100, m_cancel->GetY() - 4 - slot, 100, slot));
        const int32_t gridX = m_caption->GetX() + m_caption->GetWidth() + 4;
        m_grid->SetRect(SkinPictures::Box(gridX, m_caption->GetY(), m_ok->GetX() - gridX - 4,
                                          GetHeight() - m_caption->GetY()));
    }

    // Return presses "Ok", Escape "Cancel"; other keys pass.
    void OnKeyDown(int key, bool& consumed) override
    {
        if (key == kKeyReturn)
        {
            m_ok->Press();
            consumed = true;
        }
        else if (key == kKeyEscape)
        {
            m_cancel->Press();
            consumed = true;
        }
    }

    void OnKeyUp(int key, bool& consumed) override
    {
        if (key == kKeyReturn)
        {
            m_ok->Release();
            consumed = true;
        }
        else if (key == kKeyEscape)
        {
            m_cancel->Release();
            consumed = true;
        }
    }

protected:
    // The caption bar and the grid (choosing a list by a press) come first,
    // then "Cancel" and "Ok"; each picker adds its grid's columns.
    CDialogSelectList(CArea* parent, TManager* manager, const char* caption)
        : CArea(parent, kWidth, kHeight), m_manager(manager), m_lists(CObservedSet<TList>::kMaxObserved)
    {
        m_caption = new CCaptionBar(this, false);
        m_caption->SetCaption(caption, true, true);
        AddChild(m_caption);
        m_grid = new CGrid(this, false);
        m_grid->SetCellPressCallback(this, &CDialogSelectList::OnCellPress);
    }
    ~CDialogSelectList() override { m_lists.Clear(this); }

    // Adds the grid, once its columns are set, and the two buttons.
    void AddGridAndButtons()
    {
        AddChild(m_grid);
        m_cancel = new CViewButton(this, 0);
        m_cancel->SetClickCallback(this, &CDialogSelectList::OnButtonClick);
        m_cancel->SetText("Cancel", true, false);
        AddChild(m_cancel);
        m_ok = new CViewButton(this, 0);
        m_ok->SetClickCallback(this, &CDialogSelectList::OnButtonClick);
        m_ok->SetText("Ok", true, false);
        AddChild(m_ok);
    }

    // Follows the manager and every list it holds.
    void ObserveManager()
    {
        if (m_manager)
        {
            Observe(m_manager);
        }
        ObserveLists();
    }

    // Preselects a list (or none) and scrolls to it.
    void SetChoice(TList* list)
    {
        if (list == m_choice)
        {
            return;
        }
        m_choice = list;
        const int index = m_manager && list ? IndexOfList(list) : -1;
        if (index >= 0)
        {
            m_grid->ScrollTo(static_cast<uint32_t>(index));
        }
        Refresh();
    }

    void Refresh()
    {
        m_grid->SetRowCount(m_manager ? CountLists() : 0);
        m_ok->SetEnabled(m_choice != nullptr);
        m_grid->Invalidate();
    }

    void Choose(int32_t row)
    {
        if (!m_manager)
        {
            return;
        }
        m_choice = row >= 0 ? ListAt(static_cast<uint32_t>(row)) : nullptr;
        Refresh();
    }

    // With a manager only.
    virtual uint32_t CountLists() const = 0;
    virtual TList* ListAt(uint32_t index) const = 0;
    virtual int IndexOfList(const TList* list) const = 0;
    virtual void ObserveLists() = 0;

    CCaptionBar* m_caption = nullptr;
    CGrid* m_grid = nullptr;
    CViewButton* m_ok = nullptr;
    CViewButton* m_cancel = nullptr;
    TManager* m_manager = nullptr;
    TList* m_choice = nullptr;
    CObservedSet<TList> m_lists;

private:
    static constexpr int kKeyReturn = 13;
    static constexpr int kKeyEscape = 27;

    static void OnCellPress(void* context, CGrid*, uint32_t, int32_t row, int)
    {
        static_cast<CDialogSelectList*>(context)->Choose(row);
    }

    static void OnButtonClick(void* context, CAreaButton* button)
    {
        CDialogSelectList* dialog = static_cast<CDialogSelectList*>(context);
        if (button == dialog->m_cancel)
        {
            dialog->SetResult(2);
        }
        else if (button == dialog->m_ok)
        {
            dialog->SetResult(1);
        }
    }
};
