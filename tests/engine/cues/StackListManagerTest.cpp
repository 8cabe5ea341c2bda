/*
 * Tests the manager that holds every stack list, through the bench's message path and through
 * direct calls. It covers unique labels, the insert position of a new list, removal by index or
 * label, moves, which cue lists count as in use, gathering, firing and storing the stack buffer,
 * the modified flag and the digest. Message tests check the manager's notification codes, in
 * order, with bench.Codes. The section tests build a cue-list manager and a stack-list manager
 * without an engine in CShowLists. They pair ReadStackLists with WriteStackLists, so a file that
 * reads in and writes out unchanged proves both directions.
 */
#include "engine/cues/StackListManager.h"

#include "support/StackTestSupport.h"

#include <cmath>

// The collection of stack lists: labels, adding, removing, moving, the
// stack buffer, the modified flag, and the stacklists section of the show.

namespace
{
typedef std::vector<std::string> Strings;
typedef CStackBench B;

// Collects the labels in index order, so one comparison checks both the set of lists and their
// order.
Strings Labels(const CStackListManager& manager)
{
    Strings labels;
    for (uint32_t i = 0; i < manager.GetCountStackList(); ++i)
    {
        labels.push_back(manager.GetStackList(static_cast<int>(i))->GetLabel());
    }
    return labels;
}

// Cue lists and stack lists without an engine, as a show file reads them.
class CShowLists
{
public:
    // Turning whitespace condensing off is a global TinyXML setting, and it stays on after this
    // object is gone. Without it, labels such as "  padded  " and "tab\there" would not survive a
    // read, and the written text would no longer match the golden file byte for byte.
    CShowLists() : cueLists(nullptr), stacks(nullptr, &cueLists) { TiXmlBase::SetCondenseWhiteSpace(false); }
    // Shutdown runs while both managers still exist. The stack lists are destroyed first, since
    // they are declared after the cue lists.
    ~CShowLists() { stacks.Shutdown(); }

    // Declared before stacks so that it is constructed first, because stacks takes its address in
    // the constructor.
    CCueListManager cueLists;
    CStackListManager stacks;
};
} // namespace

// Three empty labels give StackList01 to 03. Removing by "stacklist01" shows that labels match
// without regard to case, and the next empty label reuses the freed number 01 while the list goes
// at the end. "Intro" clashes with "INTRO", so it becomes "Intro - Copy", and the next one becomes
// "Intro - Copy (2)". FindByLabel ignores case but not a trailing space.
TEST(StackListManager, NewListsGetLabelsNoOtherListHas)
{
    CStackBench bench;
    for (int i = 0; i < 3; ++i)
    {
        bench.Send(B::Message(TCmdClass::StackListManager, TCmdCommand::Add, CValue("")));
    }
    EXPECT_EQ((Strings{"StackList01", "StackList02", "StackList03"}), Labels(*bench.stacks));
    bench.Send(B::Message(TCmdClass::StackListManager, TCmdCommand::Remove, CValue("stacklist01")));
    bench.Send(B::Message(TCmdClass::StackListManager, TCmdCommand::Add, CValue("")));
    EXPECT_EQ((Strings{"StackList02", "StackList03", "StackList01"}), Labels(*bench.stacks));

    bench.stacks->AddStackList("INTRO", -1, false);
    bench.stacks->AddStackList("Intro", -1, false);
    bench.stacks->AddStackList("Intro", -1, false);
    EXPECT_EQ("Intro - Copy", bench.stacks->GetStackList(4)->GetLabel());
    EXPECT_EQ("Intro - Copy (2)", bench.stacks->GetStackList(5)->GetLabel());
    EXPECT_EQ(bench.stacks->GetStackList(3), bench.stacks->FindByLabel("intro"));
    EXPECT_EQ(nullptr, bench.stacks->FindByLabel("Intro "));
}

// With two lists, a position inside 0..1 inserts before the list there. Position -1, position 2
// (the count) and position 7 all append.
TEST(StackListManager, AddingAtAPositionInsertsBeforeTheListThereOtherwiseAtTheEnd)
{
    struct Case
    {
        int position;
        Strings labels;
    };
    // 0 puts it first, so undoing the removal of the first list puts it back
    // where it was.
    const Case cases[] = {{0, {"New", "A", "B"}},
                          {1, {"A", "New", "B"}},
                          {-1, {"A", "B", "New"}},
                          {2, {"A", "B", "New"}},
                          {7, {"A", "B", "New"}}};
    for (const Case& c : cases)
    {
        CStackBench bench;
        bench.stacks->AddStackList("A", -1, true);
        bench.stacks->AddStackList("B", -1, true);
        bench.Send(B::Message(TCmdClass::StackListManager, TCmdCommand::Add, CValue("New"), c.position));
        EXPECT_EQ(c.labels, Labels(*bench.stacks)) << "position " << c.position;
    }
}

