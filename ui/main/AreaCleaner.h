#pragma once

#include "proxy/core/ObservedSet.h"
#include "ui/graphics/Area.h"

class CProxyTavrik;
class CPrxCue;
class CPrxCueList;
class CPrxCueListManager;
class CPrxCueTarget;
class CPrxFixtureManager;
class CPrxFixtureSub;
class CPrxGroup;
class CPrxGroupManager;
class CPrxGroupMember;
class CPrxPersManager;
class CPrxPersManufacturer;
class CPrxPersMode;
class CPrxPersModel;
class CPrxPersSub;
class CPrxPersWheel;
class CPrxPlaybackManager;
class CPrxProgrammer;
class CPrxSelectionCue;
class CPrxSelectionCueList;
class CPrxSelectionCueTarget;
class CPrxSelectionFixture;
class CPrxSelectionGroup;
class CPrxSelectionGroupMember;
class CPrxSelectionPersManufacturer;
class CPrxSelectionPersMode;
class CPrxSelectionPersModel;
class CPrxSelectionStack;
class CPrxSelectionStackItem;
class CPrxSelectionStackList;
class CPrxStack;
class CPrxStackItem;
class CPrxStackList;
class CPrxStackListManager;

// An invisible area that only listens: it keeps the interface's selections
// and bindings consistent with the mirrors. A destroyed object leaves the
// selection that may hold it and the set it was observed in, a selection
// whose parent selection changed is cleared, changed lists are observed
// anew, playback targets are bound again when groups, cue lists or stack
// lists change, and fixtures hear of their personality's changes. Its
// observed sets have no upper limit, so every object is heard.
class CAreaCleaner : public CArea
{
public:
    CAreaCleaner(CArea* parent, CProxyTavrik* root);
    ~CAreaCleaner() override;

    void RefreshPersonalities();
    void RefreshFixtures();
    void RefreshGroups();
    void RefreshCueLists();
    void RefreshStackLists();

    const CObservedSet<CPrxFixtureSub>& GetFixtures() const { return m_fixtures; }
    const CObservedSet<CPrxFixtureSub>& GetCells() const { return m_cells; }
    const CObservedSet<CPrxGroup>& GetGroups() const { return m_groups; }
    const CObservedSet<CPrxGroupMember>& GetGroupMembers() const { return m_groupMembers; }
    const CObservedSet<CPrxCueList>& GetCueLists() const { return m_cueLists; }
    const CObservedSet<CPrxCue>& GetCues() const { return m_cues; }
    const CObservedSet<CPrxCueTarget>& GetCueTargets() const { return m_cueTargets; }
    const CObservedSet<CPrxStackList>& GetStackLists() const { return m_stackLists; }
    const CObservedSet<CPrxStack>& GetStacks() const { return m_stacks; }
    const CObservedSet<CPrxStackItem>& GetStackItems() const { return m_stackItems; }
    const CObservedSet<CPrxPersManufacturer>& GetManufacturers() const { return m_manufacturers; }
    const CObservedSet<CPrxPersModel>& GetModels() const { return m_models; }
    const CObservedSet<CPrxPersMode>& GetModes() const { return m_modes; }
    const CObservedSet<CPrxPersSub>& GetPersSubs() const { return m_persSubs; }
    const CObservedSet<CPrxPersWheel>& GetWheels() const { return m_wheels; }

    void Update(CSubject* subject, int code) override;
    void Draw() override {}

private:
    // A member of any set announced its end: it leaves its set and the
    // selection that may hold it. The sets may have let it go already.
    void OnReleased(CSubject* subject);
    void OnManagerReleased(CSubject* subject);
    bool UpdateFixtures(CSubject* subject, int code);
    bool UpdateGroups(CSubject* subject, int code);
    bool UpdateCueLists(CSubject* subject, int code);
    bool UpdateStackLists(CSubject* subject, int code);
    bool UpdatePersonalities(CSubject* subject, int code);
    void BindPlaybacks();
    void TellModelFixtures(CPrxPersModel* model);
    void BindMode(CPrxPersMode* mode);
    void BindCell(CPrxPersSub* cell);
    void NoticeManufacturerChanged();
    void ObservePersonalityLists();

    CProxyTavrik* m_root;
    CPrxPersManager* m_persManager = nullptr;
    CObservedSet<CPrxPersManufacturer> m_manufacturers;
    CObservedSet<CPrxPersModel> m_models;
    CObservedSet<CPrxPersMode> m_modes;
    CObservedSet<CPrxPersSub> m_persSubs;
    CObservedSet<CPrxPersWheel> m_wheels;
    CPrxSelectionPersManufacturer* m_selectionManufacturer = nullptr;
    CPrxSelectionPersModel* m_selectionModel = nullptr;
    CPrxSelectionPersMode* m_selectionMode = nullptr;
    CPrxFixtureManager* m_fixtureManager = nullptr;
    CPrxSelectionFixture* m_selectionFixture = nullptr;
    CObservedSet<CPrxFixtureSub> m_fixtures;
    CObservedSet<CPrxFixtureSub> m_cells;
    CPrxGroupManager* m_groupManager = nullptr;
    CPrxSelectionGroup* m_selectionGroup = nullptr;
    CPrxSelectionGroupMember* m_selectionGroupMember = nullptr;
    CObservedSet<CPrxGroup> m_groups;
    CObservedSet<CPrxGroupMember> m_groupMembers;
    CPrxCueListManager* m_cueListManager = nullptr;
    CPrxSelectionCueList* m_selectionCueList = nullptr;
    CPrxSelectionCue* m_selectionCue = nullptr;
    CPrxSelectionCueTarget* m_selectionCueTarget = nullptr;
    CObservedSet<CPrxCueList> m_cueLists;
    CObservedSet<CPrxCue> m_cues;
    CObservedSet<CPrxCueTarget> m_cueTargets;
    CPrxStackListManager* m_stackListManager = nullptr;
    CPrxSelectionStackList* m_selectionStackList = nullptr;
    CPrxSelectionStack* m_selectionStack = nullptr;
    CPrxSelectionStackItem* m_selectionStackItem = nullptr;
    CObservedSet<CPrxStackList> m_stackLists;
    CObservedSet<CPrxStack> m_stacks;
    CObservedSet<CPrxStackItem> m_stackItems;
    CPrxPlaybackManager* m_playbackManager = nullptr;
    CPrxProgrammer* m_programmer = nullptr;
};
