#pragma once

#include "engine/patch/FixtureSub.h"
#include "util/DmxAddress.h"

#include <string>
#include <vector>

class CFixtureManager;
class CPersManager;
class TiXmlElement;

// One patched fixture: a personality placed at a DMX address, with a label,
// pan/tilt options, the virtual-dimmer choice and one cell per cell of its
// mode. Every channel write of the fixture and its cells lands at its
// address in its universe.
class CFixture : public CFixtureSub
{
public:
    CFixture(CEngineServices* engine, CGoboManager* goboManager, const CDmxAddress& address,
             const CPersRef& reference, CFixtureManager* fixtureManager, CPersManager* persManager,
             COptions* options, CIntensityMaster* master);
    // A fixture without personality under any parent part.
    CFixture(CEngineServices* engine, CEnginePart* parent);
    ~CFixture() override;

    void HandleMacro(const CMacro& macro) override;
    CDigest ComputeDigest() override;
    std::string GetName() const override { return m_label; }
    uint32_t GetCellCount() const override;
    int GetIndex() const override;
    bool IsModified() const override { return m_modified; }
    void SetModified(bool modified) override;
    void Advance(float seconds) override;
    void WakeAll() override;
    void OnAwake() override;
    // The fixture or one of its cells has work on the next tick.
    bool IsAwakeWithCells() const;
    void WriteChannel(uint32_t offset, uint8_t level) override;
    void BuildUnits() override;
    void DeleteUnits() override;
    using CFixtureSub::Notify;
    void Notify(uint32_t code) override;
    void PostAttribute(UnitType type) override;
    bool IsVirtualDimmer() const override { return m_virtualDimmer; }
    void PostAttributeValues(UnitType type, const CValue& value, const CValue& secondValue) override;

    virtual unsigned int GetCountSub() const { return static_cast<unsigned int>(m_cells.size()); }
    virtual CFixtureSub* GetSub(int index) const;
    int IndexOfSub(const CFixtureSub* cell) const;

    void SetLabel(const std::string& label, bool silent);
    CDmxAddress GetAddress() const { return m_address; }
    // False, with a log line, for a universe that does not exist or a start
    // channel outside 1..512; the fixture then stays where it was.
    bool SetAddress(const CDmxAddress& address, bool silent);
    uint32_t GetFootprint() const;
    // Writes 0 into the whole footprint; the fixtures that also cover some
    // of it render there again (through the manager).
    void ZeroChannels();
    // Every unit of the fixture and of its cells writes its channels again.
    void RenderAllUnits();
    void SetPersonality(const CPersRef& reference);
    void SetVirtualDimmer(bool on, bool silent);
    void ApplyOptionText(const std::string& text);
    float GetLens() const { return m_lens; }
    void SetLens(float lens);
    void PostPersonality();

    // The personality the fixture was asked to use when the library could
    // not supply it; it is kept so that the show file keeps the fixture.
    void SetWantedPersonality(const std::string& text, bool user);
    // The reference's text, or the wanted text while the reference is not
    // bound to a model.
    std::string GetPersonalityText() const;
    bool IsUserPersonality() const;

    void WriteXml(TiXmlElement* element) const;
    void ReadXml(const TiXmlElement* element);

    // The address text of a show file: "universe:channel" (universe counted
    // from 1; "." also separates) or a bare start channel in universe 0.
    // False when a part is missing or not a number.
    static bool ParseAddressText(const std::string& text, CDmxAddress& address);
    // Whether the personality reference reaches a model of the library.
    bool HasBoundModel() const;

private:
    void HandleCommand(const CMacro& macro);

    std::string m_label;
    bool m_modified = false;
    CPersManager* m_persManager;
    CFixtureManager* m_fixtureManager;
    std::vector<CFixtureSub*> m_cells;
    CDmxAddress m_address;
    float m_lens = 15.0f;
    bool m_virtualDimmer;
    std::string m_wantedText;
    bool m_wantedUser = false;
};
