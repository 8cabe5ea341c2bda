#pragma once

#include "proxy/core/Selection.h"

#include <cstdint>
#include <vector>

// The steps of the cue and stack selections through a container (a manager's
// lists, a list's cues or targets, a stack list's stacks, a stack's items).
// Each selects one object alone, so a step onto the object that is already
// the only one selected sends nothing, and an empty or missing container
// changes nothing. The reference is the first selected item in selection
// order, however many are selected.
namespace SelectionStepping
{
// C offers GetCount(), At(position) (null past the end) and IndexOf(object)
// (-1 when it does not hold it).
template <typename T, typename C> void Next(CSelection<T>& selection, const C& container)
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
        position = reference < 0 || reference + 1 >= count ? 0 : reference + 1;
    }
    if (T* object = container.At(position))
    {
        selection.Select(object);
    }
}

template <typename T, typename C> void Previous(CSelection<T>& selection, const C& container)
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
        position = reference < 1 ? count - 1 : reference - 1;
    }
    if (T* object = container.At(position))
    {
        selection.Select(object);
    }
}

// Every object in container order replaces the selection (code 3 unless an
// empty container meets an empty selection).
template <typename T, typename C> void All(CSelection<T>& selection, const C& container)
{
    std::vector<T*> objects;
    const int64_t count = static_cast<int64_t>(container.GetCount());
    for (int64_t position = 0; position < count; ++position)
    {
        objects.push_back(container.At(position));
    }
    selection.SelectList(objects);
}

// A container over an object's accessors.
template <typename T, typename O, uint32_t (O::*Count)() const, T* (O::*Get)(uint32_t) const,
          int (O::*Find)(const T*) const>
struct SContainer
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
} // namespace SelectionStepping
