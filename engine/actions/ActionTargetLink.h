#pragma once

#include "engine/core/Subject.h"

#include <string>

class CFixtureManager;
class CFixtureSub;

// One fixture or cell of an action's target, held by its name ("label" for
// a fixture, "label - [nn]" for a cell). The link is looked up in the patch
// whenever it is used and never keeps a pointer, so deleting, re-patching or
// re-creating a fixture can never leave it pointing at freed memory, and a
// target survives the fixture being removed and patched again.
class CActionTargetLink : public CSubject
{
public:
    CActionTargetLink() = default;
    explicit CActionTargetLink(const std::string& name) : m_name(name) {}
    CActionTargetLink(const CActionTargetLink& other);
    CActionTargetLink& operator=(const CActionTargetLink& other);

    // The same name without regard to letter case.
    bool Equals(const CActionTargetLink& other) const;

    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name);
    // The fixture or cell of the patch that bears the name, or none.
    CFixtureSub* Resolve(const CFixtureManager* patch) const;

private:
    std::string m_name;
};
