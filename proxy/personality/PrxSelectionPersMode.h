#pragma once

#include "proxy/core/Selection.h"

class CPrxPersMode;

// The personality dialog's choice of mode; it steps nowhere.
class CPrxSelectionPersMode : public CSelection<CPrxPersMode>
{
public:
    CPrxSelectionPersMode();
    ~CPrxSelectionPersMode() override;
};
