/*
 * Tests the proxy node base on a three-level mirror: a manager, its groups and their members. A
 * count answer resizes a child list, announces it with NOTIFY_LIST and sends one batch of digest
 * requests. Each node's notice table turns engine notices into requests that are merged and
 * flushed once per frame, and a request still in flight is not sent again. Route walks a macro
 * down by class and by the index path in Index0 and Index1, dropping any path that names a missing
 * child. Other tests check answers that notify only on change, stale digests, the order in which
 * proxies end, the count limit and ReadIndex.
 */
#include "proxy/core/PrxNode.h"

#include "engine/Engine.h"
#include "engine/core/NotifyCode.h"
#include "engine/core/Observer.h"
#include "engine/core/Value.h"
#include "platform/Folders.h"
#include "proxy/core/Proxy.h"
#include "support/CapturedLog.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
// A small mirror for the protocol's sake: a manager (class 40) of groups
// (41) of members (42). The classes are stand-ins, not the group mirrors.
class CLeaf : public CPrxNode
{
public:
    explicit CLeaf(CPrxNode* owner) : CPrxNode(owner, TCmdClass::GroupMember) {}
    // Counts destructions across all tests, so a test compares against a value it took before
    // acting.
    ~CLeaf() override { ++destroyed; }
    std::string label;
    float level = 0.0f;
    static int destroyed;
    // The digest covers only the label. A digest answer built from another label therefore
    // differs.
    CDigest ComputeDigest() override
    {
        CDigestBuilder builder;
        builder.AddString(label);
        return builder.GetDigest();
    }

protected:
    const CPrxNoticeTable& GetNoticeTable() const override
    {
        // The first list is the request-all set, sent in this order on NOTIFY_UNKNOWN or a
        // differing digest. Each Asks entry maps one code to its requests, and Relays passes
        // NOTIFY_RELEASE on to observers without asking anything.
        static const CPrxNoticeTable table({TCmdCommand::GetLabel, TCmdCommand::GetLevel},
                                           {CPrxNoticeTable::Asks(NOTIFY_LABEL, {TCmdCommand::GetLabel}),
                                            CPrxNoticeTable::Asks(300, {TCmdCommand::GetLevel}),
                                            CPrxNoticeTable::Relays(NOTIFY_RELEASE)});
        return table;
    }
    void TakeAnswer(const CMacro& answer) override
    {
        if (answer.GetCommand() == TCmdCommand::GetLabel)
        {
            // Take assigns the value and notifies the given code only when the value changed. A
            // change also marks the digest stale up to the root.
            Take(label, answer.GetValue().GetText(), NOTIFY_LABEL);
        }
        else if (answer.GetCommand() == TCmdCommand::GetLevel)
        {
            Take(level, answer.GetValue().GetFloat(), 300);
        }
    }
};
int CLeaf::destroyed = 0;

class CGroupNode : public CPrxNode
{
public:
    // The factory builds a member for each new slot that a count answer or Resize adds.
    explicit CGroupNode(CPrxNode* owner)
        : CPrxNode(owner, TCmdClass::Group),
          members(AddChildList<CLeaf>(TCmdClass::GroupMember, [this]() { return new CLeaf(this); }))
    {
    }
    // Bound once, in the constructor, to the list that AddChildList returned.
    CPrxChildList<CLeaf>& members;
    CDigest ComputeDigest() override
    {
        CDigestBuilder builder;
        // A group's digest combines its members' digests, so a label change below it changes the
        // group's digest.
        members.AddDigests(builder);
        return builder.GetDigest();
    }

protected:
    const CPrxNoticeTable& GetNoticeTable() const override
    {
        // GetCount is the group's request-all set, which a NOTIFY_LIST notice on the group also
        // asks for.
        static const CPrxNoticeTable table({TCmdCommand::GetCount}, {});
        return table;
    }
};

