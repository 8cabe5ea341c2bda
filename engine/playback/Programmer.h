#pragma once

#include "engine/core/AttributeVocabulary.h"
#include "engine/core/EnginePart.h"
#include "engine/core/Value.h"
#include "engine/cues/CueRecorder.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class CCue;
class CCueList;
class CCueListManager;
class CEngineServices;
class CFixtureManager;
class CFixtureSub;
class CGroupManager;
class CPlayback;
class CPlaybackManager;
class CProgrammerChange;
class CProgrammerStream;
class CSelectionFixture;
class CStackListManager;

// How a recording goes into a cue list that already has cues, as the
// operator answers the record-method question.
enum RecordMethod : uint32_t
{
    rmAppend = 0,
    rmInsert = 1,
    rmReplace = 2,
    rmMerge = 3,
    rmCancel = 4,
};

// The programmer: the attribute values the operator sets by hand for the
// selected fixtures, which beat every other source at those fixtures until
// they are cleared; the attribute pages and wheels that set them; and the
// record, load, delete, stack and release modes with their buttons.
class CProgrammer : public CEnginePart, public CCueRecorder
{
public:
    static const uint32_t kPageCount = 8;
    static const uint32_t kWheelCount = 4;

    explicit CProgrammer(CEngineServices* engine);
    ~CProgrammer() override;
    void HandleMacro(const CMacro& macro) override;
    CDigest ComputeDigest() override;
    void Bind();
    void Unbind();
    // The engine tick: drops emptied streams, hands every value to its
    // fixture again, and runs the release button's hold.
    void Advance(float seconds);

    // Streams.
    virtual unsigned int GetCountStream() const;
    CProgrammerStream* GetStream(int index) const;
    CProgrammerStream* FindStreamBySub(const CFixtureSub* sub) const;
    int IndexOfStreamBySub(const CFixtureSub* sub) const;
    int IndexOfStream(const CProgrammerStream* stream) const;
    // Appends a stream without looking for one of the sub first.
    CProgrammerStream* AddStream(CFixtureSub* sub);
    void RemoveStream(CProgrammerStream* stream, bool silent);
    // Removes every stream of the object, every stream when none is given.
    virtual void RemoveFixture(CFixtureSub* fixture);
    // A fixture or cell got a new label: its stream, which is known by that
    // name, announces it.
    void RefreshFixture(const CFixtureSub* fixture);
    void ClearAll();
    void Clear();
    void ClearSelected();
    bool HasValuesFor(const std::vector<CFixtureSub*>& subs) const;

    // Values.
    void SetSubValue(CFixtureSub* sub, UnitType unitType, const CValue& value);
    void SetSelectionValue(UnitType unitType, const CValue& value);
    void RemoveKindFromSelection(UnitType unitType);
    void RemovePageFromSelection(uint32_t page);
    void Flip();

    // Modes and flags.
    virtual bool IsRecordMode() const;
    virtual bool IsLoadMode() const;
    virtual bool IsDeleteMode() const;
    virtual bool IsStackMode() const;
    // Also read by the web server's thread.
    virtual bool IsReleaseMode() const;
    bool HoldsValues() const { return m_holdsValues; }
    bool IsFine() const { return m_fine; }
    void SetRecordMode(bool on);
    void SetLoadMode(bool on);
    void SetDeleteMode(bool on);
    void SetStackMode(bool on);
    void SetReleaseMode(bool on);
    void SetHoldsValues(bool holds);
    void SetFine(bool fine);

    // Buttons (pressed = true).
    bool IsRecordButton() const { return m_recordButton; }
    bool IsLoadButton() const { return m_loadButton; }
    bool IsDeleteButton() const { return m_deleteButton; }
    bool IsStackButton() const { return m_stackButton; }
    bool IsReleaseButton() const { return m_releaseButton; }
    bool IsClearButton() const { return m_clearButton; }
    virtual void SetRecordButton(bool pressed);
    virtual void SetLoadButton(bool pressed);
    virtual void SetDeleteButton(bool pressed);
    virtual void SetStackButton(bool pressed);
    virtual void SetReleaseButton(bool pressed);
    virtual void SetClearButton(bool pressed);

