/*
 * Keeps the interface's selections and bindings consistent with the proxy tree. The area observes
 * the personality, fixture, group, cue list and stack list managers and several of their
 * selections, and keeps fifteen sets of observed members that are rebuilt from those managers.
 * Update hands each notification to per-area handlers, which claim a subject when it is their
 * manager, their selection or a member of their sets. List changes clear the selections below the
 * changed level and re-observe the lower sets, while label changes rebind playback targets or
 * fixture personalities. A release nulls the matching pointer and drops the member from its set
 * and selection.
 */
#include "ui/main/AreaCleaner.h"

#include "engine/core/Macro.h"
#include "engine/core/NotifyCode.h"
#include "proxy/ProxyTavrik.h"
#include "proxy/cues/CueObservedSets.h"
#include "proxy/cues/PrxCue.h"
#include "proxy/cues/PrxCueList.h"
#include "proxy/cues/PrxCueListManager.h"
#include "proxy/cues/PrxCueTarget.h"
#include "proxy/cues/PrxSelectionCue.h"
#include "proxy/cues/PrxSelectionCueList.h"
#include "proxy/cues/PrxSelectionCueTarget.h"
#include "proxy/cues/PrxSelectionStack.h"
#include "proxy/cues/PrxSelectionStackItem.h"
#include "proxy/cues/PrxSelectionStackList.h"
#include "proxy/cues/PrxStack.h"
#include "proxy/cues/PrxStackItem.h"
#include "proxy/cues/PrxStackList.h"
#include "proxy/cues/PrxStackListManager.h"
#include "proxy/patch/PatchObservedSets.h"
#include "proxy/patch/PrxFixture.h"
#include "proxy/patch/PrxFixtureManager.h"
#include "proxy/patch/PrxFixtureSub.h"
#include "proxy/patch/PrxProgrammer.h"
#include "proxy/patch/PrxSelectionFixture.h"
#include "proxy/personality/PersonalityObservedSets.h"
#include "proxy/personality/PrxPersManager.h"
#include "proxy/personality/PrxPersManufacturer.h"
#include "proxy/personality/PrxPersMode.h"
#include "proxy/personality/PrxPersModel.h"
#include "proxy/personality/PrxPersRef.h"
#include "proxy/personality/PrxPersSub.h"
#include "proxy/personality/PrxPersWheel.h"
#include "proxy/personality/PrxSelectionPersManufacturer.h"
#include "proxy/personality/PrxSelectionPersMode.h"
#include "proxy/personality/PrxSelectionPersModel.h"
#include "proxy/playback/PlaybackObservedSets.h"
#include "proxy/playback/PrxGroup.h"
#include "proxy/playback/PrxGroupManager.h"
#include "proxy/playback/PrxGroupMember.h"
#include "proxy/playback/PrxPlaybackManager.h"
#include "proxy/playback/PrxSelectionGroup.h"
#include "proxy/playback/PrxSelectionGroupMember.h"

namespace
{
// NOTIFY_UNKNOWN counts as a list change, so a subject that does not say what changed gets the
// same full re-observe or selection clear that a list change gets.
bool IsList(int code)
{
    return code == NOTIFY_UNKNOWN || code == NOTIFY_LIST;
}

// Managers and selections the root lacks are skipped rather than observed through null.
template <class T> void ObserveIfThere(CObserver* observer, T* subject)
{
    if (subject)
    {
        observer->Observe(subject);
    }
}

// A selection whose subject was released, or that the root lacked, is null and left alone; the
// same holds for RemoveFromSelection.
template <class TSelection> void ClearSelection(TSelection* selection)
{
    if (selection)
    {
        selection->Clear(false);
    }
}

template <class TSelection, class T> void RemoveFromSelection(TSelection* selection, T* item)
{
    if (selection)
    {
        selection->Remove(item, false);
    }
}
} // namespace