// With two lists, index 2 is out of range, "C" names no list, and a Float is neither an index nor
// a label. None of them removes anything, sends a notification or sets the modified flag.
TEST(StackListManager, RemoveTakesAnIndexOrALabelAndNothingElse)
{
    CStackBench bench;
    bench.stacks->AddStackList("A", -1, true);
    bench.stacks->AddStackList("B", -1, true);
    bench.stacks->SetModified(false);
    bench.Outgoing();
    bench.Send(B::Message(TCmdClass::StackListManager, TCmdCommand::Remove, CValue(2u)));
    bench.Send(B::Message(TCmdClass::StackListManager, TCmdCommand::Remove, CValue("C")));
    bench.Send(B::Message(TCmdClass::StackListManager, TCmdCommand::Remove, CValue(0.0f)));
    EXPECT_EQ((Strings{"A", "B"}), Labels(*bench.stacks));
    EXPECT_TRUE(bench.Codes(TCmdClass::StackListManager).empty());
    EXPECT_FALSE(bench.stacks->IsModified());

    // A real removal notifies the list change first and then the modified flag.
    bench.Send(B::Message(TCmdClass::StackListManager, TCmdCommand::Remove, CValue(0u)));
    EXPECT_EQ((Strings{"B"}), Labels(*bench.stacks));
    EXPECT_EQ((std::vector<uint32_t>{NOTIFY_LIST, NOTIFY_MODIFIED}),
              bench.Codes(TCmdClass::StackListManager));
    std::vector<CMacro> answers = bench.Send(B::Message(TCmdClass::StackListManager, TCmdCommand::GetCount));
    ASSERT_EQ(1u, answers.size());
    EXPECT_EQ(CValue(1u), answers[0].GetValue());
}

// Position 0 (A) moved by 1.7 truncates to one place, giving B, A, C. In a move, the modified
// notice comes before the list notice, the reverse of the order for a removal.
TEST(StackListManager, MoveReordersTheLists)
{
    CStackBench bench;
    for (const char* label : {"A", "B", "C"})
    {
        bench.stacks->AddStackList(label, -1, true);
    }
    bench.stacks->SetModified(false);
    bench.Outgoing();
    bench.Send(B::Message(TCmdClass::StackListManager, TCmdCommand::Move, CValue(1.7f), 0));
    EXPECT_EQ((Strings{"B", "A", "C"}), Labels(*bench.stacks));
    EXPECT_EQ((std::vector<uint32_t>{NOTIFY_MODIFIED, NOTIFY_LIST}),
              bench.Codes(TCmdClass::StackListManager));
    // B at 0 moved by 5 would land at 5, which is past the end, so it stops at index 2.
    bench.Send(B::Message(TCmdClass::StackListManager, TCmdCommand::Move, CValue(5.0f), 0));
    EXPECT_EQ((Strings{"A", "C", "B"}), Labels(*bench.stacks)) << "stops at the end";
    bench.Outgoing();

    // Nothing moves: an index out of range, beyond 511 places, no number,
    // a value that is no Float, the first list upward.
    bench.Send(B::Message(TCmdClass::StackListManager, TCmdCommand::Move, CValue(1.0f), 3));
    bench.Send(B::Message(TCmdClass::StackListManager, TCmdCommand::Move, CValue(-512.0f), 2));
    bench.Send(B::Message(TCmdClass::StackListManager, TCmdCommand::Move, CValue(std::nanf("")), 2));
    bench.Send(B::Message(TCmdClass::StackListManager, TCmdCommand::Move, CValue(1u), 0));
    bench.Send(B::Message(TCmdClass::StackListManager, TCmdCommand::Move, CValue(-1.0f), 0));
    EXPECT_EQ((Strings{"A", "C", "B"}), Labels(*bench.stacks));
    EXPECT_TRUE(bench.Codes(TCmdClass::StackListManager).empty());
}

