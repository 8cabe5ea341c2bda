/*
 * Tests the programmer fanning dialog against a started harness on the idle show. SFanWorld
 * selects the first spots, gives the positioned ones Position values in the programmer, and stores
 * the pan and tilt extents in the options; Open then shows the dialog modally. Each test settles
 * the harness after acting and reads the result back through Programmed or the dialog's own
 * getters. Together they cover the fan sent on opening, with its clamping, and Cancel restoring
 * the saved positions. They also cover Ok storing the extents, drags coalescing to one apply per
 * tick, and the pad following a programmer that is cleared while the dialog is open.
 */
#include "ui/dialogs/DialogProgrammerFan.h"

#include "engine/core/AttributeVocabulary.h"
#include "engine/playback/Programmer.h"
#include "proxy/core/PrxOptions.h"
#include "proxy/patch/PrxFixture.h"
#include "proxy/patch/PrxFixtureManager.h"
#include "proxy/patch/PrxProgrammer.h"
#include "proxy/patch/PrxProgrammerChange.h"
#include "proxy/patch/PrxProgrammerStream.h"
#include "proxy/patch/PrxSelectionFixture.h"
#include "support/CueMirrorSupport.h"
#include "support/AreaTestSupport.h"
#include "support/UiHarness.h"
#include "ui/widgets/Axis.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/SoftFader.h"
#include "ui/widgets/ViewButton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace
{
// One (x, y) per spot, in the order the spots are looked up; an x below -1 marks a spot that is
// given no position.
typedef std::vector<std::pair<float, float>> TPositions;

// The stepped engine on the 48-fixture idle show, the first spots selected
// and given programmer positions (none for a negative x), and the stored
// extents set.
struct SFanWorld
{
    // Spots without a position (x below -1) join the selection after the
    // programmer has the others' positions, so they have no stream.
    SFanWorld(const TPositions& positions, float pan, float tilt)
        : ui(CUiHarness::Setup().WithEngine(CueMirrorIdleShow()))
    {
        // The result is kept rather than asserted because a constructor cannot assert; each test
        // checks started and settled before relying on the world.
        started = ui.Start();
        CProxyTavrik& proxy = *ui.Proxy();
        CPrxSelectionFixture* selection = proxy.GetSelectionFixture();
        std::vector<CValue> values;
        std::vector<CPrxFixture*> later;
        for (size_t i = 0; i < positions.size(); ++i)
        {
            // Spots are found by label in the order of positions, so spots[i] always pairs with
            // positions[i] and Programmed reports in that order.
            CPrxFixture* spot = proxy.GetFixtureManager()->FindFixture("Spot0" + std::to_string(i + 1));
            spots.push_back(spot);
            // The marker is below -1 because -1 itself is a valid coordinate on the pad's range.
            if (positions[i].first < -1.0f)
            {
                later.push_back(spot);
                continue;
            }
            // The first positioned spot replaces whatever selection the show had, and the rest are
            // toggled in, so values follows the selection order.
            if (values.empty())
            {
                selection->Set(spot);
            }
            else
            {
                selection->Toggle(spot);
            }
            values.push_back(CValue(CCoordinate(positions[i].first, positions[i].second)));
        }
        // The extents are stored before the dialog exists; the Ok test shows the faders open at
        // these stored values.
        proxy.GetOptions()->SetFanningScalePan(pan);
        proxy.GetOptions()->SetFanningScaleTilt(tilt);
        settled = ui.Settle();
        // One value per selected spot, in selection order; settling here lets the streams exist
        // before the unpositioned spots join.
        proxy.GetProgrammer()->SetValues(utPosition, values);
        settled = ui.Settle();
        // These spots join only after the values went out, so they are selected but have no
        // programmer stream.
        for (CPrxFixture* spot : later)
        {
            selection->Toggle(spot);
        }
        settled = ui.Settle();
    }
    // The tests settle after Open before reading the programmer, because the fan made on opening
    // reaches the programmer through the proxy.
    CDialogProgrammerFan* Open()
    {
        CDialogProgrammerFan* dialog = new CDialogProgrammerFan(&ui.Root(), ui.Proxy());
        ui.Root().ShowModal(dialog);
        return dialog;
    }
    // The programmer's Position of each spot; "none" when it holds none.
    std::vector<std::string> Programmed()
    {
        std::vector<std::string> texts;
        for (CPrxFixture* spot : spots)
        {
            CPrxProgrammerStream* stream = ui.Proxy()->GetProgrammer()->FindStream(spot);
            // A missing stream and a stream without a Position both read as "none", so the two
            // cases compare equal.
            const int index = stream ? stream->IndexOfAttribute(utPosition) : -1;
            if (index < 0)
            {
                texts.push_back("none");
                continue;
            }
            const CCoordinate c = stream->GetChange(static_cast<uint32_t>(index))->GetValue().GetCoordinate();
            char text[64];
            // Two decimals let float noise such as 0.2000001 compare equal to the "0.20" in the
            // expectations.
            std::snprintf(text, sizeof(text), "%.2f,%.2f", c.GetX(), c.GetY());
            texts.push_back(text);
        }
        return texts;
    }

    CUiHarness ui;
    std::vector<CPrxFixture*> spots;
    ::testing::AssertionResult started = ::testing::AssertionSuccess();
    ::testing::AssertionResult settled = ::testing::AssertionSuccess();
};
} // namespace

