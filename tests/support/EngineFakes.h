/*
 * Makes an engine route its relay calls into fakes that record them in one shared CallLog, so a
 * test can compare the calls and the outgoing batches against what it expects. CFakedEngine builds
 * each fake against its own engine and log, then CSwap writes each fake into the matching engine
 * slot that CEngineTestAccess exposes. A CBatchCollector is set as the engine's proxy, and Notify
 * clears it, notifies, delivers, and returns what was collected. Member order carries the
 * lifetimes: the engine and log come first and the swaps last, so the slots hold their originals
 * again before any fake is destroyed.
 */
#pragma once

// Recording stand-ins for the managers the engine's relays call, and the
// access that puts them in place of an engine's own managers for one test.

#include "engine/Engine.h"
#include "engine/actions/ActionListManager.h"
#include "engine/actions/ActionTrigger.h"
#include "engine/core/EngineReceiver.h"
#include "engine/core/Options.h"
#include "engine/cues/Cue.h"
#include "engine/cues/CueList.h"
#include "engine/cues/CueListManager.h"
#include "engine/cues/StackList.h"
#include "engine/cues/StackListManager.h"
#include "engine/patch/Fixture.h"
#include "engine/patch/FixtureManager.h"
#include "engine/playback/Group.h"
#include "engine/playback/GroupManager.h"
#include "engine/playback/GroupMember.h"
#include "engine/playback/Playback.h"
#include "engine/playback/PlaybackManager.h"
#include "engine/playback/Programmer.h"
#include "engine/playback/SelectionFixture.h"
#include "net/ArtNetOutput.h"
#include "net/WebServer.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// One call into a fake: what was called, on which object (or null), and the
// number it carried (a change code, a step, a method), -1 when none.
struct Call
{
    // The pointer is kept only as an integer address, so two calls match by identity. A braced
    // entry with nullptr or a pointer picks this overload, because nullptr does not convert to
    // uintptr_t.
    Call(const std::string& what, const void* object = nullptr, int64_t number = -1)
        : what(what), object(reinterpret_cast<uintptr_t>(object)), number(number)
    {
    }
    // An object that no longer exists is compared by its former address.
    Call(const std::string& what, uintptr_t object, int64_t number = -1)
        : what(what), object(object), number(number)
    {
    }

    // All three fields must agree, so a CallLog compared with == matches only when every call
    // agrees in the same order.
    bool operator==(const Call& other) const
    {
        return what == other.what && object == other.object && number == other.number;
    }

    std::string what;
    uintptr_t object = 0;
    int64_t number = -1;
};

inline std::ostream& operator<<(std::ostream& stream, const Call& call)
{
    // The object prints in hex and the stream is put back to decimal for the number, so a port
    // call prints as Web.SetPort(0, 8080).
    return stream << call.what << "(" << std::hex << call.object << std::dec << ", " << call.number << ")";
}

// One log per CFakedEngine; every recording fake holds a reference to it.
typedef std::vector<Call> CallLog;

// Each accessor returns a reference to the engine's own pointer member, so CSwap can both read the
// original and overwrite the slot in place.
class CEngineTestAccess
{
public:
    static CFixtureManager*& FixtureManager(CEngine& engine) { return engine.m_fixtureManager; }
    static CGroupManager*& GroupManager(CEngine& engine) { return engine.m_groupManager; }
    static CSelectionFixture*& Selection(CEngine& engine) { return engine.m_selectionFixture; }
    static CProgrammer*& Programmer(CEngine& engine) { return engine.m_programmer; }
    static CCueListManager*& CueListManager(CEngine& engine) { return engine.m_cueListManager; }
    static CStackListManager*& StackListManager(CEngine& engine) { return engine.m_stackListManager; }
    static CPlaybackManager*& PlaybackManager(CEngine& engine) { return engine.m_playbackManager; }
    static CActionListManager*& ActionListManager(CEngine& engine) { return engine.m_actionListManager; }
    static CWebServer*& WebServer(CEngine& engine) { return engine.m_webServer; }
    static CArtNetOutput*& ArtNetOutput(CEngine& engine) { return engine.m_artNetOutput; }
};

