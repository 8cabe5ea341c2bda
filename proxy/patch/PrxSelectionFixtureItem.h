#pragma once

#include "proxy/core/PrxNode.h"

#include <string>

class CPrxFixtureSub;
class CPrxSelectionFixture;

// One entry of the engine's fixture selection (class 71): the name the
// engine reports for it, resolved to the interface's fixture or cell.
class CPrxSelectionFixtureItem : public CPrxNode
{
public:
    explicit CPrxSelectionFixtureItem(CPrxSelectionFixture* selection);

    // Null while the name resolves to nothing the mirror holds.
    CPrxFixtureSub* GetFixtureSub() const { return m_fixture; }
    const std::string& GetName() const { return m_name; }
    // Looks the name up again; a change notifies 0 on the item, then on the
    // selection.
    void Resolve();
    // The fixture or cell is going away: the entry no longer resolves.
    void Unresolve();

    CDigest ComputeDigest() override;

protected:
    bool OnNotice(uint32_t code, const CMacro& notice) override;
    void TakeAnswer(const CMacro& answer) override;

private:
    void SetFixtureSub(CPrxFixtureSub* fixture);

    CPrxSelectionFixture* m_selection;
    CPrxFixtureSub* m_fixture = nullptr;
    std::string m_name;
};