class CManagerNode : public CPrxNode
{
public:
    // Routes lets GroupMember macros pass through a group into its member list, which gives the
    // two-level Index0/Index1 path.
    explicit CManagerNode(CProxy* root)
        : CPrxNode(root, TCmdClass::GroupManager),
          groups(AddChildList<CGroupNode>(TCmdClass::Group, [this]() { return new CGroupNode(this); })
                     .Routes({TCmdClass::GroupMember}))
    {
    }
    CPrxChildList<CGroupNode>& groups;

protected:
    const CPrxNoticeTable& GetNoticeTable() const override
    {
        static const CPrxNoticeTable table({TCmdCommand::GetCount}, {});
        return table;
    }
};

// Records every code with the subject's state read at that moment.
class CRecorder : public CObserver
{
public:
    // The callback runs after recording, so it may unobserve the subject in the middle of a
    // notification.
    void Update(CSubject* subject, int code) override
    {
        codes.push_back(code);
        subjects.push_back(subject);
        if (onUpdate)
        {
            onUpdate(subject, code);
        }
    }
    std::vector<int> codes;
    std::vector<CSubject*> subjects;
    std::function<void(CSubject*, int)> onUpdate;
};

struct SWorld
{
    CTempFolder data;
    boost::filesystem::path previous = DataDirectory();
    // Points the data directory at a temporary folder for the test's life and restores the
    // previous one afterwards.
    SWorld() { DataDirectory() = data.Path(); }
    ~SWorld() { DataDirectory() = previous; }
};

class PrxNode : public ::testing::Test
{
protected:
    // The manager is made with new and ended with CPrxNode::Destroy, the path that announces ends
    // and runs the cleaner's hooks.
    PrxNode() : engine(CEngine::Stepped()), root(&engine), manager(new CManagerNode(&root)) {}
    ~PrxNode() override { CPrxNode::Destroy(manager); }

    // An index of -1 means that level is not named.
    CMacro Answer(TCmdClass classId, TCmdCommand command, const CValue& value, int level0 = -1,
                  int level1 = -1)
    {
        CMacro macro(classId, command);
        macro.SetIndex0(level0);
        macro.SetIndex1(level1);
        macro.SetValue(value);
        return macro;
    }
    CMacro Notice(TCmdClass classId, uint32_t code, int level0 = -1, int level1 = -1)
    {
        return Answer(classId, TCmdCommand::Notify, CValue(code), level0, level1);
    }
    // Ends the frame: the merged requests leave; returns them.
    std::vector<CMacroList> Sent()
    {
        // Requests merge until FlushRequests, so this call marks the end of a frame.
        root.FlushRequests();
        std::vector<CMacroList> sent;
        while (!engine.IsIncomingEmpty())
        {
            sent.push_back(engine.PopIncoming());
        }
        return sent;
    }
    static std::vector<int> Commands(const std::vector<CMacroList>& batches)
    {
        std::vector<int> commands;
        for (const CMacroList& list : batches)
        {
            for (unsigned int i = 0; i < list.GetCount(); ++i)
            {
                commands.push_back(static_cast<int>(list.GetMacro(i).GetCommand()));
            }
        }
        return commands;
    }
    void Count(uint32_t n)
    {
        // A GetCount answer routed to the manager resizes its group list to n.
        manager->Route(Answer(TCmdClass::GroupManager, TCmdCommand::GetCount, CValue(n)));
    }

    SWorld world;
    CCapturedLog log;
    CEngine engine;
    CProxy root;
    CManagerNode* manager;
};
} // namespace

