#include "engine/cues/StackItem.h"

#include "support/CapturedLog.h"
#include "support/StackTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
typedef CStackBench B;
const TCmdCommand kSetCue = static_cast<TCmdCommand>(375);
} // namespace

// The interface gives a re-created or pasted item its cue with command 375
// and an Unsigned index; 4294967295 is the list's next cue.
TEST(StackItem, TheCueIsSetByAnUnsignedIndexAndAnnounced)
{
    CStackBench bench;
    CCapturedLog log;
    CRecordingCueList* a = bench.Fake("A");
    CStackList* list = bench.List({{a}});
    CStackItem* item = list->GetStack(0)->GetItem(0);
    item->SetModified(false);
    bench.Outgoing();
    bench.Send(B::Message(TCmdClass::StackItem, kSetCue, CValue(3u), 0, 0, 0));
    EXPECT_EQ(3, item->GetCue());
    EXPECT_TRUE(item->IsModified());
    EXPECT_EQ((std::vector<uint32_t>{92}), bench.Codes(TCmdClass::StackItem));
    std::vector<CMacro> answers =
        bench.Send(B::Message(TCmdClass::StackItem, TCmdCommand::ccGetIndex, CValue(), 0, 0, 0));
    ASSERT_EQ(1u, answers.size());
    EXPECT_EQ(CValue(3.0f), answers[0].GetValue());
    // The same cue again: nothing to announce.
    bench.Send(B::Message(TCmdClass::StackItem, kSetCue, CValue(3u), 0, 0, 0));
    EXPECT_TRUE(bench.Codes(TCmdClass::StackItem).empty());
    bench.Send(B::Message(TCmdClass::StackItem, kSetCue, CValue(4294967295u), 0, 0, 0));
    EXPECT_EQ(-1, item->GetCue());
    // A String or a Float names no cue; an index past the int range is
    // refused with a line.
    bench.Send(B::Message(TCmdClass::StackItem, kSetCue, CValue("2"), 0, 0, 0));
    bench.Send(B::Message(TCmdClass::StackItem, kSetCue, CValue(2.0f), 0, 0, 0));
    EXPECT_EQ(-1, item->GetCue());
    bench.Send(B::Message(TCmdClass::StackItem, kSetCue, CValue(3000000000u), 0, 0, 0));
    EXPECT_EQ(-1, item->GetCue());
    EXPECT_TRUE(log.Mentions("StackList", "3000000000"));
    // A started item goes to its cue.
    bench.Send(B::Message(TCmdClass::StackItem, kSetCue, CValue(1u), 0, 0, 0));
    bench.Calls();
    item->Start();
    EXPECT_EQ((std::vector<std::string>{"A.Jump 1"}), bench.Calls());
}

TEST(StackItem, ItsDigestCoversLabelCueAndLevelInThatOrder)
{
    CStackBench bench;
    CRecordingCueList* a = bench.Fake("A");
    CStackItem* item = bench.List({{a}})->GetStack(0)->GetItem(0);
    item->SetCue(2, true);
    item->SetLevel(0.5f, true);
    CDigestBuilder builder;
    builder.AddString("A");
    builder.AddInt(2);
    builder.AddFloat(0.5f);
    EXPECT_EQ(builder.GetDigest().ToText(), item->GetDigest().ToText());
    item->SetCue(-5, false);
    EXPECT_EQ(2, item->GetCue()) << "below -1 is no cue";
}

// A cue list's new label is its items' label: each item that starts it says
// so, and its digest follows.
TEST(StackItem, ARenamedCueListIsAnnouncedByEveryItemThatStartsIt)
{
    CStackBench bench;
    CRecordingCueList* a = bench.Fake("A");
    CRecordingCueList* b = bench.Fake("B");
    CStackList* list = bench.List({{a, b}, {a}});
    CStackItem* first = list->GetStack(0)->GetItem(0);
    const CDigest before = first->GetDigest();
    bench.Outgoing();
    bench.stacks->OnCueListRenamed(a);
    EXPECT_EQ("A", first->GetLabel());
    a->SetLabel("Intro");
    bench.stacks->OnCueListRenamed(a);
    EXPECT_EQ("Intro", first->GetLabel());
    EXPECT_NE(before.ToText(), first->GetDigest().ToText());
    std::vector<CMacro> notices;
    for (const CMacro& macro : bench.Outgoing())
    {
        if (macro.GetClassId() == TCmdClass::StackItem && macro.GetValue().GetUnsigned() == 289)
        {
            notices.push_back(macro);
        }
    }
    ASSERT_EQ(4u, notices.size()) << "two items, each told twice";
    EXPECT_EQ(1, notices[3].GetIndex1());
    EXPECT_EQ("B", list->GetStack(0)->GetItem(1)->GetLabel());
}

// Through the engine: a label set by message reaches the items.
TEST(StackItem, ALabelSetOnTheCueListReachesItsItems)
{
    CStackBench bench;
    CCueList* list = bench.cueLists->AddCueList("Verse", -1, true);
    CStackList* stacks = bench.List({{list}});
    CMacro rename(TCmdClass::CueList, TCmdCommand::SetLabel);
    rename.SetIndex0(0);
    rename.SetValue(CValue("Chorus"));
    bench.Send(rename);
    CStackItem* item = stacks->GetStack(0)->GetItem(0);
    EXPECT_EQ("Chorus", item->GetLabel());
    EXPECT_EQ((std::vector<uint32_t>{289}), bench.Codes(TCmdClass::StackItem));
}
