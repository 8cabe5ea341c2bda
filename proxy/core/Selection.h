#pragma once

#include "engine/core/NotifyCode.h"
#include "engine/core/Subject.h"
#include "proxy/core/PrxCleaner.h"
#include "proxy/core/PrxNode.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// The interface's observable set of selected proxies of one kind, in
// selection order, at most 512. It mirrors nothing and sends nothing; it
// never owns nor watches its items (the cleaner removes a proxy that is
// being destroyed). Besides the items it keeps what the last operation
// changed, so that a view can redraw only those rows: first the items that
// left, in their former order, then those that joined, in their new order.
// Single-item operations notify 0 (unless silent), list operations 3, the
// destructor 6.
template <typename T> class CSelection : public CSubject
{
public:
    static constexpr uint32_t kMaxCount = 512;

    CSelection() = default;
    ~CSelection() override
    {
        // While the items can still be read.
        Notify(NOTIFY_RELEASE);
    }
    CSelection(const CSelection&) = delete;
    CSelection& operator=(const CSelection&) = delete;

    // From now on, for as long as the selection lives, a selected proxy that
    // is being destroyed is removed (code 0, as Remove does). For selections
    // that may go before the root: a dialog's own.
    void FollowReleases(CPrxCleaner& cleaner)
    {
        if (m_releases.GetCleaner() == &cleaner)
        {
            return;
        }
        m_releases = CPrxCleanerLink(cleaner,
                                     [this](CPrxNode* node)
                                     {
                                         if (T* item = dynamic_cast<T*>(node))
                                         {
                                             DropReleased(item);
                                         }
                                     });
    }

    // A proxy that is being destroyed: removed when selected (code 0, as
    // Remove does), and never left behind among the changed items, which a
    // view may read later.
    void DropReleased(T* item)
    {
        if (!item)
        {
            return;
        }
        if (IsSelected(item))
        {
            Remove(item);
        }
        const auto it = std::find(m_changed.begin(), m_changed.end(), item);
        if (it != m_changed.end())
        {
            m_changed.erase(it);
        }
    }

    virtual void Clear(bool silent = false)
    {
        if (m_items.empty())
        {
            return;
        }
        m_changed = m_items;
        m_items.clear();
        Announce(NOTIFY_UNKNOWN, silent);
    }

    // Makes the item the whole selection; null empties it.
    virtual void Select(T* item, bool silent = false)
    {
        if (item && m_items.size() == 1 && m_items[0] == item)
        {
            return;
        }
        m_changed = m_items;
        m_items.clear();
        InsertIfRoom(item);
        UpdateChanged();
        Announce(NOTIFY_UNKNOWN, silent);
    }

    // Appends the item; false when it was not added (null, already selected,
    // or the selection is full).
    virtual bool Add(T* item, bool silent = false)
    {
        if (item && IsSelected(item))
        {
            return false;
        }
        m_changed = m_items;
        const bool added = InsertIfRoom(item);
        UpdateChanged();
        Announce(NOTIFY_UNKNOWN, silent);
        return added;
    }

    virtual void Remove(T* item, bool silent = false)
    {
        if (!item || !IsSelected(item))
        {
            return;
        }
        m_changed.clear();
        Erase(item);
        Announce(NOTIFY_UNKNOWN, silent);
    }

    virtual void Toggle(T* item, bool silent = false)
    {
        m_changed = m_items;
        if (item && IsSelected(item))
        {
            Erase(item);
        }
        else
        {
            InsertIfRoom(item);
        }
        UpdateChanged();
        Announce(NOTIFY_UNKNOWN, silent);
    }

    virtual void SelectList(const std::vector<T*>& list)
    {
        m_changed = m_items;
        bool changed = !m_items.empty();
        m_items.clear();
        for (T* item : list)
        {
            if (!item)
            {
                changed = true;
            }
            else if (IsSelected(item))
            {
                continue;
            }
            else
            {
                InsertIfRoom(item);
                changed = true;
            }
        }
        if (!list.empty())
        {
            UpdateChanged();
        }
        if (changed)
        {
            Notify(NOTIFY_LIST);
        }
    }

    virtual void AddList(const std::vector<T*>& list)
    {
        m_changed = m_items;
        bool changed = false;
        for (T* item : list)
        {
            if (!item)
            {
                changed = true;
            }
            else if (!IsSelected(item))
            {
                InsertIfRoom(item);
                changed = true;
            }
        }
        UpdateChanged();
        if (changed)
        {
            Notify(NOTIFY_LIST);
        }
    }

    virtual void ToggleList(const std::vector<T*>& list)
    {
        m_changed.assign(list.begin(), list.end());
        if (list.empty())
        {
            return;
        }
        for (T* item : list)
        {
            Toggle(item, true);
        }
        m_changed.clear();
        for (T* item : list)
        {
            if (item)
            {
                m_changed.push_back(item);
            }
        }
        Notify(NOTIFY_LIST);
    }

    uint32_t GetCount() const { return static_cast<uint32_t>(m_items.size()); }
    uint32_t GetMaximumCount() const { return kMaxCount; }
    const std::vector<T*>& GetItems() const { return m_items; }
    bool IsSelected(const T* item) const
    {
        return std::find(m_items.begin(), m_items.end(), item) != m_items.end();
    }
    const std::vector<T*>& GetChanged() const { return m_changed; }
    // The item at the position in selection order; null past the end.
    T* GetItem(uint32_t index) const { return index < m_items.size() ? m_items[index] : nullptr; }
    // -1 when the item is not selected.
    int IndexOf(const T* item) const
    {
        const auto it = std::find(m_items.begin(), m_items.end(), item);
        return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
    }

protected:
    // Appends the item unless it is null, already there or the selection is
    // full; true when it was appended.
    bool InsertIfRoom(T* item)
    {
        if (!item || m_items.size() >= kMaxCount || IsSelected(item))
        {
            return false;
        }
        m_items.push_back(item);
        return true;
    }

    // Turns the changed items, a copy of the old items, into the difference.
    void UpdateChanged()
    {
        for (T* item : m_items)
        {
            const auto it = std::find(m_changed.begin(), m_changed.end(), item);
            if (it != m_changed.end())
            {
                m_changed.erase(it);
            }
            else
            {
                m_changed.push_back(item);
            }
        }
    }

    void Erase(const T* item)
    {
        const auto it = std::find(m_items.begin(), m_items.end(), item);
        if (it != m_items.end())
        {
            m_items.erase(it);
        }
    }

private:
    void Announce(int code, bool silent)
    {
        if (!silent)
        {
            Notify(code);
        }
    }

    std::vector<T*> m_items;
    std::vector<T*> m_changed;
    CPrxCleanerLink m_releases;
};

// Lets the cleaner take a proxy that is being destroyed out of the selection;
// returns the hook's id (CPrxCleaner::Remove) for a selection that goes first.
template <typename T> int RemoveOnRelease(CPrxCleaner& cleaner, CSelection<T>& selection)
{
    CSelection<T>* target = &selection;
    return cleaner.Add(
        [target](CPrxNode* node)
        {
            if (T* item = dynamic_cast<T*>(node))
            {
                target->DropReleased(item);
            }
        });
}
