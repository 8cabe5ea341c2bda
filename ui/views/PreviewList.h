#pragma once

#include "engine/core/NotifyCode.h"
#include "proxy/core/ObservedSet.h"
#include "ui/graphics/Area.h"
#include "ui/widgets/GridSmart.h"

#include <cstdint>

// What the playback previews share: a read-only grid over the items of one
// owner (a cue list, a stack list, a group) that the playback drives. The
// owner comes each time the preview shows and is forgotten when it hides or
// goes; the preview follows the owner's notifications and its items' and
// repaints only what changed. Each preview says how to count, fetch, find
// and observe its items and draws its own cells.
template <class TOwner, class TItem> class CPreviewList : public CArea
{
public:
    CGridSmart<TItem>* GetGrid() const { return m_grid; }

    void Update(CSubject* subject, int code) override
    {
        if (!subject)
        {
            return;
        }
        if (m_owner && subject == m_owner)
        {
            switch (code)
            {
            case NOTIFY_UNKNOWN:
            case NOTIFY_LIST:
                ObserveItems();
                SetRowCount();
                m_grid->Invalidate();
                break;
            case NOTIFY_RELEASE:
                // The owner went while shown (an undo of its creation).
                Forget();
                break;
            case kCodeChase:
                SetRowCount();
                m_grid->Invalidate();
                break;
            case kCodeCurrent:
                MoveMarker();
                break;
            case NOTIFY_STATE:
            case NOTIFY_LOOP:
            case NOTIFY_SPEED:
            case NOTIFY_FADE_IN:
            case NOTIFY_FADE_OUT:
            case NOTIFY_TARGET:
            case NOTIFY_DELAY:
            case kCodeTempoDivider:
                SetRowCount();
                break;
            default:
                break;
            }
            return;
        }
        for (size_t i = 0; i < m_items.GetCount(); ++i)
        {
            TItem* item = m_items.Get(i);
            if (static_cast<CSubject*>(item) != subject)
            {
                continue;
            }
            OnItemChanged(item, code);
            return;
        }
    }

    void OnVisibilityChanged() override
    {
        if (!IsVisible())
        {
            Forget();
        }
    }

protected:
    CPreviewList(CArea* parent, bool markCurrent)
        : CArea(parent, 400, 300), m_items(CObservedSet<TItem>::kMaxObserved)
    {
        m_grid = new CGridSmart<TItem>(this, markCurrent);
    }
    ~CPreviewList() override { m_items.Clear(this); }

    // Lets the grid ask this preview for its rows (after the preview's own
    // callbacks, as each preview sets those first).
    void SetRowCallbacks()
    {
        m_grid->SetCountCallback(this, &CPreviewList::GetRowCount);
        m_grid->SetItemCallback(this, &CPreviewList::GetRowItem);
    }

    void SetOwner(TOwner* owner)
    {
        if (owner == m_owner)
        {
            return;
        }
        if (m_owner)
        {
            Unobserve(m_owner);
        }
        m_owner = owner;
        if (m_owner)
        {
            Observe(m_owner);
        }
        Update(m_owner, NOTIFY_UNKNOWN);
        if (!m_owner)
        {
            m_items.Clear(this);
            SetRowCount();
            m_grid->Invalidate();
        }
    }

    void Forget()
    {
        if (m_owner)
        {
            Unobserve(m_owner);
        }
        m_owner = nullptr;
        m_items.Clear(this);
        SetRowCount();
        m_grid->Invalidate();
    }

    void SetRowCount() { m_grid->SetRowCount(m_owner ? CountItems() : 0); }

    // Repaints the row of an item whose notification the preview shows.
    void InvalidateItemRow(const TItem* item)
    {
        const int index = m_owner ? IndexOfItem(item) : -1;
        if (index >= 0)
        {
            m_grid->InvalidateRow(static_cast<uint32_t>(index));
        }
    }

    // The row the owner's current item marks; -1 when none or when the
    // preview marks nothing.
    virtual int GetCurrentRow() const { return -1; }
    // Called by a preview as it draws the marker into a row.
    void SetMarkedRow(uint32_t row) { m_markedRow = static_cast<int>(row); }

    // With an owner only.
    virtual uint32_t CountItems() const = 0;
    virtual TItem* GetItemAt(uint32_t index) const = 0;
    virtual int IndexOfItem(const TItem* item) const = 0;
    virtual void ObserveItems() = 0;
    // An item's notification: a released item leaves the observed set; a
    // change of what a row shows repaints that row.
    virtual void OnItemChanged(TItem* item, int code)
    {
        switch (code)
        {
        case NOTIFY_UNKNOWN:
            SetRowCount();
            break;
        case NOTIFY_RELEASE:
            m_items.Remove(item, this);
            break;
        case NOTIFY_STATE:
        case NOTIFY_FADE_IN:
        case NOTIFY_FADE_OUT:
        case NOTIFY_DELAY:
        case 90:
        case 91:
        case 93:
        case 94:
        case 95:
        case NOTIFY_LABEL:
        case NOTIFY_POSITION:
            InvalidateItemRow(item);
            break;
        default:
            break;
        }
    }

    TOwner* m_owner = nullptr;
    CGridSmart<TItem>* m_grid = nullptr;
    CObservedSet<TItem> m_items;

private:
    // The current item moved: a running chase moves it every step, so only
    // the row that showed the marker and the row that takes it repaint.
    void MoveMarker()
    {
        const int current = m_owner ? GetCurrentRow() : -1;
        if (current < 0 && m_markedRow < 0)
        {
            m_grid->Invalidate();
            return;
        }
        for (int row : {m_markedRow, current})
        {
            if (row >= 0)
            {
                m_grid->InvalidateRow(static_cast<uint32_t>(row));
            }
        }
    }

    // The row last drawn with the marker; -1 before any.
    int m_markedRow = -1;
    static constexpr int kCodeChase = 109;
    static constexpr int kCodeCurrent = 92;
    static constexpr int kCodeTempoDivider = 116;

    static int32_t GetRowCount(void* context, CGridSmart<TItem>*)
    {
        CPreviewList* self = static_cast<CPreviewList*>(context);
        return self->m_owner ? static_cast<int32_t>(self->CountItems()) : 0;
    }
    static TItem* GetRowItem(void* context, CGridSmart<TItem>*, int32_t row)
    {
        CPreviewList* self = static_cast<CPreviewList*>(context);
        return self->m_owner && row >= 0 ? self->GetItemAt(static_cast<uint32_t>(row)) : nullptr;
    }
};
