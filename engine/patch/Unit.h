#pragma once

#include "engine/core/AttributeVocabulary.h"
#include "engine/core/Value.h"
#include "util/Coordinate.h"

class CFixtureSub;

// The base of every attribute unit: the logical value of one family of
// attributes of one fixture sub, rendered to DMX through the channel
// functions of the sub's personality. A unit never writes a universe
// itself; it writes channel offsets through its sub.
class CUnit
{
public:
    explicit CUnit(CFixtureSub* sub) : m_sub(sub) {}
    virtual ~CUnit();
    CUnit(const CUnit&) = delete;
    CUnit& operator=(const CUnit&) = delete;

    CValue GetValue(UnitType type);
    // Runs what changes with time; called once per engine tick by the sub
    // while any of its units needs ticks.
    virtual void Advance(float seconds);
    // Whether another tick could change anything without a new value from
    // outside: an effect moves, a timed command counts down. A unit that
    // starts such a thing wakes its sub (CFixtureSub::WakeUnits). Units that
    // do not say are stepped every tick.
    virtual bool NeedsTicks() const { return true; }
    // Leaves the value as it was for a type the unit does not hold.
    virtual void GetValue(UnitType type, CValue& value);
    // Receives the merged value of a type: store, render, notify.
    virtual void SetValue(UnitType type, const CValue& value);
    virtual bool Supports(UnitType type) const = 0;
    virtual void SetHighlight(bool highlight);
    // Writes every channel of the unit again from its stored values.
    virtual void Output();

    // What the sub asks of particular kinds of unit without knowing them;
    // every other kind keeps these defaults.
    // Forgets the sibling units it links to, before the siblings are deleted.
    virtual void DetachUnits() {}
    // The colour unit's per-tick effect step, which the sub runs in place of
    // its Advance.
    virtual void AdvanceEffects(double seconds) {}
    // The value the unit renders right now (after effects and masters);
    // leaves the value as it was for a type the unit does not render.
    virtual void GetOutputValue(UnitType type, CValue& value) {}
    // False for an intensity unit that has no dimmer channel of its own.
    virtual bool HasDimmerChannel() const { return true; }
    // The position unit's selection flag: the beam swings to the far side.
    virtual void SetPositionHighlight(bool highlight) {}
    // The coordinate that points the beam the same way from the other side;
    // unchanged by every unit but the position unit.
    virtual CCoordinate GetFlipped(const CCoordinate& coordinate) const { return coordinate; }

    CFixtureSub* GetSub() const { return m_sub; }
    // Tells the sub that this unit runs in time from now on.
    void WakeSub();
    bool IsHighlight() const { return m_highlight; }

protected:
    CFixtureSub* m_sub;
    bool m_highlight = false;
};