// "other" is paused with stack 0 current after JumpTo(0), so A counts and B, in stack 1, does not.
// The asking list is excluded even if it is the one that holds A, and a null cue list is never in
// use.
TEST(StackListManager, ACueListIsInUseOnlyInTheCurrentStackOfAnotherRunningList)
{
    CStackBench bench;
    CRecordingCueList* a = bench.Fake("A");
    CRecordingCueList* b = bench.Fake("B");
    CStackList* asking = bench.List({{a}});
    CStackList* other = bench.List({{a}, {b}});
    EXPECT_FALSE(bench.stacks->IsCueListInUse(a, asking)) << "a stopped list holds nothing";
    other->JumpTo(0);
    other->Pause();
    EXPECT_TRUE(bench.stacks->IsCueListInUse(a, asking)) << "paused with A in its current stack";
    EXPECT_FALSE(bench.stacks->IsCueListInUse(b, asking)) << "B is only in a stack that is not current";
    EXPECT_FALSE(bench.stacks->IsCueListInUse(a, other)) << "the asking list does not count";
    EXPECT_FALSE(bench.stacks->IsCueListInUse(nullptr, asking));
}

// Paused ends up paused and Held is held at 0.4. Gathering Held a second time returns null and
// adds nothing.
TEST(StackListManager, FiringTheStackBufferStartsItsListsAtFullLevelAndEmptiesIt)
{
    CStackBench bench;
    CRecordingCueList* paused = bench.Fake("Paused");
    CRecordingCueList* held = bench.Fake("Held");
    paused->SetState(clsPaused);
    paused->Stop();
    paused->SetState(clsPaused);
    held->AddHolder(0);
    held->SetLevel(0.4f);
    bench.stacks->AddToStackBuffer(paused);
    bench.stacks->AddToStackBuffer(held);
    EXPECT_EQ(nullptr, bench.stacks->AddToStackBuffer(held)) << "a list is gathered once";
    // The operator's stack mode names a list that does not exist: the item
    // is there and starts nothing.
    bench.Send(B::Message(TCmdClass::StackListManager, static_cast<TCmdCommand>(313), CValue("Ghost")));
    EXPECT_EQ(3u, bench.stacks->GetStackBuffer().GetCountItem());
    EXPECT_FALSE(bench.stacks->IsStackBufferEmpty());
    // The buffer now has three items, and the Ghost item records no calls when fired.
    bench.Calls(true);

    // Items fire in the order they were gathered. Each fired cue list first has its level pushed
    // to 1.00. A paused list is jumped to cue 0, and a held list gets Go. No list is released.
    bench.stacks->FireStackBuffer();
    EXPECT_EQ((Strings{"Paused.Level 1.00", "Paused.Jump 0", "Held.Level 1.00", "Held.Go"}),
              bench.Calls(true))
        << "nothing is released";
    EXPECT_TRUE(bench.stacks->IsStackBufferEmpty());
    EXPECT_TRUE(bench.stacks->GetStackList(0) == nullptr) << "firing stores nothing";
}

// The label "SHOW" matches the list "Show" without regard to case. The buffer becomes a new stack
// 1 after the list's existing stack.
TEST(StackListManager, StoringTheStackBufferAddsAStackOfItsListsAsTheyStandNow)
{
    CStackBench bench;
    CRecordingCueList* a = bench.Fake("A");
    CRecordingCueList* b = bench.Fake("B");
    CStackList* show = bench.List({{}}, "Show");
    bench.stacks->AddToStackBuffer(a);
    bench.stacks->AddToStackBuffer(b);
    // Between gathering and storing, A is paused at its first cue and B
    // is held by a fader at 0.6.
    a->SetState(clsPaused);
    a->Stop();
    a->SetState(clsPaused);
    b->AddHolder(0);
    b->SetLevel(0.6f);
    // The stored items take A's cue 0 and B's level 0.6 from the moment of storing, not from when
    // they were gathered. The new stack is Halt with no delay.
    bench.Send(B::Message(TCmdClass::StackListManager, static_cast<TCmdCommand>(314), CValue("SHOW")));
    ASSERT_EQ(2u, show->GetCountStack());
    const CStack* stored = show->GetStack(1);
    ASSERT_EQ(2u, stored->GetCountItem());
    EXPECT_EQ(a, stored->GetItem(0)->GetCueList());
    EXPECT_EQ(0, stored->GetItem(0)->GetCue());
    EXPECT_EQ(b, stored->GetItem(1)->GetCueList());
    EXPECT_FLOAT_EQ(0.6f, stored->GetItem(1)->GetLevel());
    EXPECT_EQ(ccondHalt, stored->GetCondition());
    EXPECT_EQ(0.0, stored->GetDelay().GetSeconds());
    EXPECT_TRUE(bench.stacks->IsStackBufferEmpty());

    // A label that names no list stores into a new one.
    bench.stacks->AddToStackBuffer(a);
    // The only other list is "Show", so the new list takes the first default label, StackList01,
    // and is appended at index 1.
    bench.Send(B::Message(TCmdClass::StackListManager, static_cast<TCmdCommand>(314), CValue("Nowhere")));
    ASSERT_EQ(2u, bench.stacks->GetCountStackList());
    CStackList* added = bench.stacks->GetStackList(1);
    EXPECT_EQ("StackList01", added->GetLabel());
    ASSERT_EQ(1u, added->GetCountStack());
    EXPECT_EQ(a, added->GetStack(0)->GetItem(0)->GetCueList());
}