// No maximum: a show may hold 256 cue lists of 256 cues, and a member the
// cleaner does not observe would stay in its selection after its end.
CAreaCleaner::CAreaCleaner(CArea* parent, CProxyTavrik* root)
    : CArea(parent), m_root(root), m_manufacturers(0), m_models(0), m_modes(0), m_persSubs(0), m_wheels(0),
      m_fixtures(0), m_cells(0), m_groups(0), m_groupMembers(0), m_cueLists(0), m_cues(0), m_cueTargets(0),
      m_stackLists(0), m_stacks(0), m_stackItems(0)
{
    SetName("CAreaCleaner");
    // Without a root nothing is observed and no set is filled.
    if (!root)
    {
        return;
    }
    m_persManager = root->GetPersManager();
    m_selectionManufacturer = root->GetSelectionPersManufacturer();
    m_selectionModel = root->GetSelectionPersModel();
    m_selectionMode = root->GetSelectionPersMode();
    // The mode selection is fetched so it can be cleared, but unlike the manufacturer and model
    // selections it is not observed here.
    ObserveIfThere(this, m_persManager);
    ObserveIfThere(this, m_selectionManufacturer);
    ObserveIfThere(this, m_selectionModel);

    m_fixtureManager = root->GetFixtureManager();
    // The fixture selection is not observed either; fixture notifications clear it and make it
    // resolve its entries.
    m_selectionFixture = root->GetSelectionFixture();
    ObserveIfThere(this, m_fixtureManager);

    m_groupManager = root->GetGroupManager();
    m_selectionGroup = root->GetSelectionGroup();
    // The group member selection is only cleared or trimmed, never observed.
    m_selectionGroupMember = root->GetSelectionGroupMember();
    ObserveIfThere(this, m_groupManager);
    ObserveIfThere(this, m_selectionGroup);

    m_cueListManager = root->GetCueListManager();
    m_selectionCueList = root->GetSelectionCueList();
    m_selectionCue = root->GetSelectionCue();
    m_selectionCueTarget = root->GetSelectionCueTarget();
    ObserveIfThere(this, m_cueListManager);
    ObserveIfThere(this, m_selectionCueList);
    ObserveIfThere(this, m_selectionCue);
    ObserveIfThere(this, m_selectionCueTarget);

    m_stackListManager = root->GetStackListManager();
    m_selectionStackList = root->GetSelectionStackList();
    m_selectionStack = root->GetSelectionStack();
    m_selectionStackItem = root->GetSelectionStackItem();
    ObserveIfThere(this, m_stackListManager);
    ObserveIfThere(this, m_selectionStackList);
    ObserveIfThere(this, m_selectionStack);
    ObserveIfThere(this, m_selectionStackItem);

    m_playbackManager = root->GetPlaybackManager();
    // The playback manager and the programmer are only called from here, not observed.
    m_programmer = root->GetProgrammer();

    // The refreshes run after every manager has been fetched, because the group and cue list
    // refreshes bind playbacks through m_playbackManager. The stack list sets are not filled here;
    // they fill when the stack list manager reports a list change.
    RefreshPersonalities();
    RefreshFixtures();
    RefreshGroups();
    RefreshCueLists();
}

CAreaCleaner::~CAreaCleaner()
{
    // Each of the fifteen sets is cleared with this area passed as the observer, the same way
    // every Observe* and Remove call in this class passes it.
    m_manufacturers.Clear(this);
    m_models.Clear(this);
    m_modes.Clear(this);
    m_persSubs.Clear(this);
    m_wheels.Clear(this);
    m_fixtures.Clear(this);
    m_cells.Clear(this);
    m_groups.Clear(this);
    m_groupMembers.Clear(this);
    m_cueLists.Clear(this);
    m_cues.Clear(this);
    m_cueTargets.Clear(this);
    m_stackLists.Clear(this);
    m_stacks.Clear(this);
    m_stackItems.Clear(this);
}

// Re-observes the four personality sets below the manufacturers, each rebuilt from the personality
// manager. Both a full refresh and a manufacturer's list change use this.
void CAreaCleaner::ObservePersonalityLists()
{
    ObserveAllModels(this, &m_models, m_persManager);
    ObserveAllModes(this, &m_modes, m_persManager);
    ObservePersSubs(this, &m_persSubs, m_persManager);
    ObservePersWheels(this, &m_wheels, m_persManager);
}

void CAreaCleaner::RefreshPersonalities()
{
    // The selections are emptied before the sets are rebuilt, so none of them keeps a
    // manufacturer, model or mode that the rebuilt sets might no longer hold.
    ClearSelection(m_selectionManufacturer);
    ClearSelection(m_selectionModel);
    ClearSelection(m_selectionMode);
    ObserveManufacturers(this, &m_manufacturers, m_persManager);
    ObservePersonalityLists();
}

