#pragma once

#include "engine/core/EnginePart.h"

class CFixtureSub;
class CGroup;

// One entry of a group, referring to a fixture or a cell.
class CGroupMember : public CEnginePart
{
public:
    explicit CGroupMember(CGroup* group);

    void HandleMacro(const CMacro& macro) override;
    // The fixture or cell the member refers to, or none.
    virtual CFixtureSub* GetFixtureSub() const;
};
