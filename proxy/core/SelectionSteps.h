#pragma once

#include "proxy/core/Selection.h"

#include <cstdint>
#include <functional>
#include <vector>

// The container a selection steps through: a cue list's cues, the manager's
// groups, one kind of playback. Positions count from 0; At answers null for
// a negative position or one past the end, IndexOf -1 for an object the
// container does not hold.
template <typename T> struct SSelectionContainer
{
    std::function<uint32_t()> count;
    std::function<T*(int64_t position)> at;
    std::function<int64_t(const T* object)> indexOf;
};

// The steps every selection class shares. Each selects one object alone
// (CSelection::Select), so a step onto the object that is already the only
// one selected sends nothing, and an empty container changes nothing. The
// reference is the first of the selected items in selection order, not in
// container order, however many are selected.

// Forward by a step (1, or a bank), wrapping to the first object past the
// end. With nothing selected, or a reference the container does not hold,
// the first object.
template <typename T>
void SelectNextIn(CSelection<T>& selection, const SSelectionContainer<T>& container, uint32_t step = 1)
{
    const int64_t count = container.count ? static_cast<int64_t>(container.count()) : 0;
    if (count == 0)
    {
        return;
    }
    int64_t position = 0;
    if (selection.GetCount() > 0)
    {
        const int64_t reference = container.indexOf(selection.GetItems().front());
        position = reference < 0 ? 0 : reference + static_cast<int64_t>(step);
        if (position >= count)
        {
            position = 0;
        }
    }
    if (T* object = container.at(position))
    {
        selection.Select(object);
    }
}

// Backward by a step, to the last object when it falls below the first (the
// last object, not the same column of the last bank). With nothing
// selected, or a reference the container does not hold, the last object.
template <typename T>
void SelectPreviousIn(CSelection<T>& selection, const SSelectionContainer<T>& container, uint32_t step = 1)
{
    const int64_t count = container.count ? static_cast<int64_t>(container.count()) : 0;
    if (count == 0)
    {
        return;
    }
    int64_t position = count - 1;
    if (selection.GetCount() > 0)
    {
        const int64_t reference = container.indexOf(selection.GetItems().front());
        position = reference < 0 ? count - 1 : reference - static_cast<int64_t>(step);
        if (position < 0)
        {
            position = count - 1;
        }
    }
    if (T* object = container.at(position))
    {
        selection.Select(object);
    }
}

// Every object of the container in container order replaces the selection
// (CSelection::SelectList: the first 512, code 3 unless an empty container
// meets an empty selection).
template <typename T> void SelectAllIn(CSelection<T>& selection, const SSelectionContainer<T>& container)
{
    std::vector<T*> objects;
    if (container.count)
    {
        for (int64_t position = 0; position < static_cast<int64_t>(container.count()); ++position)
        {
            objects.push_back(container.at(position));
        }
    }
    selection.SelectList(objects);
}