void CAreaCleaner::RefreshFixtures()
{
    // Here Clear takes no argument, unlike the other selections.
    if (m_selectionFixture)
    {
        m_selectionFixture->Clear();
    }
    // Both sets hold CPrxFixtureSub. UpdateFixtures tells them apart by which set contains the
    // subject.
    ObserveFixtures(this, &m_fixtures, m_fixtureManager);
    ObserveAllSubs(this, &m_cells, m_fixtureManager);
}

void CAreaCleaner::RefreshGroups()
{
    ClearSelection(m_selectionGroup);
    ObserveGroups(this, &m_groups, m_groupManager);
    ObserveAllGroupMembers(this, &m_groupMembers, m_groupManager);
    // Playbacks are rebound after each group, cue list or stack list rebuild, and after label
    // changes of those members.
    BindPlaybacks();
}

void CAreaCleaner::RefreshCueLists()
{
    // Unlike groups and stack lists, no selection is cleared on a cue list manager refresh. The
    // cue and target selections are cleared only when the cue list selection reports a list
    // change.
    ObserveCueLists(this, &m_cueLists, m_cueListManager);
    ObserveAllCues(this, &m_cues, m_cueListManager);
    ObserveAllCueTargets(this, &m_cueTargets, m_cueListManager);
    BindPlaybacks();
}

void CAreaCleaner::RefreshStackLists()
{
    ClearSelection(m_selectionStackList);
    ObserveStackLists(this, &m_stackLists, m_stackListManager);
    ObserveAllStacks(this, &m_stacks, m_stackListManager);
    ObserveAllStackItems(this, &m_stackItems, m_stackListManager);
    BindPlaybacks();
}

void CAreaCleaner::BindPlaybacks()
{
    // m_playbackManager is never nulled on release because it is not observed here; it is null
    // only when the root had none.
    if (m_playbackManager)
    {
        m_playbackManager->BindTargets();
    }
}

void CAreaCleaner::Update(CSubject* subject, int code)
{
    // A release goes to both handlers. The first drops a pointer to a released manager or
    // selection, and the second removes a released member from its sets and selection.
    if (code == NOTIFY_RELEASE)
    {
        OnManagerReleased(subject);
        OnReleased(subject);
        return;
    }
    // The handlers are tried in turn and the first to claim the subject ends the search.
    // Personalities come last because their result is not needed. Example: a CPrxGroup in m_groups
    // sending NOTIFY_LABEL is passed over by UpdateFixtures, then claimed by UpdateGroups, which
    // only rebinds playbacks.
    if (UpdateFixtures(subject, code) || UpdateGroups(subject, code) || UpdateCueLists(subject, code) ||
        UpdateStackLists(subject, code))
    {
        return;
    }
    UpdatePersonalities(subject, code);
}

void CAreaCleaner::OnManagerReleased(CSubject* subject)
{
    // A manager or selection that goes leaves no pointer behind.
    if (subject == m_persManager)
    {
        m_persManager = nullptr;
    }
    else if (subject == m_fixtureManager)
    {
        m_fixtureManager = nullptr;
    }
    else if (subject == m_groupManager)
    {
        m_groupManager = nullptr;
    }
    else if (subject == m_cueListManager)
    {
        m_cueListManager = nullptr;
    }
    else if (subject == m_stackListManager)
    {
        m_stackListManager = nullptr;
    }
    else if (subject == m_selectionManufacturer)
    {
        m_selectionManufacturer = nullptr;
    }
    else if (subject == m_selectionModel)
    {
        m_selectionModel = nullptr;
    }
    else if (subject == m_selectionGroup)
    {
        m_selectionGroup = nullptr;
    }
    else if (subject == m_selectionCueList)
    {
        m_selectionCueList = nullptr;
    }
    else if (subject == m_selectionCue)
    {
        m_selectionCue = nullptr;
    }
    else if (subject == m_selectionCueTarget)
    {
        m_selectionCueTarget = nullptr;
    }
    else if (subject == m_selectionStackList)
    {
        m_selectionStackList = nullptr;
    }
    else if (subject == m_selectionStack)
    {
        m_selectionStack = nullptr;
    }
    else if (subject == m_selectionStackItem)
    {
        m_selectionStackItem = nullptr;
    }
}

