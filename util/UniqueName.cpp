/*
 * Backs the vector overload of MakeUniqueName with an exact std::find lookup; a null list gives an
 * empty name.
 */
#include "util/UniqueName.h"

#include <algorithm>

std::string MakeUniqueName(const std::vector<std::string>* names, const std::string& wanted,
                           const std::string& prefix)
{
    return MakeUniqueName(names, wanted, prefix,
                          [](const std::vector<std::string>& list, const std::string& name)
                          { return std::find(list.begin(), list.end(), name) != list.end(); });
}