// Neither clearing an empty manager nor filling the stack buffer sets the flag. WriteStackLists
// clears the flag on the manager, the list and the item. A change to one item's level sets the
// manager's flag again, and SetModified(false) on the manager clears the flags below it.
TEST(StackListManager, TheModifiedFlagCoversTheListsButNotTheStackBuffer)
{
    CStackBench bench;
    CRecordingCueList* a = bench.Fake("A");
    EXPECT_FALSE(bench.stacks->IsModified());
    bench.stacks->Clear();
    EXPECT_FALSE(bench.stacks->IsModified()) << "clearing nothing marks nothing";
    bench.stacks->AddToStackBuffer(a);
    EXPECT_FALSE(bench.stacks->IsModified());

    CStackList* list = bench.List({{a}});
    EXPECT_TRUE(bench.stacks->IsModified()) << "a new list is modified";
    WriteStackLists(*bench.stacks);
    EXPECT_FALSE(bench.stacks->IsModified());
    EXPECT_FALSE(list->IsModified());
    EXPECT_FALSE(list->GetStack(0)->GetItem(0)->IsModified());
    list->GetStack(0)->GetItem(0)->SetLevel(0.5f, false);
    EXPECT_TRUE(bench.stacks->IsModified());
    bench.stacks->SetModified(false);
    EXPECT_FALSE(list->GetStack(0)->IsModified());
    bench.stacks->Clear();
    EXPECT_TRUE(bench.stacks->IsModified());
}

// An empty manager's digest equals a builder that was given nothing. With one list, it equals a
// builder given only that list's digest, and ccDigest answers with that same value.
TEST(StackListManager, TheDigestOfAnEmptyManagerIsThatOfNoInput)
{
    CStackBench bench;
    CDigestBuilder nothing;
    EXPECT_EQ(nothing.GetDigest(), bench.stacks->GetDigest());
    CStackList* list = bench.List({});
    CDigestBuilder one;
    one.AddDigest(list->GetDigest());
    EXPECT_EQ(one.GetDigest(), bench.stacks->GetDigest());
    std::vector<CMacro> answers = bench.Send(B::Message(TCmdClass::StackListManager, TCmdCommand::ccDigest));
    ASSERT_EQ(1u, answers.size());
    EXPECT_EQ(CValue(one.GetDigest()), answers[0].GetValue());
}

// After Unbind the manager has no lists. An item labelled "X" and added afterwards stays
// unresolved even once cue list "X" exists. Bind is called again before the bench goes out of
// scope.
TEST(StackListManager, TheEngineTakesItsListsAwayAtTeardown)
{
    CStackBench bench;
    bench.List({{}}, "Show");
    bench.stacks->Unbind();
    EXPECT_EQ(0u, bench.stacks->GetCountStackList());
    // Without its cue-list manager a name resolves to nothing.
    bench.stacks->AddStackList("Late", -1, true)
        ->AddStack(-1, true)
        ->AddItem(nullptr, true)
        ->SetLabel("X", true);
    bench.cueLists->AddCueList("X", -1, true);
    EXPECT_EQ(nullptr, bench.stacks->GetStackList(0)->GetStack(0)->GetItem(0)->GetCueList());
    bench.stacks->Bind();
}

// ---------------------------------------------------------------------------
// The stacklists section

