#pragma once

#include "engine/personality/ChannelFunction.h"
#include "proxy/core/PrxCleaner.h"
#include "proxy/core/PrxNode.h"

#include <cstdint>
#include <vector>

class CPrxFixture;
class CPrxFixtureSub;
class CPrxSelectionFixtureItem;

// The mirror of the engine's fixture selection (class 70), which the
// programmer acts on: one entry per selected fixture or cell, in the
// engine's order (the entries selected one by one, then those the selected
// groups bring in). Every change is a command to the engine, none of them
// undoable; the new content comes back as a count, then every entry asks
// for its name again. Surplus entries leave from the back.
class CPrxSelectionFixture : public CPrxNode
{
public:
    explicit CPrxSelectionFixture(CProxy* root);
    ~CPrxSelectionFixture() override;

    uint32_t GetCount() const;
    CPrxSelectionFixtureItem* GetItem(uint32_t index) const;
    // The resolved fixture or cell of entry index; null when out of range or
    // unresolved.
    CPrxFixtureSub* GetFixtureSub(uint32_t index) const;
    // Every entry's fixture or cell in order, null for unresolved entries.
    std::vector<CPrxFixtureSub*> GetFixtureSubs() const;
    bool IsSelected(const CPrxFixtureSub* fixture) const;
    CPrxSelectionFixtureItem* FindItem(const CPrxFixtureSub* fixture) const;
    uint32_t CountWholeFixtures() const;
    CPrxFixture* GetWholeFixture(uint32_t n) const;
    std::vector<CPrxFixture*> GetWholeFixtures() const;
    // Whether any selected fixture or cell takes the unit type (for Colour
    // RGB: has a colour-mix channel of the function).
    bool Supports(uint32_t unitType, ChannelFunction function) const;

    // Commands to the engine.
    void Clear();
    void ClearSubs();
    void SelectAll();
    void SelectAllFixtures();
    void SelectAllSubs();
    void SelectPrevious();
    void SelectNext();
    void SelectPreviousFixture();
    void SelectNextFixture();
    void Set(CPrxFixtureSub* fixture);
    void SetSubs(CPrxFixture* fixture);
    void Toggle(CPrxFixtureSub* fixture);
    void Add(CPrxFixtureSub* fixture);
    void Remove(CPrxFixtureSub* fixture);
    void SelectList(const std::vector<CPrxFixtureSub*>& fixtures);
    void AddList(const std::vector<CPrxFixtureSub*>& fixtures);
    void ToggleList(const std::vector<CPrxFixtureSub*>& fixtures);

    // A fixture or cell proxy is going away: its entry goes at once (the
    // engine's count follows). The cleaner calls it for every one.
    void OnFixtureSubRemoved(CPrxFixtureSub* fixture);
    // Every entry looks its name up again (after a fixture's new label).
    void ResolveAll();

    CDigest ComputeDigest() override;

protected:
    bool OnNotice(uint32_t code, const CMacro& notice) override;

private:
    void SendCommand(TCmdCommand command);
    void SendNamed(TCmdCommand command, const CPrxFixtureSub* fixture);
    void SendList(TCmdCommand command, const std::vector<CPrxFixtureSub*>& fixtures, bool clearFirst);

    CPrxChildList<CPrxSelectionFixtureItem>& m_items;
    CPrxCleanerLink m_releases;
};