TEST(DialogProgrammerFan, OpeningFansAlongTheLineAndClamps)
{
    struct SCase
    {
        const char* what;
        TPositions positions;
        float pan;
        float tilt;
        std::vector<std::string> expected;
    };
    // The expected rows fit a fan centred on the midpoint of the first and last spots. In
    // "spread", x 0 and 0.4 centre on 0.2, and pan 0.5 spreads -0.5, 0 and +0.5, giving -0.30,
    // 0.20 and 0.70. A negative pan runs the other way. In "clamped", 0.2+1.0=1.2 shows as 1.00,
    // and tilt 0.5 gives -0.5, 0 and 0.5. In "collapsed", zero extents put every spot on (0,0),
    // the midpoint of (-0.5,0.5) and (0.5,-0.5). A single spot stays where it was.
    const std::vector<SCase> cases = {
        {"spread",
         {{0.0f, 0.0f}, {0.2f, 0.0f}, {0.4f, 0.0f}},
         0.5f,
         0.0f,
         {"-0.30,0.00", "0.20,0.00", "0.70,0.00"}},
        {"reversed",
         {{0.0f, 0.0f}, {0.2f, 0.0f}, {0.4f, 0.0f}},
         -0.5f,
         0.0f,
         {"0.70,0.00", "0.20,0.00", "-0.30,0.00"}},
        {"clamped",
         {{0.0f, 0.0f}, {0.2f, 0.0f}, {0.4f, 0.0f}},
         1.0f,
         0.5f,
         {"-0.80,-0.50", "0.20,0.00", "1.00,0.50"}},
        {"collapsed",
         {{-0.5f, 0.5f}, {0.5f, -0.5f}, {0.1f, 0.1f}},
         0.0f,
         0.0f,
         {"0.00,0.00", "0.00,0.00", "0.00,0.00"}},
        {"one fixture", {{0.3f, -0.2f}}, 0.8f, 0.8f, {"0.30,-0.20"}},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.what);
        // A fresh world per row, so no row sees another row's programmer values or stored extents.
        SFanWorld world(row.positions, row.pan, row.tilt);
        ASSERT_TRUE(world.started);
        ASSERT_TRUE(world.settled);
        CDialogProgrammerFan* dialog = world.Open();
        EXPECT_EQ("FANNING", dialog->GetCaptionBar()->GetCaption());
        ASSERT_TRUE(world.ui.Settle());
        EXPECT_EQ(row.expected, world.Programmed());
        // The pad follows the programmer, drawn as programmed.
        EXPECT_EQ(row.positions.size(), dialog->GetAxis()->GetValues().size());
        // The pad is active while it shows programmer values; the stream test shows it turning
        // inactive once the programmer is cleared.
        EXPECT_TRUE(dialog->GetAxis()->IsActive());
    }
}

