#pragma once

#include "engine/FixtureSub.h"

class CEngine;

// A patched fixture: a cell that owns the other cells of its mode.
class CFixture : public CFixtureSub
{
public:
    CFixture(CEngine* engine, CEnginePart* manager);

    virtual unsigned int GetCountSub() const;
    // The cell at the index, or none when out of range.
    virtual CFixtureSub* GetSub(int index) const;
};
