#pragma once

#include "engine/patch/FixtureSub.h"
#include "engine/patch/Unit.h"
#include "engine/personality/PersModel.h"
#include "engine/personality/PersSlot.h"
#include "engine/personality/PersWheel.h"
#include "engine/playback/GroupManager.h"
#include "support/PersTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

// A fixture sub standing alone: every byte a unit writes lands in its own
// 512 channels, and every notification and posted attribute is recorded.
class CRecordingSub : public CFixtureSub
{
public:
    CRecordingSub() : CFixtureSub(nullptr, nullptr) { dmx.fill(0); }
    // A sub of a personality, to be built like a patched one.
    CRecordingSub(const CPersRef& reference, CIntensityMaster* master)
        : CFixtureSub(nullptr, nullptr, nullptr, reference, nullptr, master)
    {
        dmx.fill(0);
    }

    void WriteChannel(uint32_t offset, uint8_t level) override
    {
        ASSERT_LT(offset, 512u);
        dmx[offset] = level;
        writes.push_back(offset);
    }
    void Notify(uint32_t code) override { codes.push_back(code); }
    void PostAttribute(UnitType type) override { attributes.push_back(type); }
    void PostAttributeValues(UnitType type, const CValue& value, const CValue& output) override
    {
        posted.push_back(type);
        postedValues.push_back(value);
        postedOutputs.push_back(output);
    }
    void ClearRecord()
    {
        writes.clear();
        codes.clear();
        attributes.clear();
        posted.clear();
        postedValues.clear();
        postedOutputs.clear();
    }
    uint8_t At(uint32_t offset) const { return dmx[offset]; }
    void Fill(uint8_t level) { dmx.fill(level); }

    std::array<uint8_t, 512> dmx;
    std::vector<uint32_t> writes;
    std::vector<uint32_t> codes;
    std::vector<UnitType> attributes;
    std::vector<UnitType> posted;
    std::vector<CValue> postedValues;
    std::vector<CValue> postedOutputs;
};

// A unit of no particular kind: it serves the types it is told, records
// every value its sub hands it and answers with the last one, as a real
// unit would. A sub must reach it through the unit base alone, whatever
// slot it sits in.
class CRecordingUnit : public CUnit
{
public:
    CRecordingUnit(CFixtureSub* sub, std::vector<UnitType> types) : CUnit(sub), m_types(std::move(types)) {}

    bool Supports(UnitType type) const override
    {
        for (UnitType served : m_types)
        {
            if (served == type)
            {
                return true;
            }
        }
        return false;
    }
    void SetValue(UnitType type, const CValue& value) override { received.push_back({type, value}); }
    using CUnit::GetValue;
    void GetValue(UnitType type, CValue& value) override
    {
        for (auto it = received.rbegin(); it != received.rend(); ++it)
        {
            if (it->type == type)
            {
                value = it->value;
                return;
            }
        }
    }
    void GetOutputValue(UnitType type, CValue& value) override { GetValue(type, value); }
    bool HasDimmerChannel() const override { return Supports(utDimmer); }

    struct Received
    {
        UnitType type;
        CValue value;
    };
    std::vector<Received> received;

private:
    std::vector<UnitType> m_types;
};

// A small personality made for one test: wheels with ranges and slots on
// chosen channels.
class CTestPersonality
{
public:
    CTestPersonality() : model(&libraries.colours, &libraries.gobos) {}

    CPersWheel* Wheel(UnitClass unitClass) { return model.AddWheel(unitClass, -1, true); }
    static CDmxFunction Range(ChannelFunction function, uint32_t offset, uint8_t from, uint8_t to)
    {
        CDmxFunction range;
        range.Set(function, offset, from, to);
        return range;
    }
    static void Add(CPersWheel* wheel, ChannelFunction function, uint32_t offset, uint8_t from, uint8_t to)
    {
        wheel->AddRange(Range(function, offset, from, to), true);
    }
    // A slot selected by the On range from..to on a channel.
    static CPersSlot* Slot(CPersWheel* wheel, uint32_t offset, uint8_t from, uint8_t to)
    {
        CPersSlot* slot = wheel->AddSlot(true, -1, false);
        slot->AddRange(Range(cfOn, offset, from, to), -1, true);
        return slot;
    }
    static CPersSlot* ColourSlot(CPersWheel* wheel, uint32_t offset, uint8_t from, uint8_t to,
                                 const CRgba& colour)
    {
        CPersSlot* slot = Slot(wheel, offset, from, to);
        slot->AddColour(colour, "", -1, true);
        return slot;
    }

    CPersLibraries libraries;
    CPersModel model;
};

// Engine time is stepped in ticks of 0.025 s.
const float kTick = 0.025f;