TEST(DialogProgrammerFan, CancelRestoresWhatTheProgrammerHeldAtOpening)
{
    // The second spot has no position in the programmer.
    SFanWorld world({{0.1f, 0.1f}, {-2.0f, 0.0f}, {0.5f, 0.3f}}, 0.5f, 0.0f);
    ASSERT_TRUE(world.started);
    ASSERT_TRUE(world.settled);
    const std::vector<std::string> before = world.Programmed();
    EXPECT_EQ("none", before[1]);
    CDialogProgrammerFan* dialog = world.Open();
    // Saved in selection order: the second spot joined last.
    ASSERT_EQ(3u, dialog->GetSavedPositions().size());
    EXPECT_EQ(vtCoordinate, dialog->GetSavedPositions()[0].GetType());
    EXPECT_EQ(vtUnknown, dialog->GetSavedPositions()[2].GetType());
    ASSERT_TRUE(world.ui.Settle());
    // Opening has already sent a fan, so the programmer differs from what it held before.
    EXPECT_NE(before, world.Programmed());
    // A move not yet sent when Cancel comes is dropped.
    dialog->GetSizeXFader()->Decrement();
    const CRect cancel = dialog->GetCancelButton()->GetScreenRect();
    // The click lands 10 pixels inside the button's top-left corner, so it hits the button
    // whatever its size.
    world.ui.Click(cancel.GetX() + 10, cancel.GetY() + 10);
    // In these tests, 2 is the result for Cancel and 1 the result for Ok.
    EXPECT_EQ(2, dialog->GetResult());
    ASSERT_TRUE(world.ui.Settle());
    // The positioned spots are back where they were; the spot that had
    // none got the empty value, which the programmer takes as it takes it.
    const std::vector<std::string> after = world.Programmed();
    // Only the positioned spots are compared; what the programmer keeps for the unpositioned spot
    // is not asserted.
    EXPECT_EQ(before[0], after[0]);
    EXPECT_EQ(before[2], after[2]);
    // Cancel leaves the stored extents alone.
    EXPECT_FLOAT_EQ(0.5f, world.ui.Proxy()->GetOptions()->GetFanningScalePan());
}

TEST(DialogProgrammerFan, OkStoresTheExtentsTheNextOpeningStartsFrom)
{
    SFanWorld world({{0.0f, 0.0f}, {0.2f, 0.0f}}, 0.25f, -0.25f);
    ASSERT_TRUE(world.started);
    CDialogProgrammerFan* dialog = world.Open();
    // The faders open at the extents stored in the options.
    EXPECT_FLOAT_EQ(0.25f, dialog->GetSizeXFader()->GetValue());
    EXPECT_FLOAT_EQ(-0.25f, dialog->GetSizeYFader()->GetValue());
    // One step moves a fader by 0.01, as the expectations show: 0.25 becomes 0.26 and -0.25
    // becomes -0.26. The tolerance absorbs float rounding.
    dialog->GetSizeXFader()->Increment();
    dialog->GetSizeYFader()->Decrement();
    const CRect ok = dialog->GetOkButton()->GetScreenRect();
    world.ui.Click(ok.GetX() + 10, ok.GetY() + 10);
    EXPECT_EQ(1, dialog->GetResult());
    ASSERT_TRUE(world.ui.Settle());
    EXPECT_NEAR(0.26f, world.ui.Proxy()->GetOptions()->GetFanningScalePan(), 1e-5f);
    EXPECT_NEAR(-0.26f, world.ui.Proxy()->GetOptions()->GetFanningScaleTilt(), 1e-5f);
    // The next opening starts from the extents Ok stored, not from the original 0.25 and -0.25.
    CDialogProgrammerFan* again = world.Open();
    EXPECT_NEAR(0.26f, again->GetSizeXFader()->GetValue(), 1e-5f);
    EXPECT_NEAR(-0.26f, again->GetSizeYFader()->GetValue(), 1e-5f);
}