void CAreaCleaner::OnReleased(CSubject* subject)
{
    // The sets follow releases themselves and may have let the member go
    // before its code 6 arrives: the member is recognised by its type, and
    // every step is harmless when repeated.
    if (CPrxFixtureSub* sub = dynamic_cast<CPrxFixtureSub*>(subject))
    {
        if (m_selectionFixture)
        {
            // The fixture selection and the programmer are each told of the removed sub through
            // their own hooks before and after the set removals.
            m_selectionFixture->OnFixtureSubRemoved(sub);
        }
        // A CPrxFixtureSub may sit in either set, so it is removed from both.
        m_fixtures.Remove(sub, this);
        m_cells.Remove(sub, this);
        if (m_programmer)
        {
            m_programmer->OnFixtureSubRemoved(sub);
        }
    }
    else if (CPrxGroup* group = dynamic_cast<CPrxGroup*>(subject))
    {
        m_groups.Remove(group, this);
        RemoveFromSelection(m_selectionGroup, group);
    }
    else if (CPrxGroupMember* member = dynamic_cast<CPrxGroupMember*>(subject))
    {
        m_groupMembers.Remove(member, this);
        RemoveFromSelection(m_selectionGroupMember, member);
    }
    else if (CPrxCueList* list = dynamic_cast<CPrxCueList*>(subject))
    {
        m_cueLists.Remove(list, this);
        RemoveFromSelection(m_selectionCueList, list);
    }
    else if (CPrxCue* cue = dynamic_cast<CPrxCue*>(subject))
    {
        m_cues.Remove(cue, this);
        RemoveFromSelection(m_selectionCue, cue);
    }
    else if (CPrxCueTarget* target = dynamic_cast<CPrxCueTarget*>(subject))
    {
        m_cueTargets.Remove(target, this);
        RemoveFromSelection(m_selectionCueTarget, target);
    }
    else if (CPrxStackList* stackList = dynamic_cast<CPrxStackList*>(subject))
    {
        m_stackLists.Remove(stackList, this);
        RemoveFromSelection(m_selectionStackList, stackList);
    }
    else if (CPrxStack* stack = dynamic_cast<CPrxStack*>(subject))
    {
        m_stacks.Remove(stack, this);
        RemoveFromSelection(m_selectionStack, stack);
    }
    else if (CPrxStackItem* item = dynamic_cast<CPrxStackItem*>(subject))
    {
        m_stackItems.Remove(item, this);
        RemoveFromSelection(m_selectionStackItem, item);
    }
    else if (CPrxPersManufacturer* manufacturer = dynamic_cast<CPrxPersManufacturer*>(subject))
    {
        // Personality members are removed only from their sets. The personality selections are
        // never trimmed, only cleared as a whole.
        m_manufacturers.Remove(manufacturer, this);
    }
    else if (CPrxPersModel* model = dynamic_cast<CPrxPersModel*>(subject))
    {
        m_models.Remove(model, this);
    }
    else if (CPrxPersMode* mode = dynamic_cast<CPrxPersMode*>(subject))
    {
        m_modes.Remove(mode, this);
    }
    else if (CPrxPersSub* cell = dynamic_cast<CPrxPersSub*>(subject))
    {
        m_persSubs.Remove(cell, this);
    }
    else if (CPrxPersWheel* wheel = dynamic_cast<CPrxPersWheel*>(subject))
    {
        m_wheels.Remove(wheel, this);
    }
}

// Claims the manager and any sub held in m_fixtures or m_cells. Only a manager list change
// refreshes, and only a label change of a sub in m_fixtures makes the fixture selection resolve
// its entries again. A sub that is only in m_cells is claimed and then ignored.
bool CAreaCleaner::UpdateFixtures(CSubject* subject, int code)
{
    if (subject == m_fixtureManager)
    {
        if (IsList(code))
        {
            RefreshFixtures();
        }
        // The manager is claimed for every code, so its other notifications stop here without
        // reaching the later handlers.
        return true;
    }
    CPrxFixtureSub* sub = dynamic_cast<CPrxFixtureSub*>(subject);
    if (sub && m_fixtures.Contains(sub))
    {
        if (code == NOTIFY_LABEL && m_selectionFixture)
        {
            m_selectionFixture->ResolveAll();
        }
        return true;
    }
    return sub && m_cells.Contains(sub);
}

