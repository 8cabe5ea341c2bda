#pragma once

#include "engine/core/EnginePart.h"

class CEngineServices;
class CFixtureSub;

// The engine-side fixture selection.
class CSelectionFixture : public CEnginePart
{
public:
    explicit CSelectionFixture(CEngineServices* engine);
    ~CSelectionFixture() override;
    void HandleMacro(const CMacro& macro) override;
    void Bind();
    void Unbind();
    virtual void Clear();
    // The entry of the object, if any, notifies its label.
    virtual void RefreshFixture(CFixtureSub* fixture);
    virtual void RemoveFixture(CFixtureSub* fixture);
    // Brings the selection in line with the groups' selected state.
    virtual void SyncGroups();
    virtual unsigned int GetCount() const;

private:
    CEngineServices* m_engine = nullptr;
};
