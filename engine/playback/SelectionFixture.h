#pragma once

#include "engine/core/EnginePart.h"

#include <vector>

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

    // Appends the fixture or cell unless it is selected already.
    void Add(CFixtureSub* fixture);
    // The fixture or cell of an entry, none past the last.
    CFixtureSub* GetFixtureSub(unsigned int index) const;
    std::vector<CFixtureSub*> GetFixtureSubs() const;
    bool IsSelected(const CFixtureSub* fixture) const;

private:
    void PublishCount();

    CEngineServices* m_engine = nullptr;
    std::vector<CFixtureSub*> m_entries;
};