// Puts a replacement into one of the engine's manager slots and puts the
// original back when the test's scope ends, so the engine deletes its own.
template <typename T> class CSwap
{
public:
    // The original is read before the slot is overwritten. Copying is deleted, so no second swap
    // can restore the same original twice.
    CSwap(T*& slot, T* replacement) : m_slot(slot), m_original(slot) { m_slot = replacement; }
    // Whatever the slot held at construction goes back, even if the test changed the slot in
    // between.
    ~CSwap() { m_slot = m_original; }
    CSwap(const CSwap&) = delete;
    CSwap& operator=(const CSwap&) = delete;

private:
    // A reference into the engine, so a CSwap must not outlive the engine whose slot it holds.
    T*& m_slot;
    T* m_original;
};

// A cell that records when it is asked to render an attribute.
class CRecordingCell : public CFixtureSub
{
public:
    CRecordingCell(CFixture* owner, CEngineServices* engine, CallLog& log)
        : CFixtureSub(owner, engine), m_log(log)
    {
    }
    // Nothing is rendered; only the unit type is logged as the call's number.
    void RenderAttribute(uint32_t unitType) override
    {
        m_log.push_back({"Cell.RenderAttribute", this, unitType});
    }

private:
    CallLog& m_log;
};

// A fixture whose cells the test adds and drops, as a mode change would.
class CTestFixture : public CFixture
{
public:
    CTestFixture(CEngine* engine, CEnginePart* manager, CallLog& log) : CFixture(engine, manager), m_log(log)
    {
    }
    // The cells go through the same path as a mode change (last first, out of the list before
    // destroyed) while the fixture is still whole.
    ~CTestFixture() override { SetCountSub(0); }

    unsigned int GetCountSub() const override { return static_cast<unsigned int>(m_cells.size()); }
    // An index outside the cells gives null rather than failing; every Get in this file follows
    // the same rule.
    CFixtureSub* GetSub(int index) const override
    {
        return index >= 0 && index < static_cast<int>(m_cells.size()) ? m_cells[index].get() : nullptr;
    }
    // Growing appends new cells and shrinking removes from the back. From 3 cells, SetCountSub(1)
    // drops index 2, then index 1, and cell 0 keeps its address in the log.
    void SetCountSub(unsigned int count)
    {
        while (m_cells.size() < count)
        {
            m_cells.emplace_back(new CRecordingCell(this, m_engine, m_log));
        }
        while (m_cells.size() > count)
        {
            // Out of the list first, then destroyed, as a mode change does.
            std::unique_ptr<CFixtureSub> last = std::move(m_cells.back());
            // The cell is destroyed when last leaves scope at the end of this pass. By then
            // GetCountSub no longer counts it and GetSub cannot return it.
            m_cells.pop_back();
        }
    }

private:
    CallLog& m_log;
    std::vector<std::unique_ptr<CFixtureSub>> m_cells;
};

class CFakeFixtureManager : public CFixtureManager
{
public:
    explicit CFakeFixtureManager(CEngine* engine) : CFixtureManager(engine) {}
    // The fake owns the raw fixture pointers a test pushes and deletes them when it goes away.
    ~CFakeFixtureManager() override { Clear(); }
    CFixture* GetFixture(int index) const override
    {
        return index >= 0 && index < static_cast<int>(fixtures.size()) ? fixtures[index] : nullptr;
    }
    // Deletes the fixtures it holds, as the patch does when it is cleared.
    void Clear() override
    {
        while (!fixtures.empty())
        {
            // Each fixture is popped before it is deleted, so while its destructor runs,
            // GetFixture cannot return it.
            CFixture* last = fixtures.back();
            fixtures.pop_back();
            delete last;
        }
    }
    // Owned: pushed by the test, deleted by Clear.
    std::vector<CFixture*> fixtures;
};

