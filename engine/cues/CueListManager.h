#pragma once

#include "engine/core/AttributeVocabulary.h"
#include "engine/core/CueVocabulary.h"
#include "engine/core/EnginePart.h"

#include <cstdint>
#include <string>
#include <vector>

class CCue;
class CCueList;
class CCueRecorder;
class CEngineServices;
class CFixtureManager;
class CFixtureSelectionView;
class CFixtureSub;
class CGroupDirectory;
class COptions;
class CPersWheel;
class TiXmlElement;
class TiXmlNode;

// Owner of every cue list: the operator's lists in the order of the
// interface's list and of the show file, and the three global lists (fog,
// strobe, blinder) that it builds by itself from the groups and the patch.
// It also writes the test list and the chase of the cue-list generator.
class CCueListManager : public CEnginePart
{
public:
    explicit CCueListManager(CEngineServices* engine);
    ~CCueListManager() override;
    void HandleMacro(const CMacro& macro) override;
    CDigest ComputeDigest() override;
    void Bind();
    void Unbind();

    // The engine tick: every list may advance once more. The engine passes
    // false at the start of each tick.
    void ResetTickFlags(bool flag);
    void Tick() { ResetTickFlags(false); }
    // Every cue target referring to the object refreshes itself (every
    // target when none is given), then the global lists are rebuilt.
    virtual void RefreshFixture(CFixtureSub* fixture);
    void OnFixtureChanged(CFixtureSub* fixture) { RefreshFixture(fixture); }
    // Every cue list, the global ones included, forgets the object, which is
    // being destroyed.
    virtual void RemoveFixture(CFixtureSub* fixture);
    void OnFixtureDeleted(CFixtureSub* fixture) { RemoveFixture(fixture); }
    // The global lists again from the groups and the patch.
    virtual void UpdateGlobals();

    // The ordinary lists.
    uint32_t GetCountCueList() const { return static_cast<uint32_t>(m_cueLists.size()); }
    // The cue list at the index, or none.
    virtual CCueList* GetCueList(int index) const;
    int IndexOfCueList(const CCueList* list) const;
    // The global list 0, 1 or 2, or none for any other index or when it is
    // not built.
    virtual CCueList* GetGlobalCueList(int index) const;
    CCueList* GetGlobalList(uint32_t kind) const;
    int IndexOfGlobalList(const CCueList* list) const;
    // The first ordinary list, then global list, whose label equals the
    // text without regard to case.
    CCueList* FindByLabel(const std::string& label) const;
    // A label that no list but the excepted one has: the wanted one, else
    // "<wanted> - Copy", "<wanted> - Copy (2)" ...; without one
    // "<prefix>01", "<prefix>02" ...
    std::string MakeUniqueLabel(const std::string& wanted, const CCueList* except,
                                const std::string& prefix = "CueList") const;
    std::string MakeNewLabel() const;

    // A new list, its label made unique, before the list at the position:
    // first for 0, at the end for -1 or a position at or past the count.
    CCueList* AddCueList(const std::string& label, int position, bool silent);
    // A new list at the end with one cue recorded from the programmer.
    CCueList* AddAndStore(const std::string& label);
    void RemoveCueList(CCueList* list);
    void RemoveByLabel(const std::string& label);
    void MoveCueList(CCueList* list, int places);
    void Clear();
    // Releases every ordinary list; the global lists are left alone.
    void ReleaseAll();
    // Lets the programmer record into a new cue.
    void RecordIntoCue(CCue* cue, bool merge);

    // The global lists and the generators.
    void RebuildGlobalLists();
    bool BuildFogList();
    bool BuildStrobeList();
    bool BuildBlinderList();
    void GenerateTestList();
    void GenerateChase();
    // The ordered chase steps over n targets: each step the target indexes
    // that are on. No steps for n = 0 or an unknown order.
    static void BuildChaseSteps(uint32_t order, uint32_t count, std::vector<std::vector<uint32_t>>& steps);

    // The manager's section of the show file.
    void WriteXml(TiXmlElement* section);
    void ReadXml(const TiXmlElement* section);
    bool IsModified() const;
    void SetModified(bool modified);

    using CEnginePart::Notify;
    void Notify(uint32_t code, int index);

private:
    void HandleOwnMacro(const CMacro& macro);
    bool BuildGlobalList(GlobalListKind kind);
    CCueList*& GlobalSlot(GlobalListKind kind);
    // Deletes the list of the slot, the slot emptied first.
    void DeleteGlobalList(GlobalListKind kind);
    void AddTestCuesLevel(CCueList* list, UnitType attribute);
    void AddTestCuesCmy(CCueList* list);
    void AddTestCuesRgb(CCueList* list);
    void AddTestCuesWheel(CCueList* list, const CPersWheel* wheel, UnitType attribute);

    std::vector<CCueList*> m_cueLists;
    CCueList* m_fogList = nullptr;
    CCueList* m_strobeList = nullptr;
    CCueList* m_blinderList = nullptr;
    CEngineServices* m_engine = nullptr;
    CFixtureManager* m_fixtureManager = nullptr;
    CGroupDirectory* m_groups = nullptr;
    CFixtureSelectionView* m_selection = nullptr;
    COptions* m_options = nullptr;
    CCueRecorder* m_recorder = nullptr;
    bool m_modified = false;
};
