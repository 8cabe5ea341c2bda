#pragma once

#include "engine/EnginePart.h"

class CEngine;
class CFixtureSub;

// The engine-side fixture selection.
class CSelectionFixture : public CEnginePart
{
public:
    explicit CSelectionFixture(CEngine* engine);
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
    CEngine* m_engine = nullptr;
};
