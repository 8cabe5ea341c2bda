#pragma once

#include "engine/core/AttributeVocabulary.h"
#include "engine/patch/UnitFactory.h"

#include <vector>

class CFixtureSub;
class CPersRef;
class CPersWheel;

// Builds the attribute units of a fixture sub from its personality: which
// unit kinds it gets from which wheels, one merge per unit type the units
// serve, and the links between units that may share a DMX channel.
class CUnitBuilder
{
public:
    explicit CUnitBuilder(CFixtureSub& sub);

    void Build();
    void BuildCustom();

    // The wheels of a class in the one numbering every lookup uses: a
    // cell's own wheels, or the model's followed by the mode's.
    static std::vector<CPersWheel*> GetWheels(const CPersRef& reference, UnitClass unitClass);

private:
    template <class TUnit> TUnit* Unit(int slot) const;
    void BuildUnits();
    void BuildMergesAndLinks();

    CFixtureSub& m_sub;
};

// The unit factory the engine hands the patch: a CUnitBuilder per sub.
const CUnitFactory& GetUnitBuilderFactory();
