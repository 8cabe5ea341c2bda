#pragma once

#include "proxy/core/Selection.h"

#include <cstdint>
#include <functional>
#include <vector>

// The steps every selection class shares, through the container it steps
// in: a cue list's cues, the manager's groups, one kind of playback. A
// container offers GetCount(), At(position) (null for a negative position
// or one past the end) and IndexOf(object) (-1 for an object it does not
// hold); positions count from 0.
//
// Each step selects one object alone (CSelection::Select), so a step onto
// the object that is already the only one selected sends nothing, and an
// empty or missing container changes nothing. The reference is the first of
// the selected items in selection order, not in container order, however
// many are selected.

// A container given by three functions; a missing count is an empty
// container.
template <typename T> struct SSelectionContainer
{
    std::function<uint32_t()> count;
    std::function<T*(int64_t position)> at;
    std::function<int64_t(const T* object)> indexOf;

    uint32_t GetCount() const { return count ? count() : 0; }
    T* At(int64_t position) const { return at ? at(position) : nullptr; }
    int64_t IndexOf(const T* object) const { return indexOf ? indexOf(object) : -1; }
};

// A container over an owner's accessors (count, get by index, index of);
// a null owner is an empty container.
template <typename T, typename O, uint32_t (O::*Count)() const, T* (O::*Get)(uint32_t) const,
          int (O::*Find)(const T*) const>
struct SSelectionOwner
{
    const O* owner;
    uint32_t GetCount() const { return owner ? (owner->*Count)() : 0; }
    T* At(int64_t position) const
    {
        return owner && position >= 0 && position <= UINT32_MAX
                   ? (owner->*Get)(static_cast<uint32_t>(position))
                   : nullptr;
    }
    int64_t IndexOf(const T* object) const { return owner ? (owner->*Find)(object) : -1; }
};

// Forward by a step (1, or a bank), wrapping to the first object past the
// end. With nothing selected, or a reference the container does not hold,
// the first object.
template <typename T, typename C>
void SelectNextIn(CSelection<T>& selection, const C& container, uint32_t step = 1)
{
    const int64_t count = static_cast<int64_t>(container.GetCount());
    if (count == 0)
    {
        return;
    }
    int64_t position = 0;
    if (selection.GetCount() > 0)
    {
        const int64_t reference = container.IndexOf(selection.GetItems().front());
        position = reference < 0 ? 0 : reference + static_cast<int64_t>(step);
        if (position >= count)
        {
            position = 0;
        }
    }
    if (T* object = container.At(position))
    {
        selection.Select(object);
    }
}

// Backward by a step, to the last object when it falls below the first (the
// last object, not the same column of the last bank). With nothing
// selected, or a reference the container does not hold, the last object.
template <typename T, typename C>
void SelectPreviousIn(CSelection<T>& selection, const C& container, uint32_t step = 1)
{
    const int64_t count = static_cast<int64_t>(container.GetCount());
    if (count == 0)
    {
        return;
    }
    int64_t position = count - 1;
    if (selection.GetCount() > 0)
    {
        const int64_t reference = container.IndexOf(selection.GetItems().front());
        position = reference < 0 ? count - 1 : reference - static_cast<int64_t>(step);
        if (position < 0)
        {
            position = count - 1;
        }
    }
    if (T* object = container.At(position))
    {
        selection.Select(object);
    }
}

// Every object of the container in container order replaces the selection
// (CSelection::SelectList: the first 512, code 3 unless an empty container
// meets an empty selection).
template <typename T, typename C> void SelectAllIn(CSelection<T>& selection, const C& container)
{
    std::vector<T*> objects;
    const int64_t count = static_cast<int64_t>(container.GetCount());
    for (int64_t position = 0; position < count; ++position)
    {
        objects.push_back(container.At(position));
    }
    selection.SelectList(objects);
}
