/*
 * Runs the proxy patch mirror against a live engine bench, adding fixtures through the mirror and
 * checking after each step that the mirror tree still equals the engine. Each step settles the
 * bench and then runs a CMirrorCheck that is set up once per test with the mirror adapters. The
 * tests cover cells and their flat and total indexes, personality changes that shrink or rebuild
 * cells, the virtual dimmer, option letters, channel overlap, late binding after RequestAll, and
 * mode edits made on the engine side. Tests that need the Quad manufacturer hand WriteQuad to the
 * bench, so the user file is there when the bench starts.
 */
#include "support/MirrorAdapters.h"
#include "support/MirrorBench.h"
#include "support/MirrorCheck.h"
#include "support/ProxyTestSupport.h"

#include "engine/patch/Fixture.h"
#include "engine/patch/FixtureManager.h"
#include "engine/personality/PersManager.h"
#include "engine/personality/PersManufacturer.h"
#include "engine/personality/PersMode.h"
#include "engine/personality/PersModel.h"
#include "proxy/patch/PrxFixture.h"
#include "proxy/patch/PrxFixtureManager.h"
#include "proxy/patch/PrxProgrammer.h"
#include "proxy/patch/PrxProgrammerStream.h"
#include "proxy/patch/PrxSelectionFixture.h"
#include "proxy/personality/PrxPersManager.h"
#include "proxy/personality/PrxPersManufacturer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

// The patch mirror over the personality mirror: cells from the personality,
// the virtual-dimmer rule, option letters, channel overlaps and late binding.
namespace
{
// A user manufacturer whose model has a mode of four cells and one of two.
const char* const kQuadFile = R"(<?xml version="1.0" encoding="UTF-8" ?>
<personalities>
    <manufacturer label="Quad">
        <model label="Cells" class="Led">
            <mode label="Four">
                <sub><part attribute="Colour RGB"><range function="Red" offset="0">0,255</range></part></sub>
                <sub><part attribute="Colour RGB"><range function="Red" offset="1">0,255</range></part></sub>
                <sub><part attribute="Colour RGB"><range function="Red" offset="2">0,255</range></part></sub>
                <sub><part attribute="Colour RGB"><range function="Red" offset="3">0,255</range></part></sub>
            </mode>
            <mode label="Two">
                <sub><part attribute="Colour RGB"><range function="Red" offset="0">0,255</range></part></sub>
                <sub><part attribute="Colour RGB"><range function="Red" offset="1">0,255</range></part></sub>
            </mode>
        </model>
    </manufacturer>
</personalities>
)";

// Setup callback handed to the CMirrorBench constructor, so that kQuadFile is in the user
// personalities folder before the tests parse a Quad reference.
void WriteQuad(CMirrorBenchFolders& folders)
{
    // Binary mode writes the text without newline translation, and the stream flushes and closes
    // when the function returns.
    std::ofstream file((folders.UserPersonalities() / "Quad.xml").string(), std::ios::binary);
    file << kQuadFile;
}

class PatchPersonality : public ::testing::Test
{
protected:
    // Every test starts with the adapters registered, so Step can compare any mirror object with
    // its engine counterpart.
    PatchPersonality() { AddMirrorAdapters(check); }

    ::testing::AssertionResult Step(CMirrorBench& bench, const std::string& what)
    {
        // The bench must settle first, so that the comparison sees the mirror after all pending
        // answers have arrived. Either failure message is prefixed with the step's name, so the
        // test log shows which action left the two trees apart.
        if (auto settled = bench.Settle(400); !settled)
        {
            return ::testing::AssertionFailure() << what << ": " << settled.message();
        }
        if (auto checked = check.Check(bench.root, bench.engine); !checked)
        {
            return ::testing::AssertionFailure() << what << ": " << checked.message();
        }
        return ::testing::AssertionSuccess();
    }
    // Fixtures of the personality, added through the mirror; the last one.
    CPrxFixture* Add(CMirrorBench& bench, const std::string& text, uint32_t count = 1, bool user = false)
    {
        CPrxPersRef reference;
        // The user flag chooses the group the text is parsed in; it must be true for a user
        // manufacturer such as Quad.
        reference.SetFromText(text, bench.root.GetPersManager(), user);
        bench.root.GetFixtureManager()->AddFixtures(reference, count);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // returning void.
        EXPECT_TRUE(Step(bench, "add " + text));
        CPrxFixtureManager* patch = bench.root.GetFixtureManager();
        // With count above one, only the last fixture in the patch is returned. An empty patch
        // gives nullptr, so callers that go on to use the result assert it first.
        return patch->GetCountFixture() > 0 ? patch->GetFixture(patch->GetCountFixture() - 1) : nullptr;
    }
    // Delivers a single Fixture-class macro to the mirror root as if it were an engine answer,
    // with no settle afterwards. This lets a test read exactly the notices that this one answer
    // raised.
    static void Answer(CMirrorBench& bench, TCmdCommand command, const CValue& value, int fixture)
    {
        CMacro macro(TCmdClass::Fixture, command);
        macro.SetIndex0(fixture);
        macro.SetValue(value);
        CMacroList list;
        list.Add(macro);
        bench.root.Dispatch(list);
    }

