/*
 * Checks what a fixture's SetLabel sends out and which digests it changes, on a CGroupBench that
 * patches fixtures and collects outgoing macros. The first two tests set up a programmer stream or
 * a selection entry that a group brought in. They drain the outbox with Outgoing(), rename the
 * fixture, then compare the notify codes and rebuild the expected digest by hand from the new
 * label. The third test edits a personality mode and counts the cells of a fixture patched with
 * it.
 */
#include "engine/core/NotifyCode.h"
#include "engine/personality/PersManager.h"
#include "engine/personality/PersManufacturer.h"
#include "engine/personality/PersMode.h"
#include "engine/personality/PersModel.h"
#include "engine/playback/Group.h"
#include "engine/playback/Programmer.h"
#include "engine/playback/ProgrammerChange.h"
#include "engine/playback/ProgrammerStream.h"
#include "engine/playback/SelectionFixture.h"
#include "engine/playback/SelectionFixtureItem.h"
#include "support/GroupTestSupport.h"

#include <gtest/gtest.h>

// What names a fixture hears of its new label: the interface knows the
// programmer's streams and the selection's entries by those names, and
// compares their digests with its own.

TEST(FixtureRename, TheProgrammerStreamOfARenamedFixtureAnnouncesItsNewName)
{
    CGroupBench bench;
    CFixture* dimmer = bench.Dimmer();
    // A second dimmer with its own stream shows that only the renamed fixture's stream notifies.
    CFixture* other = bench.Dimmer();
    CProgrammer* programmer = bench.engine.GetProgrammer();
    programmer->SetSubValue(dimmer, utDimmer, CValue(0.5f));
    programmer->SetSubValue(other, utDimmer, CValue(0.5f));
    CProgrammerStream* stream = programmer->FindStreamBySub(dimmer);
    ASSERT_NE(nullptr, stream);
    const CDigest before = stream->GetDigest();
    const CDigest programmerBefore = programmer->GetDigest();
    // Drains the messages of the setup, so the codes below belong to the rename alone.
    bench.Outgoing();

    dimmer->SetLabel("Key", false);
    const std::vector<CMacro> out = bench.Outgoing();
    const std::vector<uint32_t> codes = CGroupBench::Codes(out, TCmdClass::ProgrammerStream);
    EXPECT_EQ(std::vector<uint32_t>{NOTIFY_FIXTURE}, codes) << "the one stream of the fixture";
    EXPECT_NE(before, stream->GetDigest());
    // The programmer's own digest must move too, as it takes in the changed stream digest.
    EXPECT_NE(programmerBefore, programmer->GetDigest());
    // The expected stream digest is the new label followed by the digest of the stream's first
    // change, in that order.
    CDigestBuilder builder;
    builder.AddString("Key");
    builder.AddDigest(stream->GetChange(0)->GetDigest());
    EXPECT_EQ(builder.GetDigest(), stream->GetDigest());
}

TEST(FixtureRename, AnEntryAGroupBroughtInTellsItsNewLabel)
{
    CGroupBench bench;
    CFixture* dimmer = bench.Dimmer();
    CGroup* group = bench.groups->AddGroup("G", -1, true);
    group->AddMember(dimmer->GetName(), -1, true);
    group->SetSelection(true);
    ASSERT_EQ(1u, bench.selection->GetCountGroupEntries());
    CSelectionFixtureItem* entry = bench.selection->GetItem(0);
    const CDigest before = entry->GetDigest();
    bench.Outgoing();

    dimmer->SetLabel("Key", false);
    const std::vector<uint32_t> codes = CGroupBench::Codes(bench.Outgoing(), TCmdClass::SelectionFixtureItem);
    EXPECT_EQ(std::vector<uint32_t>{NOTIFY_LABEL}, codes);
    EXPECT_NE(before, entry->GetDigest());
    // The entry's digest is built from the label alone.
    CDigestBuilder builder;
    builder.AddString("Key");
    EXPECT_EQ(builder.GetDigest(), entry->GetDigest());
}

// A removed cell already makes the fixtures of its mode build anew; an added
// one does the same, so that they get the new cell.
TEST(FixtureRename, FixturesOfAModeGetTheCellsAnEditAddsOrRemoves)
{
    CGroupBench bench;
    CFixture* bar = bench.Bar();
    CFixture* dimmer = bench.Dimmer();
    // The bench's LED Bar is patched with four cells.
    ASSERT_EQ(4u, bar->GetCountSub());
    CPersManufacturer* generic = bench.engine.GetPersManager()->FindFactoryManufacturer("Generic");
    ASSERT_NE(nullptr, generic);
    CPersModel* model = generic->FindModelLoaded("LED Bar");
    ASSERT_NE(nullptr, model);
    CPersMode* mode = model->FindMode("12 Channel");
    ASSERT_NE(nullptr, mode);

    // Adding a cell with false as the last argument patches it onto every fixture of the mode. The
    // bar goes from 4 to 5 cells, and the new one is named after the bar with " - [05]". The
    // dimmer, of another model, keeps none.
    mode->AddSub(TCmdClass::PersModeSub, -1, false);
    EXPECT_EQ(5u, bar->GetCountSub());
    EXPECT_EQ(5u, bar->PeekPersRef().GetCountCell());
    EXPECT_EQ(bar->GetName() + " - [05]", bar->GetSub(4)->GetName());
    EXPECT_EQ(0u, dimmer->GetCountSub());

    mode->RemoveSub(mode->GetSub(0), false);
    EXPECT_EQ(4u, bar->GetCountSub());

    // Reading a mode from a file adds silently: nothing is patched on it.
    mode->AddSub(TCmdClass::PersModeSub, -1, true);
    EXPECT_EQ(4u, bar->GetCountSub());
}
