#pragma once

#include <string>
#include <vector>

// The label for a new or copied item that no other item of a collection has:
// with a wanted name, the name itself, then "<name> - Copy", then
// "<name> - Copy (2)", "(3)" ...; without one, "<prefix>01", "<prefix>02" ...
// isTaken(name) tells whether a name is in use; managers and proxies pass
// their own case-insensitive label lookup.
template <typename TIsTaken>
std::string MakeUniqueNameWith(const TIsTaken& isTaken, const std::string& wanted, const std::string& prefix)
{
    if (!wanted.empty())
    {
        std::string candidate = wanted;
        for (int n = 1; isTaken(candidate); ++n)
        {
            candidate = n == 1 ? wanted + " - Copy" : wanted + " - Copy (" + std::to_string(n) + ")";
        }
        return candidate;
    }
    for (int n = 1;; ++n)
    {
        const std::string counter = std::to_string(n);
        const std::string candidate = prefix + (n < 10 ? "0" + counter : counter);
        if (!isTaken(candidate))
        {
            return candidate;
        }
    }
}

// The same for a collection reached by pointer: empty when it is null.
// isTaken(collection, name) is the collection's lookup, for example
// [](const CGroupManager& groups, const std::string& label) { return groups.FindByLabel(label) != nullptr; }.
template <typename TCollection, typename TIsTaken>
std::string MakeUniqueName(const TCollection* collection, const std::string& wanted,
                           const std::string& prefix, const TIsTaken& isTaken)
{
    if (collection == nullptr)
    {
        return std::string();
    }
    return MakeUniqueNameWith([&](const std::string& name) { return isTaken(*collection, name); }, wanted,
                              prefix);
}

// A plain list of names, compared exactly (letter case counts).
std::string MakeUniqueName(const std::vector<std::string>* names, const std::string& wanted,
                           const std::string& prefix);
