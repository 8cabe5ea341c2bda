#pragma once

#include "proxy/core/Selection.h"

class CPrxPersManufacturer;
class CPrxPersModel;

// The personality dialog's choice of model, stepped through a
// manufacturer's models.
class CPrxSelectionPersModel : public CSelection<CPrxPersModel>
{
public:
    CPrxSelectionPersModel();
    ~CPrxSelectionPersModel() override;

    void SelectNext(CPrxPersManufacturer* manufacturer);
    void SelectPrevious(CPrxPersManufacturer* manufacturer);
};