    // Pages.
    uint32_t GetPage() const { return m_page; }
    virtual void SetPage(uint32_t page);
    virtual void NextPage();
    virtual void PreviousPage();
    // The attribute kinds of a page, ascending; empty past the last page.
    static const std::vector<UnitType>& GetPageKinds(uint32_t page);

    // Wheels, acting on the current page's attributes of the selection.
    UnitType GetWheelUnitType(uint32_t wheel) const;
    virtual void SetWheelValue(uint32_t wheel, float value);
    virtual void StepWheel(uint32_t wheel, int32_t steps);
    virtual void PushWheel(uint32_t wheel);

    // Notifications of class Programmer.
    using CEnginePart::Notify;
    void Notify(uint32_t code);
    void NotifyMacro(TCmdCommand command, const CValue& value);

    // Recording into and loading from cues.
    // Replaces the programmer's contents by the cue's values.
    virtual void LoadCue(CCue* cue);
    // Stores the programmer's values into the cue; without merge the
    // programmer's fixtures lose the kinds the programmer does not hold.
    void RecordIntoCue(CCue* cue, bool merge) override;
    // Records into the list by a RecordMethod; a null list, cancel or an
    // unknown method only ends the record mode.
    virtual void ApplyRecordMethod(CCueList* list, int32_t cue, uint32_t method);

    // A press of a playback's go or back button, offered to the modes before
    // the playback acts on it: true when one of them took it.
    virtual bool ConsumePlaybackButton(CPlayback* playback);
    bool RecordToPlayback(CPlayback* playback);
    bool LoadFromPlayback(CPlayback* playback);
    bool StackFromPlayback(CPlayback* playback);
    bool DeleteFromPlayback(CPlayback* playback);

private:
    enum class WheelAction
    {
        Level,
        Step,
        Push
    };

    void DestroyStreams();
    // Publishes a new stream count: the count itself, the clear button's
    // light and the list change that the "Programmer Active" trigger follows.
    void PublishStreamCount(bool withCount);
    void HandleCommand(const CMacro& macro);
    CFixtureSub* FindSub(int32_t fixture, int32_t cell, bool fallBackToFixture) const;
    std::vector<CFixtureSub*> GetSelectedSubs() const;
    void SetFlag(bool& flag, bool on, uint32_t code);
    // The cases of a record-mode press; whether the press was taken.
    bool RecordStackBuffer(CPlayback* playback);
    bool RecordCueList(CPlayback* playback);
    void RecordGroup(CPlayback* playback);
    // One touch of a wheel: its number, what was done, the level given and
    // the step it makes.
    struct SWheelTouch
    {
        uint32_t wheel;
        WheelAction action;
        float level;
        float delta;
    };

    void ApplyWheel(uint32_t wheel, WheelAction action, float level, int32_t steps);
    CProgrammerChange* WheelChange(CFixtureSub* sub, UnitType unitType);
    // The value a touch makes of the current one; false when it makes none.
    static bool NextWheelValue(const CFixtureSub& sub, UnitType kind, const SWheelTouch& touch,
                               const CValue& current, CValue& next);
    static bool NextSlotByIndex(const CFixtureSub& sub, UnitType kind, const SWheelTouch& touch,
                                const CValue& current, CValue& next);
    static bool NextSlotByValue(const CFixtureSub& sub, UnitType kind, const SWheelTouch& touch,
                                const CValue& current, CValue& next);

    CEngineServices* m_engine = nullptr;
    CFixtureManager* m_fixtureManager = nullptr;
    CPlaybackManager* m_playbackManager = nullptr;
    CStackListManager* m_stackListManager = nullptr;
    CCueListManager* m_cueListManager = nullptr;
    CGroupManager* m_groupManager = nullptr;
    CSelectionFixture* m_selection = nullptr;
    std::vector<std::unique_ptr<CProgrammerStream>> m_streams;
    bool m_recordMode = false;
    bool m_loadMode = false;
    bool m_deleteMode = false;
    bool m_stackMode = false;
    std::atomic<bool> m_releaseMode{false};
    bool m_holdsValues = false;
    bool m_recordButton = false;
    bool m_loadButton = false;
    bool m_deleteButton = false;
    bool m_stackButton = false;
    bool m_releaseButton = false;
    bool m_clearButton = false;
    bool m_releaseHoldConsumed = false;
    bool m_fine = false;
    float m_releaseHoldTimer = 0.0f;
    uint32_t m_page = 0;
};