TEST(StackListManager, TheStackListsSectionReadsAndWritesTheGoldenFile)
{
    // The cue lists are created before the read so that items resolve by label; "Verse" is cue
    // list 1. The second stack list names a cue list that does not exist. Reading leaves the
    // modified flag clear, and writing reproduces the golden text exactly.
    CShowLists show;
    for (const char* label : {"Intro", "Verse", "Chorus"})
    {
        show.cueLists.AddCueList(label, -1, true);
    }
    const std::string golden = ReadStackGolden("stacklists.xml");
    ASSERT_FALSE(golden.empty());
    ReadStackLists(show.stacks, golden);
    ASSERT_EQ(2u, show.stacks.GetCountStackList());
    CStackList* list = show.stacks.GetStackList(0);
    EXPECT_FALSE(list->GetLoop());
    EXPECT_FLOAT_EQ(0.75f, list->GetSpeed());
    ASSERT_EQ(3u, list->GetCountStack());
    EXPECT_EQ(ccondFollow, list->GetStack(1)->GetCondition());
    EXPECT_EQ(2.5, list->GetStack(1)->GetDelay().GetSeconds());
    const CStackItem* verse = list->GetStack(0)->GetItem(1);
    EXPECT_EQ(show.cueLists.GetCueList(1), verse->GetCueList());
    EXPECT_EQ(2, verse->GetCue());
    EXPECT_FLOAT_EQ(0.5f, verse->GetLevel());
    EXPECT_EQ(nullptr, show.stacks.GetStackList(1)->GetStack(0)->GetItem(0)->GetCueList())
        << "an item whose list does not exist is kept unresolved";
    EXPECT_FALSE(show.stacks.IsModified());
    EXPECT_EQ(golden, WriteStackLists(show.stacks));
}

// Each text serves as a cue-list label, a stack label, the label of a resolved item and of an
// unresolved item, and the label of stack list i+1. Stack list 0 holds all the stacks. The second
// reader creates its cue lists in the same order, so cue list i must resolve for stack i. Writing
// a second time must give the same text as the first write.
TEST(StackListManager, HostileTextRoundTrips)
{
    const std::string longLabel(5000, 'x');
    const std::string hostile[] = {"Licht \xC3\xBC \xE2\x82\xAC", "&<>\"' ]]> --", longLabel, "  padded  ",
                                   "tab\there"};
    CShowLists first;
    CStackList* list = first.stacks.AddStackList("", -1, true);
    for (const std::string& text : hostile)
    {
        first.cueLists.AddCueList(text, -1, true);
        CStack* stack = list->AddStack(-1, true);
        stack->SetLabel(text);
        stack->AddItem(first.cueLists.FindByLabel(text), true);
        stack->AddItem(nullptr, true)->SetLabel(text + " unresolved", true);
        first.stacks.AddStackList(text, -1, true);
    }
    const std::string written = WriteStackLists(first.stacks);

    CShowLists second;
    for (const std::string& text : hostile)
    {
        second.cueLists.AddCueList(text, -1, true);
    }
    ReadStackLists(second.stacks, written);
    ASSERT_EQ(first.stacks.GetCountStackList(), second.stacks.GetCountStackList());
    const CStackList* again = second.stacks.GetStackList(0);
    for (size_t i = 0; i < sizeof(hostile) / sizeof(hostile[0]); ++i)
    {
        const CStack* stack = again->GetStack(static_cast<int>(i));
        ASSERT_NE(nullptr, stack);
        EXPECT_EQ(hostile[i], stack->GetLabel());
        EXPECT_EQ(hostile[i], second.stacks.GetStackList(static_cast<int>(i + 1))->GetLabel());
        EXPECT_EQ(second.cueLists.GetCueList(static_cast<int>(i)), stack->GetItem(0)->GetCueList());
        EXPECT_EQ(hostile[i] + " unresolved", stack->GetItem(1)->GetLabel());
    }
    EXPECT_EQ(written, WriteStackLists(second.stacks));

    // Latin-1 bytes in a hand-edited file arrive as UTF-8.
    CShowLists latin;
    ReadStackLists(latin.stacks, "<stacklists><stacklist label=\"Caf\xE9\"/></stacklists>");
    ASSERT_EQ(1u, latin.stacks.GetCountStackList());
    EXPECT_EQ("Caf\xC3\xA9", latin.stacks.GetStackList(0)->GetLabel());
}

