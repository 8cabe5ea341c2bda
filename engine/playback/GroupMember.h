#pragma once

#include "engine/core/EnginePart.h"

#include <string>

class CFixtureManager;
class CFixtureSub;
class CGroup;

// One entry of a group: a fixture or cell referred to by its name, so that
// it survives the deletion and re-patching of the fixture and follows its
// renaming. While a fixture or cell of that name exists the member is bound
// to it.
class CGroupMember : public CEnginePart
{
public:
    explicit CGroupMember(CGroup* group, CFixtureManager* fixtures = nullptr);
    ~CGroupMember() override;

    void HandleMacro(const CMacro& macro) override;
    CDigest ComputeDigest() override;

    std::string GetLabel() const { return m_label; }
    void SetLabel(const std::string& label);
    // The fixture or cell the member refers to, or none.
    virtual CFixtureSub* GetFixtureSub() const;
    void ClearFixtureSub() { m_fixtureSub = nullptr; }
    // A bound member takes its fixture's current name; an unbound one looks
    // its name up in the patch.
    void Resolve();
    int GetIndex() const;
    CGroup* GetGroup() const { return m_group; }

    using CEnginePart::Notify;
    void Notify(uint32_t code);

private:
    CGroup* m_group;
    CFixtureManager* m_fixtures;
    CFixtureSub* m_fixtureSub = nullptr;
    std::string m_label;
};