TEST_F(PrxNode, ACountAnswerCreatesAsksDigestsAndAnnouncesTheListOnce)
{
    CRecorder recorder;
    recorder.Observe(manager);
    Count(3);
    ASSERT_EQ(3u, manager->groups.GetCount());
    EXPECT_EQ((std::vector<int>{NOTIFY_LIST}), recorder.codes);
    std::vector<CMacroList> sent = Sent();
    ASSERT_EQ(1u, sent.size()) << "one batch for the whole digest round";
    ASSERT_EQ(3u, sent[0].GetCount());
    for (unsigned int i = 0; i < 3; ++i)
    {
        const CMacro request = sent[0].GetMacro(i);
        EXPECT_EQ(TCmdClass::Group, request.GetClassId());
        EXPECT_EQ(TCmdCommand::ccDigest, request.GetCommand());
        EXPECT_EQ(static_cast<int32_t>(i), request.GetIndex0());
        EXPECT_EQ(-1, request.GetIndex1());
    }

    // The same count again: nothing created or deleted, nothing announced,
    // every child still asked (once the first round was answered).
    for (int i = 0; i < 3; ++i)
    {
        // Marking each digest request answered lets the queue send it again. Without this, the
        // second Count would send nothing, because requests in flight are not repeated.
        root.GetRequestQueue().OnAnswer(Answer(TCmdClass::Group, TCmdCommand::ccDigest, CValue(), i));
    }
    recorder.codes.clear();
    Count(3);
    EXPECT_TRUE(recorder.codes.empty());
    EXPECT_EQ(3u, Commands(Sent()).size());
    recorder.Unobserve(manager);
}

TEST_F(PrxNode, AShrinkTrimsFromTheBackAndEachGoneChildAnnouncesItsEnd)
{
    Count(3);
    Sent();
    CGroupNode* first = manager->groups.Get(0);
    CGroupNode* second = manager->groups.Get(1);
    CGroupNode* third = manager->groups.Get(2);
    CRecorder recorder;
    recorder.Observe(third);
    recorder.Observe(manager);
    // Shrinking removes from the back, so the first two groups keep their pointers. The removed
    // child's NOTIFY_RELEASE comes before the list's NOTIFY_LIST.
    Count(2);
    EXPECT_EQ(first, manager->groups.Get(0));
    EXPECT_EQ(second, manager->groups.Get(1));
    ASSERT_FALSE(recorder.codes.empty());
    EXPECT_EQ(NOTIFY_RELEASE, recorder.codes.front());
    EXPECT_EQ(NOTIFY_LIST, recorder.codes.back());

    recorder.codes.clear();
    Sent();
    Count(0);
    EXPECT_EQ(0u, manager->groups.GetCount());
    EXPECT_EQ((std::vector<int>{NOTIFY_LIST}), recorder.codes);
    // With no children there is nothing to digest, so no batch leaves.
    EXPECT_TRUE(Sent().empty()) << "no digest request without children";
    recorder.UnobserveAll();
}

TEST_F(PrxNode, NoticesThatNameAnInsertionOrARemovalChangeOneChild)
{
    Count(2);
    CGroupNode* first = manager->groups.Get(0);
    CGroupNode* second = manager->groups.Get(1);
    // InsertAt shifts later indices up by one, and an index past the end appends.
    CGroupNode* inserted = manager->groups.InsertAt(1);
    ASSERT_NE(nullptr, inserted);
    EXPECT_EQ(1, inserted->GetIndex());
    EXPECT_EQ(2, second->GetIndex());
    CGroupNode* appended = manager->groups.InsertAt(99);
    EXPECT_EQ(manager->groups.Get(3), appended) << "past the end appends";
    // DestroyAt(0) leaves three groups at 0..2 (inserted, second, appended), so DestroyAt(3) names
    // nothing and fails.
    EXPECT_TRUE(manager->groups.DestroyAt(0));
    EXPECT_FALSE(manager->groups.DestroyAt(3));
    EXPECT_EQ(0, inserted->GetIndex());
    EXPECT_EQ(-1, manager->groups.IndexOf(first));
    EXPECT_EQ(3u, manager->groups.GetCount());
}