// The existing "Taken" clashes with "TAKEN" without regard to case, so the read list becomes
// "TAKEN - Copy". The three unlabelled elements, including <anything/>, get StackList01 to 03.
TEST(StackListManager, ReadingToleratesHandEditedAndDamagedFiles)
{
    CShowLists show;
    show.cueLists.AddCueList("Intro", -1, true);
    show.stacks.AddStackList("Taken", -1, true);
    CCapturedLogger log;
    ReadStackLists(
        show.stacks,
        "<stacklists>"
        "<!-- a note -->"
        "<stacklist label=\"TAKEN\" loop=\"TRUE\" speed=\"2\">"
        "<stack condition=\"follow\" delay=\"-00-00-01-00\"><item cue=\"3\" level=\"0.25\">intro</item>"
        "<!-- no item --></stack>"
        "<stack condition=\"Sometimes\" delay=\"soon\">"
        "<item cue=\"three\" level=\"nan\">Intro</item>"
        "<item cue=\"99999999999\" level=\"inf\"/>"
        "<item level=\"1e99\">x</item>"
        "</stack>"
        "</stacklist>"
        "<stacklist speed=\"fast\"/>"
        "<stacklist speed=\"nan\" loop=\"false\"/>"
        "<anything/>"
        "</stacklists>");
    EXPECT_EQ((Strings{"Taken", "TAKEN - Copy", "StackList01", "StackList02", "StackList03"}),
              Labels(show.stacks))
        << "the comment is no list; every element is one";
    const CStackList* list = show.stacks.GetStackList(1);
    // "TRUE" is not accepted as true, and speed 2 is kept above the range that SetSpeed allows.
    EXPECT_FALSE(list->GetLoop()) << "only \"true\" is true";
    EXPECT_FLOAT_EQ(2.0f, list->GetSpeed()) << "a speed read is not clamped";
    ASSERT_EQ(2u, list->GetCountStack());
    const CStack* first = list->GetStack(0);
    EXPECT_EQ(ccondFollow, first->GetCondition());
    // "-00-00-01-00" reads as -1.0 s. The item text "intro" resolves to cue list "Intro", whose
    // label replaces the text.
    EXPECT_EQ(-1.0, first->GetDelay().GetSeconds()) << "the file's delay is stored as read";
    ASSERT_EQ(1u, first->GetCountItem()) << "the comment is no item";
    EXPECT_EQ("Intro", first->GetItem(0)->GetLabel());
    EXPECT_EQ(3, first->GetItem(0)->GetCue());
    EXPECT_FLOAT_EQ(0.25f, first->GetItem(0)->GetLevel());

    // An unknown condition reads as ccondUnknown, and an unreadable delay reads as 0. Each
    // unreadable, missing or out-of-range cue (99999999999 is past the int range) becomes -1, and
    // each non-finite or too-large level becomes 1.0.
    const CStack* second = list->GetStack(1);
    EXPECT_EQ(ccondUnknown, second->GetCondition());
    EXPECT_EQ(0.0, second->GetDelay().GetSeconds());
    ASSERT_EQ(3u, second->GetCountItem());
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(-1, second->GetItem(i)->GetCue()) << i;
        EXPECT_FLOAT_EQ(1.0f, second->GetItem(i)->GetLevel()) << i;
    }
    // Both an unreadable speed and "nan" fall back to 0.5, and "false" gives no loop.
    EXPECT_FLOAT_EQ(0.5f, show.stacks.GetStackList(2)->GetSpeed());
    EXPECT_FLOAT_EQ(0.5f, show.stacks.GetStackList(3)->GetSpeed());
    EXPECT_FALSE(show.stacks.GetStackList(3)->GetLoop());
    const Strings lines = log.Texts();
    // Joins the captured lines so that each unreadable value can be found, in quotes, anywhere in
    // the log with one search.
    const std::string all = [&lines]()
    {
        std::string joined;
        for (const std::string& line : lines)
        {
            joined += line + "\n";
        }
        return joined;
    }();
    for (const char* unreadable :
         {"\"soon\"", "\"three\"", "\"nan\"", "\"99999999999\"", "\"inf\"", "\"1e99\"", "\"fast\""})
    {
        EXPECT_NE(std::string::npos, all.find(unreadable)) << unreadable << " in\n" << all;
    }
}

// Resolving happens only while the section is read. A cue list added afterwards leaves the item
// unresolved, and the item keeps its label.
TEST(StackListManager, ItemsOfASectionReadBeforeTheCueListsStayUnresolved)
{
    CShowLists show;
    ReadStackLists(
        show.stacks,
        "<stacklists><stacklist label=\"S\"><stack><item>Late</item></stack></stacklist></stacklists>");
    show.cueLists.AddCueList("Late", -1, true);
    const CStackItem* item = show.stacks.GetStackList(0)->GetStack(0)->GetItem(0);
    EXPECT_EQ(nullptr, item->GetCueList());
    EXPECT_EQ("Late", item->GetLabel());
}