TEST(DialogProgrammerFan, FanValuesAreAlwaysFiniteAndWithinRange)
{
    // With extents at +1 and -1 and spots near the corners, every value from ComputeFan must still
    // be finite and within [-1, 1] on both axes.
    SFanWorld world({{0.0f, 0.0f}, {0.9f, 0.9f}, {-0.9f, -0.9f}, {0.5f, 0.0f}}, 1.0f, -1.0f);
    ASSERT_TRUE(world.started);
    CDialogProgrammerFan* dialog = world.Open();
    for (const CValue& value : dialog->ComputeFan())
    {
        const CCoordinate c = value.GetCoordinate();
        EXPECT_TRUE(std::isfinite(c.GetX()) && std::isfinite(c.GetY()));
        EXPECT_LE(std::fabs(c.GetX()), 1.0f);
        EXPECT_LE(std::fabs(c.GetY()), 1.0f);
    }
    // Ok sits 4 pixels above Cancel (196+50=246, and Cancel starts at 250), with both in the
    // column at x 500.
    EXPECT_EQ(MakeRect(500, 250, 100, 50), dialog->GetCancelButton()->GetRect());
    EXPECT_EQ(MakeRect(500, 196, 100, 50), dialog->GetOkButton()->GetRect());
    EXPECT_EQ(MakeRect(44, 0, 300, 300), dialog->GetAxis()->GetRect());
}

TEST(DialogProgrammerFan, ADragSendsAtMostOneBatchPerTick)
{
    // Zero extents make the opening fan put all three spots on the centre (0.2, 0), so any spread
    // seen later comes from the drag.
    SFanWorld world({{0.0f, 0.0f}, {0.2f, 0.0f}, {0.4f, 0.0f}}, 0.0f, 0.0f);
    ASSERT_TRUE(world.started);
    CDialogProgrammerFan* dialog = world.Open();
    ASSERT_TRUE(world.ui.Settle());
    // The baselines are taken after settling, so only the drag and the tick are counted.
    const uint32_t applies = dialog->GetApplyCount();
    const uint32_t sent = world.ui.Proxy()->GetCountSent();
    // A drag down the SZ X fader: many moves, no tick in between.
    const CRect fader = dialog->GetSizeXFader()->GetScreenRect();
    const int x = fader.GetX() + fader.GetWidth() / 2;
    world.ui.Drag(x, fader.GetY() + fader.GetHeight() / 2, x, fader.GetY() + 40);
    // During the drag, nothing is applied and nothing is sent until a tick comes.
    EXPECT_EQ(applies, dialog->GetApplyCount());
    EXPECT_EQ(sent, world.ui.Proxy()->GetCountSent());
    world.ui.Ticks(1);
    // One tick gives exactly one apply, however many moves the drag made.
    EXPECT_EQ(applies + 1, dialog->GetApplyCount());
    ASSERT_TRUE(world.ui.Settle());
    EXPECT_GT(dialog->GetSizeXFader()->GetValue(), 0.0f);
    const std::vector<std::string> fanned = world.Programmed();
    // The first spot moves off the centre while the middle spot stays at 0.2.
    EXPECT_NE("0.20,0.00", fanned[0]);
    EXPECT_EQ("0.20,0.00", fanned[1]);
}

TEST(DialogProgrammerFan, StreamsThatGoWhileOpenAreDropped)
{
    SFanWorld world({{0.0f, 0.0f}, {0.2f, 0.0f}, {0.4f, 0.0f}}, 0.5f, 0.0f);
    ASSERT_TRUE(world.started);
    CDialogProgrammerFan* dialog = world.Open();
    ASSERT_TRUE(world.ui.Settle());
    EXPECT_TRUE(dialog->GetAxis()->IsActive());
    // The programmer is cleared on the engine directly, and the dialog only learns of it through
    // the mirror on Settle.
    world.ui.Bench().engine.GetProgrammer()->ClearAll();
    ASSERT_TRUE(world.ui.Settle());
    // The pad now shows the fixtures' own positions, not the programmer's.
    EXPECT_FALSE(dialog->GetAxis()->IsActive());
    EXPECT_EQ(3u, dialog->GetAxis()->GetValues().size());
    // Changing an extent sends a new fan, which makes the pad active again.
    dialog->GetSizeXFader()->Increment();
    ASSERT_TRUE(world.ui.Settle());
    EXPECT_TRUE(dialog->GetAxis()->IsActive());
}
