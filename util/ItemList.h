#pragma once

#include <algorithm>
#include <cstdlib>
#include <type_traits>
#include <vector>

// The item at index in list, or nullptr when index lies outside it.
template <typename T> T* ItemAt(const std::vector<T*>& list, int index)
{
    return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)]
                                                                  : nullptr;
}

// Where item stands in list, or -1 when it is not there. The item's type is
// taken from the list, so a pointer to const or to a derived class fits.
template <typename T>
int IndexOfItem(const std::vector<T*>& list, const typename std::remove_cv<T>::type* item)
{
    const auto found = std::find(list.begin(), list.end(), item);
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

// Deletes every item of list, last first. Each item is still listed while its
// destructor runs, so whatever it announces as it goes carries its index.
template <typename T> void DeleteItems(std::vector<T*>& list)
{
    while (!list.empty())
    {
        delete list.back();
        list.pop_back();
    }
}

// Deletes every item of list, last first, each taken out of the list before
// its destructor runs, so it never finds itself among its siblings.
template <typename T> void DeleteItemsDetached(std::vector<T*>& list)
{
    while (!list.empty())
    {
        T* item = list.back();
        list.pop_back();
        delete item;
    }
}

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