bool CAreaCleaner::UpdateGroups(CSubject* subject, int code)
{
    if (subject == m_groupManager)
    {
        if (IsList(code))
        {
            RefreshGroups();
        }
        return true;
    }
    // A change in the group selection's list clears the member selection, which may name members
    // of groups that are no longer selected.
    if (subject == m_selectionGroup)
    {
        if (IsList(code))
        {
            ClearSelection(m_selectionGroupMember);
        }
        return true;
    }
    CPrxGroup* group = dynamic_cast<CPrxGroup*>(subject);
    if (group && m_groups.Contains(group))
    {
        // A group's list change re-observes the members of all groups, not only this group's. A
        // selection or label change rebinds playbacks.
        if (IsList(code))
        {
            ObserveAllGroupMembers(this, &m_groupMembers, m_groupManager);
        }
        else if (code == NOTIFY_SELECTION || code == NOTIFY_LABEL)
        {
            BindPlaybacks();
        }
        return true;
    }
    CPrxGroupMember* member = dynamic_cast<CPrxGroupMember*>(subject);
    return member && m_groupMembers.Contains(member);
}

bool CAreaCleaner::UpdateCueLists(CSubject* subject, int code)
{
    if (subject == m_cueListManager)
    {
        if (IsList(code))
        {
            RefreshCueLists();
        }
        return true;
    }
    CPrxCueList* list = dynamic_cast<CPrxCueList*>(subject);
    if (list && m_cueLists.Contains(list))
    {
        // NOTIFY_LIST re-observes cues and NOTIFY_TARGET re-observes targets. NOTIFY_UNKNOWN
        // re-observes both, since it may cover either change.
        if (code == NOTIFY_LIST)
        {
            ObserveAllCues(this, &m_cues, m_cueListManager);
        }
        else if (code == NOTIFY_UNKNOWN)
        {
            ObserveAllCues(this, &m_cues, m_cueListManager);
            ObserveAllCueTargets(this, &m_cueTargets, m_cueListManager);
        }
        else if (code == NOTIFY_TARGET)
        {
            ObserveAllCueTargets(this, &m_cueTargets, m_cueListManager);
        }
        else if (code == NOTIFY_LABEL)
        {
            BindPlaybacks();
        }
        return true;
    }
    CPrxCue* cue = dynamic_cast<CPrxCue*>(subject);
    // Cues and cue targets in the sets are claimed so that their notifications go no further.
    if (cue && m_cues.Contains(cue))
    {
        return true;
    }
    CPrxCueTarget* target = dynamic_cast<CPrxCueTarget*>(subject);
    if (target && m_cueTargets.Contains(target))
    {
        return true;
    }
    // A list change of the cue list selection clears both lower selections, which may hold cues or
    // targets of a list that is no longer selected.
    if (subject == m_selectionCueList)
    {
        if (IsList(code))
        {
            ClearSelection(m_selectionCue);
            ClearSelection(m_selectionCueTarget);
        }
        return true;
    }
    return subject == m_selectionCue || subject == m_selectionCueTarget;
}

bool CAreaCleaner::UpdateStackLists(CSubject* subject, int code)
{
    // Selections are checked first, in the order list, stack, item, and a change higher up clears
    // every selection below it. Example: a new stack list selection empties the stack and item
    // selections, while a new stack selection empties only the item selection.
    if (subject == m_selectionStackList)
    {
        if (IsList(code))
        {
            ClearSelection(m_selectionStack);
            ClearSelection(m_selectionStackItem);
        }
        return true;
    }
    if (subject == m_selectionStack)
    {
        if (IsList(code))
        {
            ClearSelection(m_selectionStackItem);
        }
        return true;
    }
    if (subject == m_selectionStackItem)
    {
        return true;
    }
    if (subject == m_stackListManager)
    {
        if (IsList(code))
        {
            RefreshStackLists();
        }
        return true;
    }
    CPrxStackList* list = dynamic_cast<CPrxStackList*>(subject);
    if (list && m_stackLists.Contains(list))
    {
        // A stack list's list change re-observes both lower sets, whereas a stack's own list
        // change re-observes only the items.
        if (IsList(code))
        {
            ObserveAllStacks(this, &m_stacks, m_stackListManager);
            ObserveAllStackItems(this, &m_stackItems, m_stackListManager);
        }
        else if (code == NOTIFY_LABEL)
        {
            BindPlaybacks();
        }
        return true;
    }
    CPrxStack* stack = dynamic_cast<CPrxStack*>(subject);
    if (stack && m_stacks.Contains(stack))
    {
        if (IsList(code))
        {
            ObserveAllStackItems(this, &m_stackItems, m_stackListManager);
        }
        return true;
    }
    CPrxStackItem* item = dynamic_cast<CPrxStackItem*>(subject);
    return item && m_stackItems.Contains(item);
}

