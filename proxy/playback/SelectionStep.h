#pragma once

#include "proxy/core/Selection.h"

#include <cstdint>
#include <functional>

// The step of a selection through a container: the reference is the first
// selected item (in selection order); the next position after it, or the
// first one with nothing selected, wraps to the first past the end; the
// previous one, or the last with nothing selected, wraps to the last before
// the start. An item not in the container counts as nothing. The object at
// the position becomes the selection alone; an empty container changes
// nothing.
template <typename T>
void StepSelection(CSelection<T>& selection, int count, const std::function<int(const T*)>& indexOf,
                   const std::function<T*(int)>& itemAt, int step)
{
    if (count <= 0 || step == 0)
    {
        return;
    }
    const T* reference = selection.GetCount() > 0 ? selection.GetItems().front() : nullptr;
    const int index = reference ? indexOf(reference) : -1;
    int position;
    if (step > 0)
    {
        position = index < 0 ? 0 : index + step;
        if (position >= count)
        {
            position = 0;
        }
    }
    else
    {
        position = index < 0 ? count - 1 : index + step;
        if (position < 0)
        {
            position = count - 1;
        }
    }
    if (T* item = itemAt(position))
    {
        selection.Select(item);
    }
}