class CTestMember : public CGroupMember
{
public:
    // The member only points at the cell; the fixture that holds the cell owns it.
    CTestMember(CGroup* group, CFixtureSub* fixture) : CGroupMember(group), m_fixture(fixture) {}
    CFixtureSub* GetFixtureSub() const override { return m_fixture; }

private:
    CFixtureSub* m_fixture;
};

class CTestGroup : public CGroup
{
public:
    // No parent object and an empty name are passed to the base group.
    CTestGroup(CEngine* engine, CGroupManager* manager) : CGroup(engine, manager, nullptr, std::string()) {}
    unsigned int GetCountMember() const override { return static_cast<unsigned int>(members.size()); }
    CGroupMember* GetMember(int index) const override
    {
        return index >= 0 && index < static_cast<int>(members.size()) ? members[index].get() : nullptr;
    }
    // Members are owned by the group; the cells they point at are not.
    std::vector<std::unique_ptr<CGroupMember>> members;
};

class CFakeGroupManager : public CGroupManager
{
public:
    CFakeGroupManager(CEngine* engine, CallLog& log) : CGroupManager(engine), m_log(log) {}
    // Only logged; no group is looked through or changed.
    void RefreshFixture(CFixtureSub* fixture) override
    {
        m_log.push_back({"Groups.RefreshFixture", fixture});
    }
    void RemoveFixture(CFixtureSub* fixture) override { m_log.push_back({"Groups.RemoveFixture", fixture}); }
    CGroup* GetGroup(int index) const override
    {
        return index >= 0 && index < static_cast<int>(groups.size()) ? groups[index] : nullptr;
    }
    float GetMasterLevel() const override { return masterLevel; }
    bool GetBlackout() const override { return blackout; }

    // Not owned; nothing here deletes the groups.
    std::vector<CGroup*> groups;
    // Returned as set, so a test steers the engine's master level and blackout by writing these
    // fields.
    float masterLevel = 1.0f;
    bool blackout = false;

private:
    CallLog& m_log;
};

class CFakeSelection : public CSelectionFixture
{
public:
    CFakeSelection(CEngine* engine, CallLog& log) : CSelectionFixture(engine), m_log(log) {}
    // Only logged; count is not touched by a Clear.
    void Clear() override { m_log.push_back({"Selection.Clear"}); }
    void RefreshFixture(CFixtureSub* fixture) override
    {
        m_log.push_back({"Selection.RefreshFixture", fixture});
    }
    void RemoveFixture(CFixtureSub* fixture) override
    {
        m_log.push_back({"Selection.RemoveFixture", fixture});
    }
    void SyncGroups() override { m_log.push_back({"Selection.SyncGroups"}); }
    // The value a test sets in count, whatever was logged.
    unsigned int GetCount() const override { return count; }

    unsigned int count = 0;

private:
    CallLog& m_log;
};

class CFakeProgrammer : public CProgrammer
{
public:
    CFakeProgrammer(CEngine* engine, CallLog& log) : CProgrammer(engine), m_log(log) {}
    void RemoveFixture(CFixtureSub* fixture) override
    {
        m_log.push_back({"Programmer.RemoveFixture", fixture});
    }
    unsigned int GetCountStream() const override { return streams; }
    bool IsRecordMode() const override { return record; }
    bool IsLoadMode() const override { return load; }
    bool IsDeleteMode() const override { return remove; }
    bool IsStackMode() const override { return stack; }
    bool IsReleaseMode() const override { return release; }
    void LoadCue(CCue* cue) override { m_log.push_back({"Programmer.LoadCue", cue}); }
    void RecordIntoCue(CCue* cue, bool merge) override
    {
        // Merge goes into the log as 1 or 0.
        m_log.push_back({"Programmer.RecordIntoCue", cue, merge ? 1 : 0});
    }
    void ApplyRecordMethod(CCueList* list, int32_t cue, uint32_t method) override
    {
        // Cue and method share one number as cue * 10 + method, so cue 3 with method 2 logs 32;
        // this reads back uniquely for methods 0 to 9.
        m_log.push_back({"Programmer.ApplyRecordMethod", list, cue * 10 + static_cast<int64_t>(method)});
    }

