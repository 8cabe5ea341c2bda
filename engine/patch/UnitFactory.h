#pragma once

class CFixtureSub;

// Builds the attribute units of a fixture sub from its personality. The
// concrete units live in the layer above the patch; the engine hands the
// patch the builder through its services.
class CUnitFactory
{
public:
    virtual ~CUnitFactory() = default;
    // Fills the unit slots, links the units and creates the merge queues.
    virtual void BuildUnits(CFixtureSub& sub) const = 0;
    // Adds the units of the custom wheels only.
    virtual void BuildCustomUnits(CFixtureSub& sub) const = 0;
};
