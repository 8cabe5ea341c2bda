#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

// Children given for a removal, in their container's order: nulls, children
// of another container and repeats are left out. Removals go from the last of
// them down, so each index still names its child when its removal runs, and
// their undo re-creates them from the first up, so each lands where it was.
template <typename T>
std::vector<T*> SortByIndex(const std::vector<T*>& given, const std::function<int(const T*)>& indexOf)
{
    std::vector<std::pair<int, T*>> found;
    for (T* child : given)
    {
        const int index = child ? indexOf(child) : -1;
        if (index < 0)
        {
            continue;
        }
        const bool repeated =
            std::any_of(found.begin(), found.end(),
                        [child](const std::pair<int, T*>& entry) { return entry.second == child; });
        if (!repeated)
        {
            found.emplace_back(index, child);
        }
    }
    std::sort(found.begin(), found.end(),
              [](const std::pair<int, T*>& a, const std::pair<int, T*>& b) { return a.first < b.first; });
    std::vector<T*> sorted;
    for (const auto& entry : found)
    {
        sorted.push_back(entry.second);
    }
    return sorted;
}

// A move of the child at the index by the offset, held to the ends of a list
// of count children: the engine stops a move at either end, and the undo
// moves back by the same number of places it was asked for.
inline int ClampMoveOffset(int index, int offset, uint32_t count)
{
    if (count == 0 || index < 0)
    {
        return 0;
    }
    const int64_t target = std::max<int64_t>(
        0, std::min<int64_t>(static_cast<int64_t>(count) - 1, static_cast<int64_t>(index) + offset));
    return static_cast<int>(target - index);
}