// Returns false when no pointer or set matches the subject. Update ignores the result.
bool CAreaCleaner::UpdatePersonalities(CSubject* subject, int code)
{
    if (subject == m_persManager)
    {
        if (IsList(code))
        {
            RefreshPersonalities();
        }
        return true;
    }
    if (subject == m_selectionManufacturer)
    {
        // Mirrors the stack selections: the manufacturer selection clears the model selection, and
        // the model selection clears the mode selection.
        if (IsList(code))
        {
            ClearSelection(m_selectionModel);
        }
        return true;
    }
    if (subject == m_selectionModel)
    {
        if (IsList(code))
        {
            ClearSelection(m_selectionMode);
        }
        return true;
    }
    CPrxPersManufacturer* manufacturer = dynamic_cast<CPrxPersManufacturer*>(subject);
    if (manufacturer && m_manufacturers.Contains(manufacturer))
    {
        // A manufacturer's list change clears the model and mode selections and re-observes all
        // four lower sets. A label change is replayed to each fixture as a manufacturer notice.
        if (IsList(code))
        {
            ClearSelection(m_selectionModel);
            ClearSelection(m_selectionMode);
            ObservePersonalityLists();
        }
        else if (code == NOTIFY_LABEL)
        {
            NoticeManufacturerChanged();
        }
        return true;
    }
    CPrxPersModel* model = dynamic_cast<CPrxPersModel*>(subject);
    if (model && m_models.Contains(model))
    {
        // Each model code re-observes the sets from its own level downward and then tells the
        // model's fixtures. NOTIFY_LIST_MODE covers modes, cells and wheels, NOTIFY_LIST_SUB
        // covers cells and wheels, NOTIFY_LIST_WHEEL covers wheels only, and code 69 only tells
        // the fixtures. Only a mode list change clears the mode selection.
        switch (code)
        {
        case NOTIFY_LIST_MODE:
            ClearSelection(m_selectionMode);
            ObserveAllModes(this, &m_modes, m_persManager);
            ObservePersSubs(this, &m_persSubs, m_persManager);
            ObservePersWheels(this, &m_wheels, m_persManager);
            TellModelFixtures(model);
            break;
        case NOTIFY_LIST_SUB:
            ObservePersSubs(this, &m_persSubs, m_persManager);
            ObservePersWheels(this, &m_wheels, m_persManager);
            TellModelFixtures(model);
            break;
        case NOTIFY_LIST_WHEEL:
            ObservePersWheels(this, &m_wheels, m_persManager);
            TellModelFixtures(model);
            break;
        case 69:
            TellModelFixtures(model);
            break;
        case NOTIFY_LABEL:
            // A label change offers the model to every fixture through BindModel, not only to
            // those whose reference names it, and calls no OnPersonalityChanged.
            if (m_fixtureManager)
            {
                for (uint32_t i = 0; i < m_fixtureManager->GetCountFixture(); ++i)
                {
                    if (CPrxFixture* fixture = m_fixtureManager->GetFixture(i))
                    {
                        fixture->BindModel(model);
                    }
                }
            }
            break;
        default:
            break;
        }
        return true;
    }
    CPrxPersMode* mode = dynamic_cast<CPrxPersMode*>(subject);
    if (mode && m_modes.Contains(mode))
    {
        // A mode's sub or wheel list change re-observes from that level down and then rebinds; a
        // label change only rebinds. No selection is cleared for a mode.
        if (code == NOTIFY_LIST_SUB)
        {
            ObservePersSubs(this, &m_persSubs, m_persManager);
            ObservePersWheels(this, &m_wheels, m_persManager);
            BindMode(mode);
        }
        else if (code == NOTIFY_LIST_WHEEL)
        {
            ObservePersWheels(this, &m_wheels, m_persManager);
            BindMode(mode);
        }
        else if (code == NOTIFY_LABEL)
        {
            BindMode(mode);
        }
        return true;
    }
    CPrxPersSub* cell = dynamic_cast<CPrxPersSub*>(subject);
    if (cell && m_persSubs.Contains(cell))
    {
        // A cell reacts only to a wheel list change; any other code is claimed and dropped.
        if (code == NOTIFY_LIST_WHEEL)
        {
            ObservePersWheels(this, &m_wheels, m_persManager);
            BindCell(cell);
        }
        return true;
    }
    return false;
}

