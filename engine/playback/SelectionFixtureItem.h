#pragma once

#include "engine/core/EnginePart.h"

#include <string>

class CFixtureSub;
class CSelectionFixture;

// One entry of the engine's fixture selection: a fixture or a cell.
class CSelectionFixtureItem : public CEnginePart
{
public:
    CSelectionFixtureItem(CSelectionFixture* selection, CFixtureSub* sub);

    void HandleMacro(const CMacro& macro) override;
    CDigest ComputeDigest() override;

    CFixtureSub* GetFixtureSub() const { return m_sub; }
    // Binds the entry and publishes its name under its index.
    void SetFixtureSub(CFixtureSub* sub);
    // The name of its fixture or cell; empty without one.
    std::string GetLabel() const;
    int GetIndex() const;

    using CEnginePart::Notify;
    void Notify(uint32_t code);

private:
    CSelectionFixture* m_selection;
    CFixtureSub* m_sub;
};