TEST_F(PrxNode, ACountAboveTheLimitMakesTheLimitAndLogsOncePerClass)
{
    // 9000 is clamped to kMaxCount. The log line mentions 8192, and a second count above the limit
    // logs nothing more for this class.
    Count(9000);
    EXPECT_EQ(CPrxChildListBase::kMaxCount, manager->groups.GetCount());
    Count(9001);
    size_t lines = 0;
    for (const std::string& text : log.Texts("Proxy"))
    {
        lines += text.find("above 8192") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(1u, lines);
}

TEST_F(PrxNode, RoutingDropsPathsThatLeadNowhere)
{
    Count(2);
    manager->groups.Get(1)->members.Resize(2);
    Sent();
    struct SRow
    {
        int level0;
        int level1;
        bool arrives;
    };
    // Only 1/1 names an existing member. Group 1 has members 0 and 1 only, group 2 does not exist,
    // group 0 has no members, and a negative group index reaches nothing.
    const SRow rows[] = {{1, 1, true},   {1, 2, false}, {1, -1, false}, {-1, 0, false},
                         {-7, 0, false}, {2, 0, false}, {0, 0, false}};
    for (const SRow& row : rows)
    {
        CLeaf* target = manager->groups.Get(1)->members.Get(1);
        target->label.clear();
        manager->Route(
            Answer(TCmdClass::GroupMember, TCmdCommand::GetLabel, CValue("x"), row.level0, row.level1));
        EXPECT_EQ(row.arrives ? "x" : "", target->label) << row.level0 << "/" << row.level1;
    }
    // A class the branch does not mirror goes nowhere either.
    manager->Route(Answer(TCmdClass::Cue, TCmdCommand::GetLabel, CValue("y"), 1, 1));
    EXPECT_EQ("", manager->groups.Get(1)->members.Get(1)->label);
    // Locate finds the same target without delivering anything, and returns null for a missing
    // member.
    EXPECT_EQ(manager->groups.Get(1)->members.Get(1),
              manager->Locate(Answer(TCmdClass::GroupMember, TCmdCommand::Unknown, CValue(), 1, 1)));
    EXPECT_EQ(nullptr, manager->Locate(Answer(TCmdClass::GroupMember, TCmdCommand::Unknown, CValue(), 1, 5)));
}

TEST_F(PrxNode, NoticesFollowTheTableAndUnlistedCodesCostNothing)
{
    Count(1);
    CGroupNode* group = manager->groups.Get(0);
    group->members.Resize(1);
    Sent();
    struct SRow
    {
        uint32_t code;
        std::vector<int> requests;
    };
    const SRow rows[] = {
        {NOTIFY_UNKNOWN, {13, 118}},               // the request-all set, in order
        {NOTIFY_LABEL, {13}},        {300, {118}}, // a hot-path notice asks its one property
        {NOTIFY_MODIFIED, {}},       {NOTIFY_RELEASE, {}}, {77, {}}, // unlisted: ignored, never the whole set
    };
    for (const SRow& row : rows)
    {
        // Each row's requests are marked answered below, so a later row's identical request is not
        // held back as still in flight.
        manager->Route(Notice(TCmdClass::GroupMember, row.code, 0, 0));
        EXPECT_EQ(row.requests, Commands(Sent())) << row.code;
        // Let the requests count as answered.
        for (int command : row.requests)
        {
            root.GetRequestQueue().OnAnswer(
                Answer(TCmdClass::GroupMember, static_cast<TCmdCommand>(command), CValue(), 0, 0));
        }
    }
    // The list code of a child list asks for that list's count.
    manager->Route(Notice(TCmdClass::Group, NOTIFY_LIST, 0));
    EXPECT_EQ((std::vector<int>{1}), Commands(Sent()));
}

TEST_F(PrxNode, ARelayedEndIsPassedToTheObservers)
{
    Count(1);
    CGroupNode* group = manager->groups.Get(0);
    group->members.Resize(1);
    CRecorder recorder;
    recorder.Observe(group->members.Get(0));
    // A relayed code reaches the observers without any request being sent.
    manager->Route(Notice(TCmdClass::GroupMember, NOTIFY_RELEASE, 0, 0));
    EXPECT_EQ((std::vector<int>{NOTIFY_RELEASE}), recorder.codes);
    recorder.UnobserveAll();
}

TEST_F(PrxNode, FortyEightNoticesInOneFrameCostOneCount)
{
    // 48 identical notices in one frame merge into a single GetCount request.
    for (int i = 0; i < 48; ++i)
    {
        manager->Route(Notice(TCmdClass::GroupManager, NOTIFY_UNKNOWN));
    }
    std::vector<CMacroList> sent = Sent();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(1u, sent[0].GetCount());
    // Still on its way: the next frame's notice asks nothing more ...
    manager->Route(Notice(TCmdClass::GroupManager, NOTIFY_UNKNOWN));
    EXPECT_TRUE(Sent().empty());
    // ... until the answer came.
    CMacroList answer;
    answer.Add(Answer(TCmdClass::GroupManager, TCmdCommand::GetCount, CValue(0u)));
    // Only an answer clears the in-flight mark; after it, the notice that follows asks again.
    root.GetRequestQueue().OnAnswer(answer.GetMacro(0));
    manager->Route(Notice(TCmdClass::GroupManager, NOTIFY_UNKNOWN));
    EXPECT_EQ(1u, Commands(Sent()).size());
}

TEST_F(PrxNode, ADigestAnswerAsksForEverythingOnlyWhenItDiffers)
{
    Count(1);
    CGroupNode* group = manager->groups.Get(0);
    group->members.Resize(1);
    CLeaf* leaf = group->members.Get(0);
    Sent();
    // A digest equal to the leaf's own asks nothing, while a different one asks for the full
    // request-all set.
    leaf->Route(Answer(TCmdClass::GroupMember, TCmdCommand::ccDigest, CValue(leaf->GetDigest()), 0, 0));
    EXPECT_TRUE(Sent().empty());
    CDigestBuilder other;
    other.AddString("another label");
    leaf->Route(Answer(TCmdClass::GroupMember, TCmdCommand::ccDigest, CValue(other.GetDigest()), 0, 0));
    EXPECT_EQ((std::vector<int>{13, 118}), Commands(Sent()));
}

TEST_F(PrxNode, AnswersNotifyOnlyAChangeAndANotANumberAlwaysIsOne)
{
    Count(1);
    CGroupNode* group = manager->groups.Get(0);
    group->members.Resize(1);
    CLeaf* leaf = group->members.Get(0);
    CRecorder recorder;
    recorder.Observe(leaf);
    leaf->Route(Answer(TCmdClass::GroupMember, TCmdCommand::GetLabel, CValue("a"), 0, 0));
    leaf->Route(Answer(TCmdClass::GroupMember, TCmdCommand::GetLabel, CValue("a"), 0, 0));
    // NaN never compares equal to itself, so a repeated NaN counts as a change and notifies again.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    leaf->Route(Answer(TCmdClass::GroupMember, TCmdCommand::GetLevel, CValue(nan), 0, 0));
    leaf->Route(Answer(TCmdClass::GroupMember, TCmdCommand::GetLevel, CValue(nan), 0, 0));
    EXPECT_EQ((std::vector<int>{NOTIFY_LABEL, 300, 300}), recorder.codes);
    recorder.UnobserveAll();
}

TEST_F(PrxNode, AStaleMarkClimbsToTheRootOnce)
{
    Count(1);
    CGroupNode* group = manager->groups.Get(0);
    group->members.Resize(1);
    CLeaf* leaf = group->members.Get(0);
    // Reading the digests clears the stale marks, so the check below starts from a fresh state.
    manager->GetDigest();
    group->GetDigest();
    const CDigest before = group->GetDigest();
    ASSERT_FALSE(manager->IsDigestStale());
    leaf->Route(Answer(TCmdClass::GroupMember, TCmdCommand::GetLabel, CValue("new"), 0, 0));
    EXPECT_TRUE(leaf->IsDigestStale());
    EXPECT_TRUE(group->IsDigestStale());
    EXPECT_TRUE(manager->IsDigestStale());
    EXPECT_NE(before, group->GetDigest());
}

TEST_F(PrxNode, AProxyAnnouncesItsEndWhileWholeAndItsChildrenLastFirst)
{
    Count(1);
    CGroupNode* group = manager->groups.Get(0);
    group->members.Resize(2);
    group->members.Get(0)->label = "first";
    group->members.Get(1)->label = "second";
    std::vector<std::string> heard;
    CRecorder recorder;
    // Each recorder stops observing at the first NOTIFY_RELEASE it hears. The group ends while it
    // still holds both members, then the members end from the last one to the first.
    recorder.onUpdate = [&heard, &recorder, group](CSubject* subject, int code)
    {
        if (code != NOTIFY_RELEASE)
        {
            return;
        }
        // Widgets stop observing at the first end they hear.
        recorder.Unobserve(subject);
        if (subject == group)
        {
            // The group is whole: its members are still there to read.
            heard.push_back("group of " + std::to_string(group->members.GetCount()));
        }
        else
        {
            heard.push_back(static_cast<CLeaf*>(subject)->label);
        }
    };
    recorder.Observe(group);
    recorder.Observe(group->members.Get(0));
    recorder.Observe(group->members.Get(1));
    std::vector<std::string> cleaned;
    // The hook records each destroyed node's class id in destruction order: the group comes before
    // its members.
    const int hook =
        root.GetCleaner().Add([&cleaned](CPrxNode* node)
                              { cleaned.push_back(std::to_string(static_cast<int>(node->GetClassId()))); });
    const int destroyedBefore = CLeaf::destroyed;
    Count(0);
    root.GetCleaner().Remove(hook);
    ASSERT_GE(heard.size(), 3u);
    EXPECT_EQ("group of 2", heard[0]);
    EXPECT_EQ("second", heard[1]);
    EXPECT_EQ("first", heard[2]);
    EXPECT_EQ(3u, heard.size());
    EXPECT_EQ((std::vector<std::string>{"41", "42", "42"}), cleaned);
    // Two leaves were destroyed. The group's destruction adds nothing, since only the CLeaf
    // destructor increments the count.
    EXPECT_EQ(destroyedBefore + 2, CLeaf::destroyed);
}

TEST(PrxNodeValues, AFloatIndexOutsideTheIntRangeReadsAsNone)
{
    struct SRow
    {
        float value;
        int32_t index;
    };
    // Values truncate toward zero, so 3.7 gives 3 and -0.5 gives 0. NaN, both infinities and
    // anything beyond the int range read as -1, while 2147483520, the largest float below 2^31,
    // still converts.
    const SRow rows[] = {{0.0f, 0},
                         {3.7f, 3},
                         {-0.5f, 0},
                         {-1.0f, -1},
                         {std::numeric_limits<float>::quiet_NaN(), -1},
                         {std::numeric_limits<float>::infinity(), -1},
                         {-std::numeric_limits<float>::infinity(), -1},
                         {1e10f, -1},
                         {-1e10f, -1},
                         {2147483520.0f, 2147483520}};
    for (const SRow& row : rows)
    {
        EXPECT_EQ(row.index, CPrxNode::ReadIndex(CValue(row.value))) << row.value;
    }
}

TEST(PrxNodeValues, AStandAloneProxyStillReleasesItsChildren)
{
    // Without a root nothing is sent and nothing fails; deleting without
    // Destroy still takes the children down.
    const int before = CLeaf::destroyed;
    {
        // With a null root, routing a notice sends nothing and must not fail.
        CManagerNode manager(nullptr);
        manager.groups.Resize(1);
        manager.groups.Get(0)->members.Resize(3);
        manager.Route(CMacro(TCmdClass::GroupManager, TCmdCommand::Notify));
        // The third member's index is 2.
        EXPECT_EQ(0, manager.groups.Get(0)->members.Get(2)->GetIndex() - 2);
    }
    EXPECT_EQ(before + 3, CLeaf::destroyed);
}
