#pragma once

#include "engine/core/EnginePart.h"
#include "engine/personality/PersListener.h"
#include "engine/personality/PersRef.h"
#include "util/DmxAddress.h"

#include <cstdint>
#include <string>
#include <vector>

class TiXmlElement;

class CEngineServices;
class CFixture;
class CFixtureSub;
class CGoboManager;
class CIntensityMaster;
class COptions;
class CPersManager;
class CPersManufacturer;
class CUniverseManager;

// The patch: every fixture in list order, each with its cells. It places
// new fixtures at free addresses under unique labels, routes the fixture
// messages, finds fixtures for the rest of the engine, keeps the show
// file's "fixtures" section and advances every fixture once per tick.
class CFixtureManager : public CEnginePart, public CPersListener
{
public:
    static const uint32_t kMaxFixtures = 48;

    explicit CFixtureManager(CEngineServices* engine);
    ~CFixtureManager() override;
    void HandleMacro(const CMacro& macro) override;
    CDigest ComputeDigest() override;
    void Bind();
    void Unbind();

    // Lookups.
    virtual CFixture* GetFixture(int index) const;
    uint32_t GetCountFixture() const { return static_cast<uint32_t>(m_fixtures.size()); }
    int IndexOf(const CFixtureSub* fixture) const;
    CFixtureSub* GetSubByFlatIndex(uint32_t n) const;
    uint32_t GetCountFlatSub() const;
    int FlatIndexOf(const CFixtureSub* sub) const;
    CFixture* FindFixtureByLabel(const std::string& label) const;
    CFixtureSub* FindSubByName(const std::string& name) const;
    CFixture* GetFixtureInUniverse(uint32_t universe, uint32_t n) const;
    uint32_t CountFixturesInUniverse(uint32_t universe) const;
    bool HasUniverse(uint32_t universe) const;

    // Rendering. A fixture in which nothing changed and nothing runs in time
    // is skipped; with every tick whole, each does all its work again (tests
    // compare the two).
    void Advance(float seconds);
    void SetEveryTickWhole(bool whole) { m_everyTickWhole = whole; }
    // A fixture or cell has work on the next tick.
    void OnFixtureAwake() { m_someAwake = true; }
    // A rule every merge follows changed (the colour mixing): the next tick
    // merges every fixture's attributes again, each merge applied where its
    // result is now another.
    void RemergeAll();
    // How many times a tick has stepped a fixture, all ticks together: a
    // tick in which nothing changed adds nothing.
    uint64_t GetFixturesAdvanced() const { return m_fixturesAdvanced; }
    void WriteChannel(const CDmxAddress& address, uint32_t offset, uint8_t level);
    void RebuildOccupancy(int universe);
    // Writes 0 into every channel of the footprint, then renders again the
    // other fixtures that cover any of those channels.
    void ZeroFootprint(const CFixture* fixture, const CDmxAddress& address, uint32_t footprint);

    // Patch changes.
    bool FindFreeAddress(CDmxAddress& address, const CPersRef& reference) const;
    CFixture* AddFixture(const CPersRef& reference, const std::string& optionText, int position, bool silent);
    void DeleteFixture(CFixture* fixture);
    void DeleteFixtureByLabel(const std::string& label);
    void MoveFixture(CFixture* fixture, int places);
    virtual void Clear();
    // Fixtures follow the library: before a model or manufacturer goes they
    // drop their references and keep their personality text; when it comes
    // back (or finishes loading) they bind again.
    void ReleasePersonality(const CPersManufacturer* manufacturer, const CPersModel* model) override;
    void RefreshPersonality(const CPersManufacturer* manufacturer) override;

    // The manager's section of the show file.
    void WriteXml(TiXmlElement* section);
    void ReadXml(const TiXmlElement* section);
    bool IsModified() const;
    void SetModified(bool modified);

    using CEnginePart::Notify;
    void Notify(uint32_t code);

    static std::string LowerCase(const std::string& text);

private:
    void HandleCommand(const CMacro& macro);
    CFixture* CreateFixture(const CPersRef& reference, const CDmxAddress& address,
                            const std::string& optionText, int position, bool silent);
    void DestroyFixture(CFixture* fixture);

    std::vector<CFixture*> m_fixtures;
    CEngineServices* m_engine;
    CPersManager* m_persManager = nullptr;
    CGoboManager* m_goboManager = nullptr;
    CUniverseManager* m_universeManager = nullptr;
    CIntensityMaster* m_master = nullptr;
    bool m_modified = false;
    COptions* m_options = nullptr;
    bool m_everyTickWhole = false;
    // Some fixture has work: without it a tick touches no fixture at all.
    bool m_someAwake = true;
    uint64_t m_fixturesAdvanced = 0;
};
