#pragma once

#include "engine/AttributeVocabulary.h"
#include "engine/Value.h"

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
    // Runs what changes with time; called once per engine tick by the sub.
    virtual void Advance(float seconds);
    // Leaves the value as it was for a type the unit does not hold.
    virtual void GetValue(UnitType type, CValue& value);
    // Receives the merged value of a type: store, render, notify.
    virtual void SetValue(UnitType type, const CValue& value);
    virtual bool Supports(UnitType type) const = 0;
    virtual void SetHighlight(bool highlight);
    // Writes every channel of the unit again from its stored values.
    virtual void Output();

    CFixtureSub* GetSub() const { return m_sub; }
    bool IsHighlight() const { return m_highlight; }

protected:
    CFixtureSub* m_sub;
    bool m_highlight = false;
};