    // Each mode flag and the stream count are read back as the test sets them.
    unsigned int streams = 0;
    bool record = false;
    bool load = false;
    bool remove = false;
    bool stack = false;
    bool release = false;

private:
    CallLog& m_log;
};

class CTestCueList : public CCueList
{
public:
    // The list owns the given number of new cues, each made with this list as its parent.
    CTestCueList(CEngine* engine, CCueListManager* manager, unsigned int cues) : CCueList(engine, manager)
    {
        for (unsigned int i = 0; i < cues; ++i)
        {
            m_cues.emplace_back(new CCue(this));
        }
    }
    CCue* GetCue(int index) const override
    {
        return index >= 0 && index < static_cast<int>(m_cues.size()) ? m_cues[index].get() : nullptr;
    }

private:
    std::vector<std::unique_ptr<CCue>> m_cues;
};

class CFakeCueListManager : public CCueListManager
{
public:
    CFakeCueListManager(CEngine* engine, CallLog& log) : CCueListManager(engine), m_log(log) {}
    void RefreshFixture(CFixtureSub* fixture) override
    {
        m_log.push_back({"CueLists.RefreshFixture", fixture});
    }
    void RemoveFixture(CFixtureSub* fixture) override
    {
        m_log.push_back({"CueLists.RemoveFixture", fixture});
    }
    void UpdateGlobals() override { m_log.push_back({"CueLists.UpdateGlobals"}); }
    // Plain and global lists are kept in separate vectors and are looked up by index
    // independently. Neither vector is owned.
    CCueList* GetCueList(int index) const override
    {
        return index >= 0 && index < static_cast<int>(lists.size()) ? lists[index] : nullptr;
    }
    CCueList* GetGlobalCueList(int index) const override
    {
        return index >= 0 && index < static_cast<int>(globals.size()) ? globals[index] : nullptr;
    }

    std::vector<CCueList*> lists;
    std::vector<CCueList*> globals;

private:
    CallLog& m_log;
};

class CFakeStackListManager : public CStackListManager
{
public:
    // The base gets no second collaborator.
    CFakeStackListManager(CEngine* engine, CallLog& log) : CStackListManager(engine, nullptr), m_log(log) {}
    CStackList* GetStackList(int index) const override
    {
        return index >= 0 && index < static_cast<int>(lists.size()) ? lists[index] : nullptr;
    }
    void RemoveCueList(CCueList* list) override { m_log.push_back({"Stacks.RemoveCueList", list}); }

    std::vector<CStackList*> lists;

private:
    CallLog& m_log;
};

class CTestPlayback : public CPlayback
{
public:
    // Index and every state field are public, so a test changes a playback by writing fields that
    // the getters return unchanged.
    CTestPlayback(CPlaybackManager* manager, int32_t kind, TCmdClass classId, int32_t index)
        : CPlayback(manager, kind, classId), index(index)
    {
    }
    int32_t GetIndex() const override { return index; }
    float GetLevel() const override { return level; }
    float GetSpeed() const override { return speed; }
    float GetAttack() const override { return attack; }
    bool IsFlashOn() const override { return flash; }
    bool IsTargetActive() const override { return active; }
    bool IsTargetIdle() const override { return idle; }
    CRgba GetColour() const override { return colour; }

    int32_t index;
    float level = 0.0f;
    float speed = 0.0f;
    float attack = 0.0f;
    bool flash = false;
    bool active = false;
    bool idle = false;
    CRgba colour;
};