// Compares each fixture's personality reference with the model by pointer and calls
// OnPersonalityChanged on those that match. It does nothing without a fixture manager or a model.
void CAreaCleaner::TellModelFixtures(CPrxPersModel* model)
{
    if (!m_fixtureManager || !model)
    {
        return;
    }
    for (uint32_t i = 0; i < m_fixtureManager->GetCountFixture(); ++i)
    {
        CPrxFixture* fixture = m_fixtureManager->GetFixture(i);
        if (fixture && fixture->GetPersRef().GetModel() == model)
        {
            fixture->OnPersonalityChanged();
        }
    }
}

// Works in two passes. Every flat sub is offered the mode first, and only then are the subs whose
// reference names the mode told of the change, so the check runs after all binding is done.
void CAreaCleaner::BindMode(CPrxPersMode* mode)
{
    if (!m_fixtureManager || !mode)
    {
        return;
    }
    const uint32_t count = m_fixtureManager->GetCountFlatSub();
    for (uint32_t i = 0; i < count; ++i)
    {
        if (CPrxFixtureSub* sub = m_fixtureManager->GetSubByFlatIndex(i))
        {
            sub->BindMode(mode);
        }
    }
    for (uint32_t i = 0; i < m_fixtureManager->GetCountFlatSub(); ++i)
    {
        CPrxFixtureSub* sub = m_fixtureManager->GetSubByFlatIndex(i);
        if (sub && sub->GetPersRef().GetMode() == mode)
        {
            sub->OnPersonalityChanged();
        }
    }
}

// Uses the same two passes as BindMode, with the cell in place of the mode and the reference's sub
// compared.
void CAreaCleaner::BindCell(CPrxPersSub* cell)
{
    if (!m_fixtureManager || !cell)
    {
        return;
    }
    const uint32_t count = m_fixtureManager->GetCountFlatSub();
    for (uint32_t i = 0; i < count; ++i)
    {
        if (CPrxFixtureSub* sub = m_fixtureManager->GetSubByFlatIndex(i))
        {
            sub->BindSub(cell);
        }
    }
    for (uint32_t i = 0; i < m_fixtureManager->GetCountFlatSub(); ++i)
    {
        CPrxFixtureSub* sub = m_fixtureManager->GetSubByFlatIndex(i);
        if (sub && sub->GetPersRef().GetSub() == cell)
        {
            sub->OnPersonalityChanged();
        }
    }
}

void CAreaCleaner::NoticeManufacturerChanged()
{
    if (!m_fixtureManager)
    {
        return;
    }
    // As if the engine had reported that each fixture's manufacturer
    // changed; nothing goes to the engine.
    for (uint32_t i = 0; i < m_fixtureManager->GetCountFixture(); ++i)
    {
        CPrxFixture* fixture = m_fixtureManager->GetFixture(i);
        if (!fixture)
        {
            continue;
        }
        // Each notice is a fixture notify macro carrying the fixture's position in the manager as
        // index 0 and NOTIFY_MANUFACTURER as its value, handled by that fixture itself.
        CMacro notice(TCmdClass::Fixture, TCmdCommand::Notify);
        notice.SetIndex0(static_cast<int32_t>(i));
        notice.SetValue(CValue(static_cast<uint32_t>(NOTIFY_MANUFACTURER)));
        fixture->HandleMacro(notice);
    }
}
