#pragma once

#include <string>
#include <vector>

class CFixtureSub;

// The fixture groups as the global cue lists read them: the group manager
// answers, so the cue lists do not depend on the layer of the groups.
class CGroupDirectory
{
public:
    virtual ~CGroupDirectory() = default;
    // The fixtures and cells of the group of that label (compared without
    // regard to case), in member order, members that name nothing left out.
    // False, with the members empty, when no group has the label.
    virtual bool FindGroupMembers(const std::string& label, std::vector<CFixtureSub*>& members) const = 0;
};