class CFakePlaybackManager : public CPlaybackManager
{
public:
    CFakePlaybackManager(CEngine* engine, CallLog& log)
        : CPlaybackManager(engine, nullptr, nullptr, nullptr, nullptr, nullptr), m_log(log)
    {
    }
    // The base class's bank fields are written directly, with no notification or log entry.
    void SetBanks(int32_t fader, int32_t button)
    {
        m_faderBank = fader;
        m_buttonBank = button;
    }
    CPlayback* GetPlayback(int32_t kind, int32_t index) const override
    {
        // Keyed by the (kind, index) pair; a pair not in the map gives null. The map does not own
        // the playbacks.
        auto found = playbacks.find(std::make_pair(kind, index));
        return found == playbacks.end() ? nullptr : found->second;
    }
    void BindTargets() override { m_log.push_back({"Playbacks.BindTargets"}); }
    void RebindGroup(CGroup* group) override { m_log.push_back({"Playbacks.RebindGroup", group}); }
    void RefreshGroup(CGroup* group) override { m_log.push_back({"Playbacks.RefreshGroup", group}); }
    void OnGroupChanged(CGroup* group, uint32_t code) override
    {
        m_log.push_back({"Playbacks.OnGroupChanged", group, code});
    }
    void ForgetGroup(CGroup* group) override { m_log.push_back({"Playbacks.ForgetGroup", group}); }
    void RefreshCueList(CCueList* list) override { m_log.push_back({"Playbacks.RefreshCueList", list}); }
    void OnCueListChanged(CCueList* list, uint32_t code) override
    {
        m_log.push_back({"Playbacks.OnCueListChanged", list, code});
    }
    void ForgetCueList(CCueList* list) override { m_log.push_back({"Playbacks.ForgetCueList", list}); }
    void OnStackListChanged(CStackList* list, uint32_t code) override
    {
        m_log.push_back({"Playbacks.OnStackListChanged", list, code});
    }
    void ForgetStackList(CStackList* list) override { m_log.push_back({"Playbacks.ForgetStackList", list}); }
    void SetBeatPeriod(float eighthSeconds) override
    {
        // Seconds become whole microseconds, rounded for positive values: 0.0416667 gives 41666.7
        // + 0.5, truncated to 41667.
        m_log.push_back(
            {"Playbacks.SetBeatPeriod", nullptr, static_cast<int64_t>(eighthSeconds * 1e6f + 0.5f)});
    }
    void OnBeatStep(float eighthSeconds, int32_t step) override
    {
        // The step's period is kept for the test to read; only the step number is logged.
        lastStepEighth = eighthSeconds;
        m_log.push_back({"Playbacks.OnBeatStep", nullptr, step});
    }
    void OnBeatMarkedStep() override { m_log.push_back({"Playbacks.OnBeatMarkedStep"}); }

    std::map<std::pair<int32_t, int32_t>, CPlayback*> playbacks;
    float lastStepEighth = 0.0f;

private:
    CallLog& m_log;
};

// One fired trigger as the action lists saw it.
struct Fired
{
    // Firing source and the trigger's type, specifier and value, with the value carried alongside.
    int source;
    uint32_t type;
    uint32_t specifier;
    uint32_t feature;
    CValue value;
};

class CFakeActionListManager : public CActionListManager
{
public:
    explicit CFakeActionListManager(CEngine* engine)
        : CActionListManager(engine, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr)
    {
    }
    void FireTrigger(int source, const CActionTrigger& trigger, const CValue& value) override
    {
        // The trigger's GetValue lands in feature. The entry is stored before onFire runs, so the
        // callback sees it as fired.back().
        fired.push_back({source, trigger.GetType(), trigger.GetSpecifier(), trigger.GetValue(), value});
        if (onFire)
        {
            onFire(fired.back());
        }
    }
    // Feature numbers in the order the triggers fired, with repeats kept.
    std::vector<uint32_t> Features() const
    {
        std::vector<uint32_t> features;
        for (const Fired& entry : fired)
        {
            features.push_back(entry.feature);
        }
        return features;
    }

    std::vector<Fired> fired;
    // Stands for an action that runs when the trigger fires.
    std::function<void(const Fired&)> onFire;
};

class CFakeWebServer : public CWebServer
{
public:
    CFakeWebServer(CEngine* engine, CallLog& log)
        : CWebServer(engine, nullptr, nullptr, nullptr, nullptr), m_log(log)
    {
    }
    // The enabled flag is logged as 1 or 0 and the port as the number, both with no object.
    void SetEnabled(bool enabled) override { m_log.push_back({"Web.SetEnabled", nullptr, enabled ? 1 : 0}); }
    void SetPort(uint32_t port) override { m_log.push_back({"Web.SetPort", nullptr, port}); }

private:
    CallLog& m_log;
};

