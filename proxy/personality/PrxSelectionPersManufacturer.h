#pragma once

#include "proxy/core/Selection.h"
#include "util/ApplicationKind.h"

class CPrxPersManager;
class CPrxPersManufacturer;

// The personality dialog's choice of manufacturer, stepped through the
// personality mirror's list. In the application kinds that keep user and
// factory manufacturers apart (10 to 12) a step never wraps and never
// crosses from the one group into the other.
class CPrxSelectionPersManufacturer : public CSelection<CPrxPersManufacturer>
{
public:
    CPrxSelectionPersManufacturer();
    ~CPrxSelectionPersManufacturer() override;

    void SelectNext(CPrxPersManager* manager);
    void SelectPrevious(CPrxPersManager* manager);

    // The running program's kind (GetProgramKind) unless set here.
    void SetApplicationKind(ApplicationKind kind);
    ApplicationKind GetApplicationKind() const;

private:
    void Step(CPrxPersManager* manager, int direction);
    bool KeepsGroupsApart() const;

    bool m_kindSet = false;
    ApplicationKind m_kind = kApplicationUnknown;
};
