#pragma once

#include "proxy/core/PrxNode.h"

#include <cstdint>
#include <string>
#include <vector>

class CPrxFixture;
class CPrxFixtureSub;
class CPrxPersRef;
class CPrxPersSub;

// The mirror of the patch (class 19): one fixture proxy per patched
// fixture, in the engine's order, with the lookups the views need (by
// index, by name, by position in the flat list of fixtures and cells), the
// channel-overlap check of the patch list, and the commands that add,
// remove and reorder fixtures with their undo. Surplus fixtures leave from
// the back.
class CPrxFixtureManager : public CPrxNode
{
public:
    static constexpr uint32_t kChannels = 512;

    explicit CPrxFixtureManager(CProxy* root);
    ~CPrxFixtureManager() override;

    CPrxFixture* GetFixture(uint32_t index) const;
    uint32_t GetCountFixture() const;
    int IndexOf(const CPrxFixtureSub* fixture) const;
    // The first fixture whose label equals the text, ASCII letter case
    // ignored; fixtures only.
    CPrxFixture* FindFixture(const std::string& label) const;
    // The first fixture or cell of that name ("Wash", "Wash - [02]"), ASCII
    // letter case ignored, each fixture before its cells.
    CPrxFixtureSub* FindSubByName(const std::string& name) const;
    // The flat list: every fixture followed by its cells.
    uint32_t GetCountFlatSub() const;
    CPrxFixtureSub* GetSubByFlatIndex(uint32_t index) const;
    int IndexOfFlatSub(const CPrxFixtureSub* sub) const;
    // The cells of all fixtures, fixture after fixture.
    uint32_t GetCountTotalSub() const;
    CPrxFixtureSub* GetSubByTotalIndex(uint32_t index) const;
    int IndexOfTotalSub(const CPrxFixtureSub* cell) const;
    // Whether every channel the fixture occupies is occupied by it alone.
    // Universes are not told apart (the patch list's warning); a start
    // channel below 1 or a footprint past channel 512 is not free.
    bool IsAddressFree(const CPrxFixture* fixture);
    void MarkOccupancyStale() { m_occupancyStale = true; }

    // Appends count fixtures of the personality; the engine caps the patch
    // at 48, so only what fits is sent, and the undo removes exactly that.
    void AddFixtures(const CPrxPersRef& reference, uint32_t count);
    // Removes the whole fixtures of the list (cells are skipped); the undo
    // adds them back at their indexes, lowest first, and restores them.
    void RemoveFixtures(const std::vector<CPrxFixtureSub*>& fixtures);
    void RemoveFixture(CPrxFixture* fixture);
    void RemoveAllFixtures();
    // Moves the fixture by distance places, kept within the patch so that
    // its undo finds it again.
    void MoveFixture(CPrxFixture* fixture, int distance);

    // A personality model, mode or cell that has just become known (its
    // label or its wheels arrived): every fixture and cell whose reference
    // names it binds it, and a fixture whose personality now counts another
    // number of cells builds them anew.
    void BindPersonality(CPrxPersSub* object);

    CDigest ComputeDigest() override;

protected:
    bool OnNotice(uint32_t code, const CMacro& notice) override;

private:
    void RebuildOccupancy();

    bool m_occupancyStale = true;
    CPrxChildList<CPrxFixture>& m_fixtures;
    uint8_t m_channelUse[kChannels] = {};
    int m_createdHook = 0;
};
