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
    // The fixtures and cells of both item lists, first list first.
    virtual std::vector<CFixtureSub*> GetItems() const;
    virtual bool IsSelected(const CFixtureSub* fixture) const;
    virtual void SelectAll();
    virtual void SelectNext();
    virtual void SelectPrevious();
    // The highlight and wiggle buttons, pressed or released.
    virtual void SetHighlightButton(bool pressed);
    virtual void SetWiggleButton(bool pressed);

private:
    CEngineServices* m_engine = nullptr;
};
