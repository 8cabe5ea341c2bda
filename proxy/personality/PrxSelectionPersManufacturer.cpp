/*
 * Steps a manufacturer selection one place forward or back through the personality manager's
 * manufacturer list. In most application kinds it wraps the manager's count, lookup by position
 * and index lookup in a selection container, and hands that to the shared SelectNextIn and
 * SelectPreviousIn steps. In kinds kFirstSeparateKind to kLastSeparateKind it steps by hand
 * instead: it starts from the first selected item, does nothing past either end, and selects the
 * neighbour only when that neighbour's IsUser flag matches. The kind is the one given to
 * SetApplicationKind, or else GetProgramKind, which is read again on every query.
 */
#include "proxy/personality/PrxSelectionPersManufacturer.h"

#include "proxy/core/SelectionSteps.h"
#include "proxy/personality/PrxPersManager.h"
#include "proxy/personality/PrxPersManufacturer.h"

namespace
{
// Grelton, Hollin and Fauncey.
const ApplicationKind kFirstSeparateKind = 10;
const ApplicationKind kLastSeparateKind = 12;

// The lambdas capture the manager pointer, so the container must not outlive the manager it was
// built from.
SSelectionContainer<CPrxPersManufacturer> Manufacturers(CPrxPersManager* manager)
{
    return SSelectionContainer<CPrxPersManufacturer>{
        [manager]() { return manager->GetCountManufacturer(); },
        [manager](int64_t position) -> CPrxPersManufacturer*
        {
            // A position outside the uint32_t range, such as -1, gives null rather than wrapping
            // in the cast to 4294967295.
            return position >= 0 && position <= UINT32_MAX
                       ? manager->GetManufacturer(static_cast<uint32_t>(position))
                       : nullptr;
        },
        [manager](const CPrxPersManufacturer* manufacturer) -> int64_t
        { return manager->IndexOfManufacturer(manufacturer); }};
}
} // namespace

CPrxSelectionPersManufacturer::CPrxSelectionPersManufacturer() = default;

CPrxSelectionPersManufacturer::~CPrxSelectionPersManufacturer() = default;

void CPrxSelectionPersManufacturer::SetApplicationKind(ApplicationKind kind)
{
    m_kind = kind;
    m_kindSet = true;
}

ApplicationKind CPrxSelectionPersManufacturer::GetApplicationKind() const
{
    // Until SetApplicationKind is called, each call reads the program kind afresh, so a change in
    // it shows through.
    return m_kindSet ? m_kind : GetProgramKind();
}

bool CPrxSelectionPersManufacturer::KeepsGroupsApart() const
{
    const ApplicationKind kind = GetApplicationKind();
    // Inclusive on both ends: 10, 11 and 12 give true, while 9 and 13 give false.
    return kind >= kFirstSeparateKind && kind <= kLastSeparateKind;
}

void CPrxSelectionPersManufacturer::SelectNext(CPrxPersManager* manager)
{
    Step(manager, 1);
}

void CPrxSelectionPersManufacturer::SelectPrevious(CPrxPersManager* manager)
{
    Step(manager, -1);
}

void CPrxSelectionPersManufacturer::Step(CPrxPersManager* manager, int direction)
{
    if (!manager)
    {
        return;
    }
    if (!KeepsGroupsApart())
    {
        if (direction > 0)
        {
            SelectNextIn(*this, Manufacturers(manager));
        }
        else
        {
            SelectPreviousIn(*this, Manufacturers(manager));
        }
        return;
    }
    // With nothing selected there is no item to step from, so nothing changes.
    if (GetCount() == 0)
    {
        return;
    }
    const CPrxPersManufacturer* reference = GetItems().front();
    // The index is widened before the direction is added, so a step back from index 0 gives -1 and
    // the bounds test below stops it.
    const int64_t position = static_cast<int64_t>(manager->IndexOfManufacturer(reference)) + direction;
    if (position < 0 || position >= static_cast<int64_t>(manager->GetCountManufacturer()))
    {
        return;
    }
    CPrxPersManufacturer* candidate = manager->GetManufacturer(static_cast<uint32_t>(position));
    // A step that would cross from a user manufacturer to a factory one, or the other way, leaves
    // the selection as it was.
    if (candidate && candidate->IsUser() == reference->IsUser())
    {
        Select(candidate);
    }
}
