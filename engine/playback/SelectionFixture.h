#pragma once

#include "engine/core/EnginePart.h"
#include "engine/cues/FixtureSelectionView.h"
#include "util/TimeValue.h"

#include <functional>
#include <vector>

#include <vector>

class CEngineServices;
class CFixture;
class CFixtureManager;
class CFixtureSub;
class CGroupManager;
class CSelectionFixtureItem;

// The engine's one fixture selection: what the programmer edits, what the
// cue generators fill their cues from, and what highlight lights and wiggle
// moves. Two lists: the fixtures and cells selected one by one (the main
// list), and those the selected groups bring in (the group list). Nothing
// is ever in both; selecting one by one and selecting groups replace each
// other.
class CSelectionFixture : public CEnginePart, public CFixtureSelectionView
{
public:
    // The main list takes no more entries than this.
    static constexpr unsigned int kMainListLimit = 3500;
    // A press held longer than this turns highlight off again on release.
    static constexpr double kHighlightHoldSeconds = 0.5;
    // The time of day; false when there is no clock to tell it.
    typedef std::function<bool(CTimeValue& now)> TTimeOfDay;

    explicit CSelectionFixture(CEngineServices* engine);
    ~CSelectionFixture() override;
    void HandleMacro(const CMacro& macro) override;
    // Every change of the selection and its entries passes here, so that
    // highlight follows the selection.
    void Notify(const CMacro& macro) override;
    CDigest ComputeDigest() override;
    void Bind();
    void Unbind();

    // Reading the selection: the main list first, then the group list.
    virtual unsigned int GetCount() const;
    CFixtureSub* GetFixtureSub(unsigned int index) const;
    // The n-th entry that is a whole fixture; cells are skipped.
    CFixtureSub* GetWholeFixture(unsigned int n) const;
    std::vector<CFixtureSub*> GetFixtureSubs() const;
    std::vector<CFixtureSub*> GetItems() const override { return GetFixtureSubs(); }
    virtual bool IsSelected(const CFixtureSub* sub) const;
    int IndexOfItem(const CSelectionFixtureItem* item) const;
    CSelectionFixtureItem* GetItem(unsigned int index) const;
    unsigned int GetCountMain() const { return static_cast<unsigned int>(m_main.size()); }
    unsigned int GetCountGroupEntries() const { return static_cast<unsigned int>(m_groupEntries.size()); }

    // Changing it.
    void Add(CFixtureSub* sub);
    void Remove(CFixtureSub* sub);
    void Toggle(CFixtureSub* sub);
    void Set(CFixtureSub* sub);
    void SetSubs(CFixture* fixture);
    virtual void Clear();
    void ClearSubs();
    virtual void SelectAll();
    void SelectAllFixtures();
    void SelectAllSubs();
    virtual void SelectPrevious();
    virtual void SelectNext();
    void SelectPreviousFixture();
    void SelectNextFixture();
    // The group list again from the groups whose selection flag is set.
    void RebuildGroupEntries();
    virtual void SyncGroups();

    // A fixture or cell is being destroyed: its entries go. Compares
    // pointers only and may be called twice for the same object.
    virtual void RemoveFixture(CFixtureSub* fixture);
    // A fixture or cell got a new label: its main-list entry tells.
    virtual void RefreshFixture(CFixtureSub* fixture);
    void OnFixtureRenamed(const CFixtureSub* fixture);

    // Highlight and wiggle.
    virtual void SetHighlightButton(bool pressed);
    bool GetHighlight() const { return m_highlight; }
    void UpdateHighlight();
    void SetWiggle(bool wiggle);
    virtual void SetWiggleButton(bool pressed) { SetWiggle(pressed); }
    bool GetWiggle() const { return m_wiggle; }
    void UpdateWiggle();
    // Where the time of day comes from; by default the application clock.
    void SetTimeOfDaySource(const TTimeOfDay& source) { m_timeOfDay = source; }

    using CEnginePart::NotifyCode;
    void NotifyCommand(TCmdCommand command, const CValue& value);

private:
    void HandleCommand(const CMacro& macro);
    CFixtureSub* FindByName(const CValue& value) const;
    int FindMain(const CFixtureSub* sub) const;
    int FindGroupEntry(const CFixtureSub* sub) const;
    void DeselectGroups();
    void DeleteMain();
    void DeleteGroupEntries();
    void PublishCount();

    CFixtureManager* m_fixtures = nullptr;
    CGroupManager* m_groups = nullptr;
    CEngineServices* m_engine;
    std::vector<CSelectionFixtureItem*> m_main;
    std::vector<CSelectionFixtureItem*> m_groupEntries;
    bool m_highlight = false;
    bool m_wiggle = false;
    CTimeValue m_highlightOn;
    bool m_highlightOnKnown = false;
    TTimeOfDay m_timeOfDay;
    // What highlight has lit, so that it can be put out again without
    // walking the patch (which may be half destroyed when a fixture goes).
    std::vector<CFixtureSub*> m_lit;
    // The count last announced with the list-change code.
    unsigned int m_announcedCount = 0;
};