// Every outgoing batch of an engine, in order.
class CBatchCollector : public CEngineReceiver
{
public:
    // Each list is copied, so batches hold what was dispatched even after the engine reuses its
    // own.
    void Dispatch(const CMacroList& list) override { batches.push_back(list); }
    std::vector<CMacroList> batches;
};

// A notification as an engine part would raise it.
inline CMacro Notification(TCmdClass classId, uint32_t code, int32_t level0 = -1, int32_t level1 = -1)
{
    // A Notify macro of the given class, with both index levels -1 unless given and the change
    // code as its value.
    CMacro macro(classId, TCmdCommand::Notify);
    macro.SetIndex(0, level0);
    macro.SetIndex(1, level1);
    macro.SetValue(CValue(code));
    return macro;
}

// A stepped engine whose relay targets are all recording fakes.
class CFakedEngine
{
public:
    // Members are built in declaration order, not in the order written here. The engine and log
    // exist before any fake takes them, and every fake exists before its swap points a slot at it.
    CFakedEngine()
        : fixtures(&engine), groups(&engine, log), selection(&engine, log), programmer(&engine, log),
          cueLists(&engine, log), stackLists(&engine, log), playbacks(&engine, log), actions(&engine),
          web(&engine, log), swapFixtures(CEngineTestAccess::FixtureManager(engine), &fixtures),
          swapGroups(CEngineTestAccess::GroupManager(engine), &groups),
          swapSelection(CEngineTestAccess::Selection(engine), &selection),
          swapProgrammer(CEngineTestAccess::Programmer(engine), &programmer),
          swapCueLists(CEngineTestAccess::CueListManager(engine), &cueLists),
          swapStackLists(CEngineTestAccess::StackListManager(engine), &stackLists),
          swapPlaybacks(CEngineTestAccess::PlaybackManager(engine), &playbacks),
          swapActions(CEngineTestAccess::ActionListManager(engine), &actions),
          swapWeb(CEngineTestAccess::WebServer(engine), &web)
    {
        // One delivery right after the proxy is set collects whatever the engine queued on its
        // own. Clearing that means a test's first Notify sees only its own batches.
        engine.SetProxy(&outbox);
        engine.DeliverOutgoing(0.0f);
        outbox.batches.clear();
    }
    // The proxy is cleared in the body, which runs before any member is destroyed, so the engine
    // never holds the collector after it is gone.
    ~CFakedEngine() { engine.SetProxy(nullptr); }

    // Notifies and returns what the interface was sent because of it.
    std::vector<CMacroList> Notify(const CMacro& macro)
    {
        // The outbox is cleared first, so the result holds only the batches this one notification
        // caused.
        outbox.batches.clear();
        engine.Notify(macro);
        engine.DeliverOutgoing(0.0f);
        return outbox.batches;
    }

    // Declared first, so built first and destroyed last, after every fake and swap.
    CEngine engine{CEngine::Stepped()};
    CallLog log;
    CBatchCollector outbox;
    CFakeFixtureManager fixtures;
    CFakeGroupManager groups;
    CFakeSelection selection;
    CFakeProgrammer programmer;
    CFakeCueListManager cueLists;
    CFakeStackListManager stackLists;
    CFakePlaybackManager playbacks;
    CFakeActionListManager actions;
    CFakeWebServer web;

private:
    // Declared last, so the swaps are destroyed first and put each original manager back before
    // the fakes they point at are destroyed.
    CSwap<CFixtureManager> swapFixtures;
    CSwap<CGroupManager> swapGroups;
    CSwap<CSelectionFixture> swapSelection;
    CSwap<CProgrammer> swapProgrammer;
    CSwap<CCueListManager> swapCueLists;
    CSwap<CStackListManager> swapStackLists;
    CSwap<CPlaybackManager> swapPlaybacks;
    CSwap<CActionListManager> swapActions;
    CSwap<CWebServer> swapWeb;
};
