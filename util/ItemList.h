#pragma once

#include <algorithm>
#include <cstdlib>
#include <vector>

// Inserts item at position in list; a negative position or one past the
// end appends it.
template <typename T> void InsertItemAt(std::vector<T*>& list, T* item, int position)
{
    if (position < 0 || static_cast<size_t>(position) >= list.size())
    {
        list.push_back(item);
    }
    else
    {
        list.insert(list.begin() + position, item);
    }
}

// Moves item offset places towards the end (positive) or the front
// (negative) of list, stopping at either end. True when it moved at all.
template <typename T> bool MoveItemBy(std::vector<T*>& list, T* item, int offset)
{
    if (item == nullptr || offset == 0 || offset < -511 || offset > 511)
    {
        return false;
    }
    bool moved = false;
    for (int step = 0; step < std::abs(offset); ++step)
    {
        const auto found = std::find(list.begin(), list.end(), item);
        if (found == list.end())
        {
            break;
        }
        const size_t index = static_cast<size_t>(found - list.begin());
        if (offset < 0 && index > 0)
        {
            std::swap(list[index], list[index - 1]);
            moved = true;
        }
        else if (offset > 0 && index + 1 < list.size())
        {
            std::swap(list[index], list[index + 1]);
            moved = true;
        }
        else
        {
            break;
        }
    }
    return moved;
}

// Takes every occurrence of item out of list, keeping the order of the rest,
// and deletes it once when asked. True when it was in the list.
template <typename T> bool RemoveItem(std::vector<T*>& list, T* item, bool deleteItem)
{
    if (item == nullptr)
    {
        return false;
    }
    const auto end = std::remove(list.begin(), list.end(), item);
    const bool found = end != list.end();
    list.erase(end, list.end());
    if (found && deleteItem)
    {
        delete item;
    }
    return found;
}

// Whether any item of list reports a change since it was last saved.
template <typename T> bool AnyModified(const std::vector<T*>& list)
{
    return std::any_of(list.begin(), list.end(), [](const T* item) { return item->IsModified(); });
}

// Marks every item of list as saved.
template <typename T> void ClearModified(const std::vector<T*>& list)
{
    for (T* item : list)
    {
        item->SetModified(false);
    }
}
