#pragma once

#include <vector>

class CFixtureSub;

// The engine's fixture selection as the cue-list generators read it; the
// selection answers, so the cue lists do not depend on its layer.
class CFixtureSelectionView
{
public:
    virtual ~CFixtureSelectionView() = default;
    // Every entry, fixture or cell, in the selection's order.
    virtual std::vector<CFixtureSub*> GetItems() const = 0;
};