    CMirrorCheck check;
};
} // namespace

TEST_F(PatchPersonality, ABarHasItsCellsNamedAfterItsLabel)
{
    CMirrorBench bench;
    ASSERT_TRUE(bench.Start());
    // The dimmer goes in first, so the bar sits at index 1 and its cells come after it in the flat
    // list.
    CPrxFixture* dimmer = Add(bench, PatchDimmerText());
    CPrxFixture* bar = Add(bench, PatchBarText());
    ASSERT_NE(nullptr, bar);
    ASSERT_EQ(4u, bar->GetCountSub());
    CPrxFixtureSub* first = bar->GetSub(0);
    // Cell labels are the fixture label plus a one-based, two-digit suffix in brackets.
    EXPECT_EQ(bar->GetLabel() + " - [01]", first->GetLabel());
    EXPECT_EQ(bar, first->GetParent());
    EXPECT_EQ(bar, first->GetFixture());
    EXPECT_EQ(1, bar->IndexOfSub(bar->GetSub(1)));
    EXPECT_EQ(nullptr, bar->GetSub(4));
    EXPECT_EQ(12u, bar->GetFootprint());

    CPrxFixtureManager* patch = bench.root.GetFixtureManager();
    // The flat list is dimmer 0, bar 1, then the bar's cells 2 to 5. That makes six entries, so
    // index 6 is past the end and cell 3 is at 2 + 3 = 5.
    EXPECT_EQ(6u, patch->GetCountFlatSub());
    EXPECT_EQ(first, patch->GetSubByFlatIndex(2));
    EXPECT_EQ(nullptr, patch->GetSubByFlatIndex(6));
    EXPECT_EQ(5, patch->IndexOfFlatSub(bar->GetSub(3)));
    // The total list counts cells only: the bar's four, with the dimmer absent, so its index is
    // -1.
    EXPECT_EQ(4u, patch->GetCountTotalSub());
    EXPECT_EQ(bar->GetSub(1), patch->GetSubByTotalIndex(1));
    EXPECT_EQ(3, patch->IndexOfTotalSub(bar->GetSub(3)));
    EXPECT_EQ(-1, patch->IndexOfTotalSub(dimmer));
    // The label is lowered by hand for ASCII letters only, which shows that the name search
    // ignores ASCII case.
    std::string lower = bar->GetSub(1)->GetLabel();
    for (char& c : lower)
    {
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    EXPECT_EQ(bar->GetSub(1), patch->FindSubByName(lower));
    EXPECT_EQ(nullptr, patch->FindFixture(lower)) << "fixtures only";

    // A cell answers a notice with its own requests at its own path.
    CCodeRecorder recorder;
    recorder.Observe(bar->GetSub(2));
    CColour16 blue;
    blue.SetBytes(0, 0, 255, 255);
    // The colour is set once before the cell is selected and again after the selection has
    // settled. The checks that follow are taken after the second set.
    bench.root.GetProgrammer()->SetValue(utColourRgb, CValue(blue));
    bench.root.GetSelectionFixture()->Set(bar->GetSub(2));
    ASSERT_TRUE(Step(bench, "a cell selected"));
    bench.root.GetProgrammer()->SetValue(utColourRgb, CValue(blue));
    ASSERT_TRUE(Step(bench, "a cell coloured"));
    EXPECT_EQ(blue, bar->GetSub(2)->GetOutputColour());
    EXPECT_NE(std::find(recorder.codes.begin(), recorder.codes.end(), 514), recorder.codes.end());
    // One stream is expected, and it is bound to the cell rather than to the bar it belongs to.
    ASSERT_EQ(1u, bench.root.GetProgrammer()->GetCountStream());
    EXPECT_EQ(bar->GetSub(2), bench.root.GetProgrammer()->GetStream(0)->GetFixtureSub());
    recorder.UnobserveAll();
}

// Fewer cells: the last ones go, last first; the kept ones take the new
// reference. A mode of another footprint also moves the channels.
TEST_F(PatchPersonality, AnotherPersonalityRebuildsTheCellsFromTheBack)
{
    // The empty path goes with WriteQuad, so the bench starts with the Quad personalities
    // available.
    CMirrorBench bench(boost::filesystem::path(), WriteQuad);
    ASSERT_TRUE(bench.Start());
    CPrxFixture* quad = Add(bench, "\"Quad\" \"Cells\" \"Four\"", 1, true);
    ASSERT_NE(nullptr, quad);
    ASSERT_EQ(4u, quad->GetCountSub());
    EXPECT_TRUE(CPrxFixture::IsUserPersonality(quad->PeekPersRef()));
    std::vector<CSubject*> ended;
    CCodeRecorder cells;
    cells.dropOnRelease = true;
    // Records, in arrival order, each cell that reports code 6, which is what gives the last-first
    // order checked below.
    cells.onUpdate = [&ended](CSubject* subject, int code)
    {
        if (code == 6)
        {
            ended.push_back(subject);
        }
    };
    std::vector<CPrxFixtureSub*> before;
    for (uint32_t i = 0; i < 4; ++i)
    {
        before.push_back(quad->GetSub(i));
        cells.Observe(quad->GetSub(i));
    }
    CCodeRecorder fixture;
    fixture.Observe(quad);

    CPrxPersRef two;
    two.SetFromText("\"Quad\" \"Cells\" \"Two\"", bench.root.GetPersManager(), true);
    quad->SetPersonality(two);
    ASSERT_TRUE(Step(bench, "two cells"));
    // The cells kept are the same objects as before and now carry mode Two. The dropped cells are
    // before[3] and then before[2].
    EXPECT_EQ((std::vector<CSubject*>{before[3], before[2]}), ended);
    ASSERT_EQ(2u, quad->GetCountSub());
    EXPECT_EQ(before[0], quad->GetSub(0));
    EXPECT_EQ(before[1], quad->GetSub(1));
    EXPECT_EQ("Two", quad->GetSub(1)->PeekPersRef().GetModeName());
    // Take drains the fixture's recorded codes, so only the notices from this personality change
    // are counted.
    const std::vector<int> codes = fixture.Take();
    EXPECT_NE(std::find(codes.begin(), codes.end(), 3), codes.end());
    EXPECT_GE(std::count(codes.begin(), codes.end(), 32), 2);
    cells.UnobserveAll();
    fixture.UnobserveAll();

    // The undo goes back to four.
    bench.root.Undo();
    ASSERT_TRUE(Step(bench, "four cells again"));
    EXPECT_EQ(4u, quad->GetCountSub());
}

TEST_F(PatchPersonality, AModeOfAnotherFootprintNotifiesTheAddress)
{
    CMirrorBench bench;
    ASSERT_TRUE(bench.Start());
    CPrxFixture* bar = Add(bench, PatchBarText());
    CCodeRecorder recorder;
    recorder.Observe(bar);
    const int index = bar->GetIndex();
    // Answering directly skips the settle, so the codes taken right after belong to this answer
    // alone. A second, identical answer raises no codes at all.
    Answer(bench, TCmdCommand::ccGetPersonality, CValue("\"Generic\" \"LED Bar\" \"16 Channel\""), index);
    const std::vector<int> codes = recorder.Take();
    EXPECT_EQ(2, std::count(codes.begin(), codes.end(), 32));
    EXPECT_EQ(1, std::count(codes.begin(), codes.end(), 20));
    Answer(bench, TCmdCommand::ccGetPersonality, CValue("\"Generic\" \"LED Bar\" \"16 Channel\""), index);
    EXPECT_TRUE(recorder.Take().empty()) << "the same personality again";
    recorder.UnobserveAll();
    ASSERT_TRUE(bench.Settle());
}

// A par dims through its colour mix while its virtual dimmer is on; a
// dimmer dims either way.
TEST_F(PatchPersonality, TheVirtualDimmerRule)
{
    CMirrorBench bench;
    ASSERT_TRUE(bench.Start());
    CPrxFixture* par = Add(bench, PatchParText());
    CPrxFixture* dimmer = Add(bench, PatchDimmerText());
    CPrxFixture* bar = Add(bench, PatchBarText());
    EXPECT_TRUE(par->CanVirtualDim());
    EXPECT_FALSE(dimmer->CanVirtualDim());
    EXPECT_TRUE(bar->CanVirtualDim()) << "through its cells";
    // Each pass sets all three fixtures and then selects the par. On the second pass the virtual
    // dimmers are switched off, so every dimmer check flips.
    for (bool on : {true, false})
    {
        par->SetVirtualDimmer(on);
        dimmer->SetVirtualDimmer(on);
        bar->SetVirtualDimmer(on);
        ASSERT_TRUE(Step(bench, on ? "virtual dimmers on" : "off"));
        // A dimmer supports dimming whether the flag is on or not, while a par and the bar's cells
        // support it only with the flag on.
        EXPECT_EQ(on, par->Supports(utDimmer));
        EXPECT_TRUE(dimmer->Supports(utDimmer));
        EXPECT_EQ(on, bar->GetSub(0)->Supports(utDimmer)) << "the cells follow their fixture";
        EXPECT_EQ(on, bar->GetSub(0)->HasVirtualDimmer());
        // The D letter appears only when the fixture can virtual dim and the flag is on. The
        // dimmer cannot, so its text stays empty in both passes.
        EXPECT_EQ(on ? "D" : "", par->GetOptionsText());
        EXPECT_EQ("", dimmer->GetOptionsText());
        bench.root.GetSelectionFixture()->Set(par);
        ASSERT_TRUE(Step(bench, "the par selected"));
        EXPECT_EQ(on, bench.root.GetSelectionFixture()->Supports(utDimmer, cfRed));
        EXPECT_TRUE(bench.root.GetSelectionFixture()->Supports(utColourRgb, cfRed));
        EXPECT_FALSE(bench.root.GetSelectionFixture()->Supports(utColourRgb, cfAmber));
        EXPECT_FALSE(bench.root.GetSelectionFixture()->Supports(utPosition, cfRed));
    }
    EXPECT_TRUE(par->HasColourMixRgb());
    EXPECT_FALSE(par->HasColourMixWhite());
    // Asking a par for an attribute it does not have gives a value of unknown type.
    EXPECT_EQ(vtUnknown, par->GetValue(utGobo1).GetType());
}

TEST_F(PatchPersonality, OptionLettersNeedWhatTheyActOn)
{
    CMirrorBench bench;
    ASSERT_TRUE(bench.Start());
    CPrxFixture* spot = Add(bench, "\"Generic\" \"Spot\" \"Standard\"");
    CPrxFixture* par = Add(bench, PatchParText());
    // Both fixtures get the same two options, so any difference in their letters comes from what
    // each personality has.
    for (CPrxFixture* fixture : {spot, par})
    {
        fixture->SetInvertPan(true);
        fixture->SetSwapPanTilt(true);
    }
    ASSERT_TRUE(Step(bench, "options"));
    EXPECT_EQ("PS", spot->GetOptionsText());
    EXPECT_EQ("", par->GetOptionsText()) << "no position to invert";
    spot->SetInvertTilt(true);
    ASSERT_TRUE(Step(bench, "tilt"));
    // The letters keep a fixed order, P, T then S, whatever order the options were set in.
    EXPECT_EQ("PTS", spot->GetOptionsText());
}

TEST_F(PatchPersonality, OverlappingChannelsAreNotFree)
{
    CMirrorBench bench;
    ASSERT_TRUE(bench.Start());
    CPrxFixture* bar = Add(bench, PatchBarText());
    CPrxFixture* par = Add(bench, PatchParText());
    CPrxFixtureManager* patch = bench.root.GetFixtureManager();
    EXPECT_TRUE(patch->IsAddressFree(bar));
    EXPECT_TRUE(patch->IsAddressFree(par));
    // Channel 1 puts the par on the bar's channels, and both fixtures then report as not free.
    par->SetAddress(CDmxAddress(0, 1));
    ASSERT_TRUE(Step(bench, "on top of each other"));
    EXPECT_FALSE(patch->IsAddressFree(bar));
    EXPECT_FALSE(patch->IsAddressFree(par));
    // At 510 the par fills 510 to 512. One channel later it would end at 513, past the 512-channel
    // limit.
    par->SetAddress(CDmxAddress(0, 510));
    ASSERT_TRUE(Step(bench, "at the end"));
    EXPECT_TRUE(patch->IsAddressFree(bar));
    EXPECT_TRUE(patch->IsAddressFree(par)) << "510 to 512";
    par->SetAddress(CDmxAddress(0, 511));
    ASSERT_TRUE(Step(bench, "past the end"));
    EXPECT_FALSE(patch->IsAddressFree(par)) << "its channels run past 512";
    par->SetAddress(CDmxAddress(0, 1));
    ASSERT_TRUE(Step(bench, "on top again"));
    EXPECT_FALSE(patch->IsAddressFree(bar));
    // The par is deleted in the engine, not through the mirror. The mirror only learns of the
    // removal during the following settle.
    bench.engine.GetFixtureManager()->DeleteFixture(bench.engine.GetFixtureManager()->GetFixture(1));
    ASSERT_TRUE(Step(bench, "the par removed"));
    EXPECT_TRUE(patch->IsAddressFree(bar)) << "free again";

    // The bench has one universe; the patch list's warning does not tell
    // universes apart, as the second fixture's report shows.
    Add(bench, PatchParText());
    Answer(bench, TCmdCommand::GetAddress, CValue(CDmxAddress(1, 1)), 1);
    EXPECT_EQ(1, patch->GetFixture(1)->GetAddress().GetUniverse());
    EXPECT_FALSE(patch->IsAddressFree(bar));
    EXPECT_FALSE(patch->IsAddressFree(patch->GetFixture(1)));
}

// Fixtures patched before the library is mirrored bind once their models
// and modes arrive, and a user manufacturer inserted before the factory one
// leaves them bound and equal to the engine.
TEST_F(PatchPersonality, FixturesBindLateAndStayBoundWhenAManufacturerIsInserted)
{
    CMirrorBench bench(boost::filesystem::path(), WriteQuad);
    ASSERT_TRUE(bench.Start());
    // Two bars go in. Add returns the last fixture, but the test reads the first bar back from
    // index 0 after RequestAll.
    Add(bench, PatchBarText(), 2);
    Add(bench, PatchParText());
    // The interface starts again: every mirror asks for everything, the
    // personality mirror from the engine's notices alone.
    bench.root.RequestAll();
    ASSERT_TRUE(Step(bench, "request all"));
    CPrxFixture* bar = bench.root.GetFixtureManager()->GetFixture(0);
    // Both the model and the mode must be bound again after the full re-request, or the checks
    // after the insert would test an unbound fixture.
    ASSERT_NE(nullptr, bar->PeekPersRef().GetModel());
    ASSERT_NE(nullptr, bar->PeekPersRef().GetMode());

    // A new manufacturer is inserted through the mirror. The settle and the three seconds on the
    // bench both come before the checked step.
    bench.root.GetPersManager()->AddManufacturer();
    ASSERT_TRUE(bench.Settle(400));
    bench.Seconds(3.0f);
    ASSERT_TRUE(Step(bench, "a user manufacturer inserted"));
    EXPECT_EQ(4u, bar->GetCountSub());
    EXPECT_EQ(12u, bar->GetFootprint());
    EXPECT_TRUE(bar->CanVirtualDim());
    // The bar must still resolve to the factory Generic manufacturer, found by name, and not to
    // one moved by the insert.
    EXPECT_EQ(bar->PeekPersRef().GetManufacturer(),
              bench.root.GetPersManager()->FindFactoryManufacturer("Generic"));
}

// An edit that gives a patched mode another cell builds its fixtures anew,
// in the engine and in the mirror.
TEST_F(PatchPersonality, ACellAddedToAPatchedModeReachesItsFixtures)
{
    CMirrorBench bench;
    ASSERT_TRUE(bench.Start());
    CPrxFixture* bar = Add(bench, PatchBarText());
    // The mode is taken from the engine's library, so the edit starts on the engine side and must
    // reach the mirror through notices.
    CPersMode* mode = bench.engine.GetPersManager()
                          ->FindFactoryManufacturer("Generic")
                          ->FindModelLoaded("LED Bar")
                          ->FindMode("12 Channel");
    mode->AddSub(TCmdClass::PersModeSub, -1, false);
    ASSERT_TRUE(Step(bench, "a cell added"));
    EXPECT_EQ(5u, bar->GetCountSub());
    // Index 4 is removed before index 0. The other way round, removing index 0 first would leave
    // four cells, numbered 0 to 3, and there would be no cell at index 4.
    mode->RemoveSub(mode->GetSub(4), false);
    mode->RemoveSub(mode->GetSub(0), false);
    ASSERT_TRUE(Step(bench, "two cells removed"));
    EXPECT_EQ(3u, bar->GetCountSub());
}
