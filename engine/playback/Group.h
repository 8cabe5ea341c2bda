#pragma once

#include "engine/core/EnginePart.h"

class CEngineServices;
class CGroupMember;

// A named set of fixtures and cells with a level of its own.
class CGroup : public CEnginePart
{
public:
    CGroup(CEngineServices* engine, CEnginePart* manager);
    // Tells the engine on the way out, so no playback keeps the group.
    ~CGroup() override;

    void HandleMacro(const CMacro& macro) override;
    virtual unsigned int GetCountMember() const;
    // The member at the index, or none when out of range.
    virtual CGroupMember* GetMember(int index) const;

private:
    CEngineServices* m_engine = nullptr;
};
