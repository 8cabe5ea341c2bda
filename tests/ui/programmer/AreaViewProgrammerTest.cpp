/*
 * Tests the programmer view CAreaViewProgrammer: eight pages of faders, belts, buttons and a
 * position pad that mirror and edit the programmer of the selected fixtures. Each test builds an
 * SProgrammerWorld, a stepped engine over a fixed thirteen-fixture patch with the view at 447 x
 * 307. It then selects fixtures, sets programmer values or presses controls, and calls Settle so
 * that the interface sends, the engine answers and the view rebuilds. Results are read either from
 * the view's controls or through Held, which looks up the fixture's programmer stream. The tests
 * cover page switching, enabling by selection, per-fixture lists, rebuild batching, layout
 * rectangles, translated texts, goldens and how a fader holds its value against lagging answers.
 */
#include "ui/programmer/AreaViewProgrammer.h"

#include "support/AreaTestSupport.h"
#include "support/CapturedLog.h"
#include "support/GoldenImage.h"
#include "support/PatchViewSupport.h"
#include "support/TempFolder.h"

#include "engine/core/AttributeVocabulary.h"
#include "engine/core/Fx.h"
#include "engine/library/LanguageManager.h"
#include "proxy/clipboard/ClipboardItem.h"
#include "proxy/clipboard/ClipboardKind.h"
#include "proxy/clipboard/PrxClipboard.h"
#include "proxy/core/PrxOptions.h"
#include "proxy/library/PrxGoboManager.h"
#include "proxy/patch/PrxFixture.h"
#include "proxy/patch/PrxFixtureManager.h"
#include "proxy/patch/PrxProgrammer.h"
#include "proxy/patch/PrxProgrammerChange.h"
#include "proxy/patch/PrxProgrammerStream.h"
#include "proxy/patch/PrxSelectionFixture.h"
#include "proxy/patch/PrxSelectionFixtureItem.h"
#include "ui/programmer/Belt.h"
#include "ui/dialogs/DialogFx.h"
#include "ui/dialogs/DialogProgrammerColour.h"
#include "ui/graphics/GlyphManager.h"
#include "ui/graphics/Screen.h"
#include "ui/widgets/Axis.h"
#include "ui/widgets/SoftFader.h"
#include "ui/widgets/ViewButton.h"
#include "util/Colour16.h"
#include "util/Coordinate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
// The patch of every test here, by index.
enum EFixture
{
    // The enum's order must match the entries of Patch, since Fixture looks each one up by this
    // index; kFixtureCount is the number of entries, 13.
    kDimmer1,
    kDimmer2,
    kDimmer3,
    kRgbPar,
    kWash,
    kSpot1,
    kLedBar,
    kProfile,
    kSpot2,
    kScanner,
    kStrobe,
    kCmy,
    kRgbPar2,
    kFixtureCount
};

// Each entry names a fixture type and mode ("-" where the type is given none) and its address as
// universe:channel; two Spots, two RGB PARs and three Dimmers let tests mix fixtures of the same
// personality.
std::vector<SPatchedFixture> Patch()
{
    return {{"Dimmer", "-", "1:1", ""},
            {"Dimmer", "-", "1:2", ""},
            {"Dimmer", "-", "1:3", ""},
            {"RGB PAR", "-", "1:10", ""},
            {"Wash", "Standard", "1:20", ""},
            {"Spot", "Standard", "1:40", ""},
            {"LED Bar", "16 Channel", "1:80", ""},
            {"Profile", "-", "1:120", ""},
            {"Spot", "Standard", "1:140", ""},
            {"Scanner", "-", "1:170", ""},
            {"Strobe", "-", "1:190", ""},
            {"CMY Colour Changer", "-", "1:200", ""},
            {"RGB PAR", "-", "1:210", ""}};
}

// Shorthands for building a rectangle and reading an area's own rectangle.
CRect Rect(int x, int y, int width, int height)
{
    return MakeRect(x, y, width, height);
}

CRect RectOf(const CArea* area)
{
    return Rect(area->GetX(), area->GetY(), area->GetWidth(), area->GetHeight());
}

// Formats a rectangle as "(x,y,w,h)", so layout expectations are plain strings and a failed check
// prints all four numbers at once.
std::string Text(const CRect& rect)
{
    return "(" + std::to_string(rect.GetX()) + "," + std::to_string(rect.GetY()) + "," +
           std::to_string(rect.GetWidth()) + "," + std::to_string(rect.GetHeight()) + ")";
}

// The programmer view of 447 x 307 at the root's origin over the patch
// above, on the stepped engine.
struct SProgrammerWorld
{
    // The programmer is on the page before the view is made.
    explicit SProgrammerWorld(uint32_t startPage = 0) : world(Patch())
    {
        // The page is set before the engine settles and before the view exists, so the view's
        // first build already finds the programmer on that page.
        if (startPage != 0)
        {
            world.Proxy().GetProgrammer()->SetPage(startPage);
        }
        // The result is kept rather than asserted, so each test stops in its own body with
        // ASSERT_TRUE(w.settled).
        settled = world.Settle();
        view = world.ui.Add<CAreaViewProgrammer>(world.ui.Proxy());
        // The view is placed at the root's origin with the 447 x 307 size on which every layout
        // rectangle below is based.
        view->SetRect(Rect(0, 0, 447, 307));
        world.ui.Ticks(1);
    }
    CPrxProgrammer& Programmer() { return *world.Proxy().GetProgrammer(); }
    CPrxFixture* Fixture(int index) { return world.Patch().GetFixture(static_cast<uint32_t>(index)); }
    // Selects the fixtures in the order given. The order matters, because per-fixture values and
    // placeholders are matched by selection place; an empty list clears the selection.
    void Select(const std::vector<int>& indexes)
    {
        std::vector<CPrxFixtureSub*> fixtures;
        for (int index : indexes)
        {
            fixtures.push_back(Fixture(index));
        }
        world.Selection().SelectList(fixtures);
        Settle();
    }
    void Page(uint32_t page)
    {
        Programmer().SetPage(page);
        Settle();
    }
    // A tick sends what the faders were moved to, the engine answers, a
    // tick rebuilds.
    void Settle()
    {
        world.ui.Ticks(1);
        ASSERT_TRUE(world.Settle());
        world.ui.Ticks(1);
    }
    // The programmer's value of the type for the fixture; Unknown when it
    // holds none.
    CValue Held(int index, uint32_t type)
    {
        // FindStream gives null when the programmer holds nothing for the fixture, and
        // IndexOfAttribute gives -1 when the stream has no change of that type; either way the
        // result is vtUnknown.
        CPrxProgrammerStream* stream = Programmer().FindStream(Fixture(index));
        const int at = stream ? stream->IndexOfAttribute(type) : -1;
        return at < 0 ? CValue(vtUnknown) : stream->GetChange(static_cast<uint32_t>(at))->GetValue();
    }
    void Click(const CArea* area)
    {
        world.Click(area);
        world.ui.AdvanceMs(700);
    }
    // A press on the fader at the fraction of its track from the bottom.
    void PressFader(const CSoftFader* fader, float fraction)
    {
        // The y counts up from the track's end by the given fraction of the track's length. With a
        // track from 10 to 250 and a fraction of 0.75, the press lands at 250 - 180 = 70 pixels
        // below the fader's top.
        const CRect rect = fader->GetScreenRect();
        const int y = fader->GetScreenRect().GetY() + fader->GetTrackEnd() -
                      static_cast<int>((fader->GetTrackEnd() - fader->GetTrackStart()) * fraction);
        world.ui.Click(rect.GetX() + rect.GetWidth() / 2, y);
        world.ui.AdvanceMs(700);
    }

    SPatchWorld world;
    CAreaViewProgrammer* view = nullptr;
    ::testing::AssertionResult settled = ::testing::AssertionSuccess();
};

// The colour the view gives a value, page button or belt that the programmer holds.
const CRgba kRed(255, 0, 0, 255);

// The program's language manager for one test, made before the engine
// starts (whose start loads the empty language folders into it); Use makes
// the shipped English the language, as a first start does.
class CShippedEnglish
{
public:
    // The manager reads its language folders from a temporary folder, so the engine's start finds
    // them empty. The global pointer is swapped for this test's manager and put back by the
    // destructor.
    CShippedEnglish()
        : m_manager(new CLanguageManager(m_folder.Path() / "Languages", m_folder.Path() / "shipped")),
          m_previous(g_languageManager)
    {
        g_languageManager = m_manager.get();
    }
    ~CShippedEnglish() { g_languageManager = m_previous; }
    // Copying is deleted, because two copies would each restore the global pointer and delete the
    // manager it points at.
    CShippedEnglish(const CShippedEnglish&) = delete;
    CShippedEnglish& operator=(const CShippedEnglish&) = delete;

    void Use()
    {
        // The shipped English file is read from the source tree, not from the temporary folder.
        m_manager->LoadFile(boost::filesystem::path(TAVRIK_SOURCE_DIR) / "data" / "languages" /
                            "english.xml");
        m_manager->SetLanguage("english");
    }

private:
    CTempFolder m_folder;
    std::unique_ptr<CLanguageManager> m_manager;
    CLanguageManager* m_previous;
};
} // namespace

TEST(AreaViewProgrammer, TextsOfTheControls)
{
    SProgrammerWorld w;
    ASSERT_TRUE(w.settled);
    CAreaViewProgrammer& v = *w.view;
    // Expected and actual texts are kept as pairs, so a mismatch prints both strings; the mix,
    // colour, gobo, custom and frame entries sample only some of their indexes.
    const std::vector<std::pair<std::string, std::string>> buttons = {
        {"Beam", v.GetPageButton(0)->GetText()},
        {"Position", v.GetPageButton(1)->GetText()},
        {"Colour Mix", v.GetPageButton(2)->GetText()},
        {"Colour Fix", v.GetPageButton(3)->GetText()},
        {"Gobo", v.GetPageButton(4)->GetText()},
        {"Custom", v.GetPageButton(5)->GetText()},
        {"Misc", v.GetPageButton(6)->GetText()},
        {"Frame", v.GetPageButton(7)->GetText()},
        {"Clear", v.GetClearButton()->GetText()},
        {"FX", v.GetIntensityFxButton()->GetText()},
        {"FX", v.GetIrisFxButton()->GetText()},
        {"Shutter", v.GetShutterButton()->GetText()},
        {"Home", v.GetHomeButton()->GetText()},
        {"Flip", v.GetFlipButton()->GetText()},
        {"Fanning", v.GetFanningButton()->GetText()},
        {"Fine", v.GetFineButton()->GetText()},
        {"PICKER", v.GetPickerButton()->GetText()},
        {"Lamp On", v.GetLampOnButton()->GetText()},
        {"Lamp Off", v.GetLampOffButton()->GetText()},
        {"Reset", v.GetResetButton()->GetText()},
        {"Display", v.GetDisplayButton()->GetText()},
        {"LAD", v.GetLadButton()->GetText()},
        {"Stand Alone", v.GetStandAloneButton()->GetText()},
        {"DIMM", v.GetDimmerFader()->GetText()},
        {"IRIS", v.GetIrisFader()->GetText()},
        {"FOCS", v.GetFocusFader()->GetText()},
        {"ZOOM", v.GetZoomFader()->GetText()},
        {"FROS", v.GetFrostFader()->GetText()},
        {"ST L", v.GetStrobeLinearFader()->GetText()},
        {"ST P", v.GetStrobePulseFader()->GetText()},
        {"ST R", v.GetStrobeRandomFader()->GetText()},
        {"SPEED", v.GetSpeedFader()->GetText()},
        {"RED", v.GetMixFader(0)->GetText()},
        {"GRE", v.GetMixFader(1)->GetText()},
        {"UV", v.GetMixFader(6)->GetText()},
        {"YEL", v.GetMixFader(9)->GetText()},
        {"SCRL", v.GetColourScrollFader(2)->GetText()},
        {"RAND", v.GetColourRandomFader(0)->GetText()},
        {"CTC", v.GetCtcFader()->GetText()},
        {"ROT2", v.GetGoboRotationFader(1)->GetText()},
        {"INDX", v.GetGoboIndexFader()->GetText()},
        {"SHAK", v.GetGoboShakeFader()->GetText()},
        {"ROTA", v.GetPrismRotationFader()->GetText()},
        {"BRRL", v.GetBarrelFader()->GetText()},
        {"FOG", v.GetFogFader()->GetText()},
        {"FAN", v.GetFanFader()->GetText()},
        {"CUS1", v.GetCustomFader(0)->GetText()},
        {"CUS8", v.GetCustomFader(7)->GetText()},
        {"1", v.GetFrameFader(0)->GetText()},
        {"8", v.GetFrameFader(7)->GetText()},
        {"ROT", v.GetFrameRotationFader()->GetText()},
        {"1", v.GetColourBelt(0)->GetText()},
        {"3", v.GetGoboBelt(2)->GetText()},
        {"PRSM", v.GetPrismBelt()->GetText()},
        {"MACR", v.GetMacroBelt()->GetText()},
    };
    for (const auto& entry : buttons)
    {
        EXPECT_EQ(entry.first, entry.second);
    }
    // The rotation and barrel faders run from -1.
    EXPECT_EQ(-1.0f, v.GetGoboRotationFader(0)->GetMinimum());
    EXPECT_EQ(-1.0f, v.GetPrismRotationFader()->GetMinimum());
    EXPECT_EQ(-1.0f, v.GetBarrelFader()->GetMinimum());
    EXPECT_EQ(0.0f, v.GetFrameRotationFader()->GetMinimum());
}

TEST(AreaViewProgrammer, APageButtonSwitchesOnlyWhenTheEngineAnswers)
{
    SProgrammerWorld w;
    ASSERT_TRUE(w.settled);
    CAreaViewProgrammer& v = *w.view;
    ASSERT_EQ(0u, v.GetPage());
    EXPECT_TRUE(v.GetPageButton(0)->IsOn());
    EXPECT_TRUE(v.GetDimmerFader()->IsVisible());
    EXPECT_FALSE(v.GetGoboBelt(0)->IsVisible());
    // The layout count taken before the press shows that the page switch led to a new layout.
    const uint32_t layouts = v.GetLayoutCount();

    // The press only sends a request; the buttons and visible controls keep the mirrored page
    // until the engine's answer arrives through Settle.
    w.Click(v.GetPageButton(4));
    // The press alone: the buttons still show the mirrored page.
    EXPECT_EQ(0u, v.GetPage());
    EXPECT_TRUE(v.GetPageButton(0)->IsOn());
    EXPECT_FALSE(v.GetPageButton(4)->IsOn());
    EXPECT_TRUE(v.GetDimmerFader()->IsVisible());
    EXPECT_FALSE(v.GetGoboBelt(0)->IsVisible());

    w.Settle();
    EXPECT_EQ(4u, v.GetPage());
    for (uint32_t page = 0; page < CAreaViewProgrammer::kPageCount; ++page)
    {
        EXPECT_EQ(page == 4, v.GetPageButton(page)->IsOn()) << page;
    }
    EXPECT_FALSE(v.GetDimmerFader()->IsVisible());
    EXPECT_FALSE(v.GetShutterButton()->IsVisible());
    EXPECT_TRUE(v.GetGoboBelt(0)->IsVisible());
    EXPECT_TRUE(v.GetGoboShakeFader()->IsVisible());
    EXPECT_GT(v.GetLayoutCount(), layouts);
    // On the Gobo page the first belt takes the first column right of the 84-pixel page column: 80
    // pixels of buttons plus a 4-pixel gap.
    EXPECT_EQ("(84,0,41,307)", Text(RectOf(v.GetGoboBelt(0))));
}

TEST(AreaViewProgrammer, AnEmptySelectionDisablesThePage)
{
    SProgrammerWorld w;
    ASSERT_TRUE(w.settled);
    CAreaViewProgrammer& v = *w.view;
    // With nothing selected every control is disabled and the faders carry no values; the FX icon
    // is hidden and Shutter is off.
    w.Select({});
    EXPECT_FALSE(v.GetDimmerFader()->IsEnabled());
    EXPECT_TRUE(v.GetDimmerFader()->GetValues().empty());
    EXPECT_FALSE(v.GetIntensityFxButton()->IsEnabled());
    EXPECT_FALSE(v.GetIntensityFxButton()->IsIconVisible());
    EXPECT_FALSE(v.GetShutterButton()->IsOn());
    w.Page(5);
    for (uint32_t n = 0; n < 8; ++n)
    {
        EXPECT_FALSE(v.GetCustomFader(n)->IsEnabled());
        // Even when disabled, the custom faders keep their default labels CUS1 to CUS8.
        EXPECT_EQ("CUS" + std::to_string(n + 1), v.GetCustomFader(n)->GetText());
    }
    w.Page(4);
    EXPECT_FALSE(v.GetGoboBelt(0)->IsEnabled());
    // The gobo belt is given an incomplete personality reference, since no fixture supplies one.
    EXPECT_FALSE(v.GetGoboBelt(0)->GetPersRef().IsComplete());
}

TEST(AreaViewProgrammer, DimmersAtTwoLevelsShowTwoValues)
{
    SProgrammerWorld w;
    ASSERT_TRUE(w.settled);
    w.Select({kDimmer1, kDimmer2, kDimmer3});
    // The three values contain two equal ones, so the fader shows the two distinct levels, 0.2 and
    // 0.7, in that order.
    w.Programmer().SetValues(utDimmer, {CValue(0.2f), CValue(0.2f), CValue(0.7f)});
    w.Settle();
    const std::vector<float> values = w.view->GetDimmerFader()->GetValues();
    ASSERT_EQ(2u, values.size());
    EXPECT_NEAR(0.2f, values[0], 0.01f);
    EXPECT_NEAR(0.7f, values[1], 0.01f);
    EXPECT_TRUE(w.view->GetDimmerFader()->IsEnabled());
    // The programmer holds the dimmer: the fader and the Beam button are red.
    EXPECT_EQ(kRed, w.view->GetDimmerFader()->GetValueColour());
    EXPECT_EQ(kRed, w.view->GetPageButton(0)->GetForegroundColour());
    EXPECT_NE(kRed, w.view->GetIrisFader()->GetValueColour());
    EXPECT_NE(kRed, w.view->GetPageButton(1)->GetForegroundColour());
}

TEST(AreaViewProgrammer, BeamPageEnablesWhatTheSelectionSupports)
{
    struct SCase
    {
        const char* what;
        std::vector<int> selection;
        bool dimmer;
        bool shutter;
        bool iris;
        bool zoom;
        bool strobe;
    };
    // Each row is one selection in the same world, so every Select replaces the previous row's
    // selection. Dimmers give only dimmer and intensity FX, and an RGB PAR gives nothing on this
    // page. Adding a profile to a dimmer brings in the iris, but no shutter, zoom or strobe.
    const std::vector<SCase> cases = {
        {"dimmers only", {kDimmer1, kDimmer2}, true, false, false, false, false},
        {"RGB PAR only", {kRgbPar}, false, false, false, false, false},
        {"wash", {kWash}, true, true, false, true, true},
        {"spot", {kSpot1}, true, true, true, true, true},
        {"dimmer and profile", {kDimmer1, kProfile}, true, false, true, false, false},
    };
    SProgrammerWorld w;
    ASSERT_TRUE(w.settled);
    CAreaViewProgrammer& v = *w.view;
    for (const SCase& c : cases)
    {
        w.Select(c.selection);
        EXPECT_EQ(c.dimmer, v.GetDimmerFader()->IsEnabled()) << c.what;
        EXPECT_EQ(c.dimmer, v.GetIntensityFxButton()->IsEnabled()) << c.what;
        EXPECT_EQ(c.shutter, v.GetShutterButton()->IsEnabled()) << c.what;
        EXPECT_EQ(c.iris, v.GetIrisFader()->IsEnabled()) << c.what;
        EXPECT_EQ(c.iris, v.GetIrisFxButton()->IsEnabled()) << c.what;
        EXPECT_EQ(c.zoom, v.GetZoomFader()->IsEnabled()) << c.what;
        EXPECT_EQ(c.strobe, v.GetStrobeLinearFader()->IsEnabled()) << c.what;
    }
}

TEST(AreaViewProgrammer, ShutterFollowsTheLastSupportingItem)
{
    struct SCase
    {
        const char* what;
        std::vector<int> selection;
        std::vector<bool> open; // the Shutter value given to each, in order
        bool latched;
    };
    // Shutter values are given per selected fixture in order. The button shows the value of the
    // last fixture that has a shutter: in the third row the wash is the last such fixture and is
    // open, so the dimmer's false does not count.
    const std::vector<SCase> cases = {
        {"last open", {kWash, kSpot1}, {false, true}, true},
        {"last closed", {kWash, kSpot1}, {true, false}, false},
        {"a dimmer after the last shutter", {kWash, kDimmer1}, {true, false}, true},
    };
    SProgrammerWorld w;
    ASSERT_TRUE(w.settled);
    for (const SCase& c : cases)
    {
        w.Select(c.selection);
        std::vector<CValue> values;
        for (bool open : c.open)
        {
            values.push_back(CValue(open));
        }
        w.Programmer().SetValues(utShutter, values);
        w.Settle();
        EXPECT_EQ(c.latched, w.view->GetShutterButton()->IsOn()) << c.what;
    }
}

TEST(AreaViewProgrammer, PositionPageHomeAndPlaceholders)
{
    SProgrammerWorld w;
    ASSERT_TRUE(w.settled);
    CAreaViewProgrammer& v = *w.view;
    w.Page(1);
    w.Select({kSpot1});
    EXPECT_TRUE(v.GetPositionPad()->IsEnabled());
    // Home is disabled while the position is already (0, 0), and becomes enabled once the
    // programmer holds another position.
    EXPECT_FALSE(v.GetHomeButton()->IsEnabled()) << "at (0, 0)";
    EXPECT_TRUE(v.GetFanningButton()->IsEnabled());
    w.Programmer().SetValue(utPosition, CValue(CCoordinate(0.5f, -0.25f)));
    w.Settle();
    EXPECT_TRUE(v.GetHomeButton()->IsEnabled());

    // A moving head followed by a fixture without Position: two entries, the
    // second a placeholder.
    w.Select({kSpot1, kDimmer1});
    const std::vector<CValue> pad = v.GetPositionPad()->GetValues();
    ASSERT_EQ(2u, pad.size());
    EXPECT_EQ(vtCoordinate, pad[0].GetType());
    EXPECT_EQ(vtUnknown, pad[1].GetType());

    // Home sends (0, 0) to the whole selection.
    w.Click(v.GetHomeButton());
    w.Settle();
    EXPECT_EQ(CCoordinate(0.0f, 0.0f), w.Held(kSpot1, utPosition).GetCoordinate());
    EXPECT_FALSE(v.GetHomeButton()->IsEnabled());
}

TEST(AreaViewProgrammer, PositionPadSendsFiniteClampedValuesInPlace)
{
    SProgrammerWorld w;
    ASSERT_TRUE(w.settled);
    CAreaViewProgrammer& v = *w.view;
    w.Page(1);
    // The dimmer between the spots has no Position, yet it keeps its place in the pad's list, so
    // the second spot is still matched to its own entry.
    w.Select({kSpot1, kDimmer1, kSpot2});
    // A drag on the pad moves both spots; the dimmer keeps its place, so
    // the second spot still gets its own position.
    const CRect pad = v.GetPositionPad()->GetScreenRect();
    const CPoint centre = pad.Centre();
    w.world.ui.Drag(centre.x, centre.y, centre.x + 40, centre.y - 30);
    w.Settle();
    const CCoordinate first = w.Held(kSpot1, utPosition).GetCoordinate();
    const CCoordinate second = w.Held(kSpot2, utPosition).GetCoordinate();
    EXPECT_GT(first.GetX(), 0.0f);
    EXPECT_EQ(first, second);
    EXPECT_EQ(vtUnknown, w.Held(kDimmer1, utPosition).GetType());
    // Whatever the drag's distance, each sent coordinate is finite and lies within -1 to 1 on both
    // axes.
    for (const CCoordinate& c : {first, second})
    {
        EXPECT_TRUE(std::isfinite(c.GetX()) && std::isfinite(c.GetY()));
        EXPECT_LE(std::fabs(c.GetX()), 1.0f);
        EXPECT_LE(std::fabs(c.GetY()), 1.0f);
    }
}

TEST(AreaViewProgrammer, ColourPagesTakeTheRightItemsPersonality)
{
    SProgrammerWorld w;
    ASSERT_TRUE(w.settled);
    CAreaViewProgrammer& v = *w.view;
    // Colour Fix: the first item's personality.
    w.Page(3);
    w.Select({kScanner, kSpot1});
    EXPECT_TRUE(v.GetColourBelt(0)->GetPersRef().Equals(w.Fixture(kScanner)->GetPersRef()));
    EXPECT_TRUE(v.GetColourBelt(0)->IsEnabled());
    EXPECT_FALSE(v.GetColourBelt(1)->IsEnabled());
    // Misc: the last item's.
    w.Page(6);
    EXPECT_TRUE(v.GetPrismBelt()->GetPersRef().Equals(w.Fixture(kSpot1)->GetPersRef()));
    EXPECT_TRUE(v.GetMacroBelt()->GetPersRef().Equals(w.Fixture(kSpot1)->GetPersRef()));
    EXPECT_TRUE(v.GetPrismBelt()->IsEnabled());
    EXPECT_TRUE(v.GetLampOnButton()->IsEnabled());
    EXPECT_TRUE(v.GetDisplayButton()->IsEnabled());
    EXPECT_FALSE(v.GetLadButton()->IsEnabled());
    EXPECT_FALSE(v.GetFogFader()->IsEnabled());
    w.Select({kSpot1, kStrobe});
    EXPECT_TRUE(v.GetPrismBelt()->GetPersRef().Equals(w.Fixture(kStrobe)->GetPersRef()));
    EXPECT_TRUE(v.GetLadButton()->IsEnabled());
}

TEST(AreaViewProgrammer, ColourMixPageFill)
{
    SProgrammerWorld w;
    ASSERT_TRUE(w.settled);
    CAreaViewProgrammer& v = *w.view;
    w.Page(2);
    w.Select({kRgbPar});
    for (uint32_t n = 0; n < 3; ++n)
    {
        EXPECT_TRUE(v.GetMixFader(n)->IsEnabled()) << n;
    }
    // No amber range on an RGB PAR: "AMB" is disabled, yet given the value.
    EXPECT_FALSE(v.GetMixFader(5)->IsEnabled());
    EXPECT_EQ(1u, v.GetMixFader(5)->GetValues().size());
    EXPECT_FALSE(v.GetMixFader(7)->IsEnabled());
    EXPECT_TRUE(v.GetPickerButton()->IsEnabled());
    EXPECT_TRUE(v.GetColourMixFxButton()->IsEnabled());

    w.Select({kCmy});
    EXPECT_TRUE(v.GetMixFader(7)->IsEnabled());
    EXPECT_TRUE(v.GetMixFader(9)->IsEnabled());
    // Only a CMY value held: cyan, magenta, yellow in their own colours,
    // the others in the view's foreground colour.
    CColour16 colour;
    colour.SetCyan(1.0f);
    w.Programmer().SetValue(utColourCmy, CValue(colour));
    w.Settle();
    EXPECT_EQ(CRgba(87, 253, 233, 255), v.GetMixFader(7)->GetValueColour());
    EXPECT_EQ(CRgba(255, 255, 0, 255), v.GetMixFader(9)->GetValueColour());
    EXPECT_EQ(v.GetForegroundColour(), v.GetMixFader(0)->GetValueColour());
    EXPECT_NEAR(1.0f, v.GetMixFader(7)->GetValue(), 0.01f);
}

TEST(AreaViewProgrammer, CustomLabelsComeFromTheLastItem)
{
    SProgrammerWorld w;
    ASSERT_TRUE(w.settled);
    CAreaViewProgrammer& v = *w.view;
    w.Page(5);
    w.Select({kStrobe});
    EXPECT_TRUE(v.GetCustomFader(0)->IsEnabled());
    EXPECT_FALSE(v.GetCustomFader(2)->IsEnabled());
    EXPECT_EQ("CUS3", v.GetCustomFader(2)->GetText());
    const std::string first = v.GetCustomFader(0)->GetText();
    // Whatever the personality calls it, in capitals.
    for (char c : first)
    {
        EXPECT_FALSE(c >= 'a' && c <= 'z') << first;
    }
    // Code 120 sets the defaults back.
    v.Update(static_cast<CSubject*>(w.world.Proxy().GetOptions()), 120);
    EXPECT_EQ("CUS1", v.GetCustomFader(0)->GetText());
    w.Select({kStrobe, kDimmer1});
    // A dimmer as the last item has no custom wheel, so the labels stay at their defaults.
    EXPECT_EQ("CUS1", v.GetCustomFader(0)->GetText()) << "the last item has no custom wheel";
}

TEST(AreaViewProgrammer, FrameFadersAreEnabledTogether)
{
    SProgrammerWorld w;
    ASSERT_TRUE(w.settled);
    CAreaViewProgrammer& v = *w.view;
    w.Page(7);
    // The eight frame faders and the frame rotation fader are enabled together, whenever any
    // selected fixture has frames.
    for (const std::pair<std::vector<int>, bool>& c : std::vector<std::pair<std::vector<int>, bool>>{
             {{kProfile}, true}, {{kDimmer1}, false}, {{kDimmer1, kProfile}, true}})
    {
        w.Select(c.first);
        for (uint32_t n = 0; n < 8; ++n)
        {
            EXPECT_EQ(c.second, v.GetFrameFader(n)->IsEnabled()) << n;
        }
        EXPECT_EQ(c.second, v.GetFrameRotationFader()->IsEnabled());
    }
}

TEST(AreaViewProgrammer, GoboAndPrismBeltSlots)
{
    SProgrammerWorld w;
    ASSERT_TRUE(w.settled);
    CAreaViewProgrammer& v = *w.view;
    w.Page(4);
    w.Select({kDimmer1});
    EXPECT_FALSE(v.GetGoboBelt(0)->IsEnabled());
    w.Select({kSpot1});
    EXPECT_TRUE(v.GetGoboBelt(0)->IsEnabled());
    EXPECT_TRUE(v.GetGoboBelt(1)->IsEnabled());
    // The spot's gobo wheels fill belts 0 and 1; belt 2 gets no slots and the kNoSlot index.
    EXPECT_FALSE(v.GetGoboBelt(2)->IsEnabled());
    // No supporting item: the belt is given 4294967295, and a wheel without
    // slots keeps it.
    EXPECT_EQ(0u, v.GetGoboBelt(2)->GetSlotCount());
    EXPECT_EQ(CBelt::kNoSlot, v.GetGoboBelt(2)->GetSlotIndex());
    // The gobo value 3 is taken as a slot index, and a held slot marks the belt red and active.
    w.Programmer().SetValue(utGobo1, CValue(3u));
    w.Settle();
    EXPECT_EQ(3u, v.GetGoboBelt(0)->GetSlotIndex());
    EXPECT_EQ(kRed, v.GetGoboBelt(0)->GetForegroundColour());
    EXPECT_TRUE(v.GetGoboBelt(0)->IsActive());

    // The prism belt shows the slot of the facet count.
    w.Page(6);
    // A prism value is a facet count: 5 facets is slot 2 of the spot's wheel of 1, 3 and 5 facets.
    w.Programmer().SetValue(utPrism, CValue(5u));
    w.Settle();
    EXPECT_EQ(2u, v.GetPrismBelt()->GetSlotIndex());
    EXPECT_TRUE(v.GetPrismBelt()->IsActive());
}

TEST(AreaViewProgrammer, FindPrismSlotByFacets)
{
    SProgrammerWorld w;
    ASSERT_TRUE(w.settled);
    const CPrxPersRef spot = w.Fixture(kSpot1)->GetPersRef();
    // The spot's prism wheel has slots of 1, 3 and 5 facets.
    const std::vector<std::pair<uint32_t, uint32_t>> cases = {{5, 2}, {3, 1}, {1, 0}, {0, 0}, {4, 0}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.second, FindPrismSlot(c.first, spot)) << c.first;
    }
    // A personality without a prism wheel, or an empty reference, also gives slot 0.
    EXPECT_EQ(0u, FindPrismSlot(5, w.Fixture(kDimmer1)->GetPersRef())) << "no prism wheel";
    EXPECT_EQ(0u, FindPrismSlot(5, CPrxPersRef()));
}

TEST(AreaViewProgrammer, FadersSendTheirValues)
{
    struct SCase
    {
        uint32_t page;
        int fixture;
        // A plain function pointer fits here because the captureless lambdas below convert to it.
        CSoftFader* (*fader)(CAreaViewProgrammer&);
        uint32_t type;
    };
    const std::vector<SCase> cases = {
        {0, kSpot1, [](CAreaViewProgrammer& v) { return v.GetDimmerFader(); }, utDimmer},
        {0, kSpot1, [](CAreaViewProgrammer& v) { return v.GetIrisFader(); }, utIris},
        {0, kSpot1, [](CAreaViewProgrammer& v) { return v.GetZoomFader(); }, utZoom},
        {0, kSpot1, [](CAreaViewProgrammer& v) { return v.GetStrobePulseFader(); }, utStrobePulse},
        {1, kSpot1, [](CAreaViewProgrammer& v) { return v.GetSpeedFader(); }, utSpeed},
        {3, kWash, [](CAreaViewProgrammer& v) { return v.GetCtcFader(); }, utCtc},
        {3, kSpot1, [](CAreaViewProgrammer& v) { return v.GetColourScrollFader(0); }, utColour1Scroll},
        {4, kSpot1, [](CAreaViewProgrammer& v) { return v.GetGoboIndexFader(); }, utGoboIndex},
        {5, kStrobe, [](CAreaViewProgrammer& v) { return v.GetCustomFader(0); }, utCustom1},
    };
    SProgrammerWorld w;
    ASSERT_TRUE(w.settled);
    for (const SCase& c : cases)
    {
        w.Page(c.page);
        w.Select({c.fixture});
        CSoftFader* fader = c.fader(*w.view);
        ASSERT_TRUE(fader->IsVisible()) << c.type;
        // Each case presses its fader at three quarters of the track, then checks that the fixture
        // holds about 0.75 as a float and that the fader turned red.
        w.PressFader(fader, 0.75f);
        w.Settle();
        const CValue held = w.Held(c.fixture, c.type);
        ASSERT_EQ(vtFloat, held.GetType()) << c.type;
        EXPECT_NEAR(0.75f, held.GetFloat(), 0.05f) << c.type;
        EXPECT_EQ(kRed, fader->GetValueColour()) << c.type;
    }
}

// Pressing green alone sends a whole RGB colour to each fixture: the red and blue come from the
// other faders, which show the largest of the current values.
TEST(AreaViewProgrammer, GreenSendsTheWholeColourFromTheOtherFaders)
{
    SProgrammerWorld w;
    ASSERT_TRUE(w.settled);
    CAreaViewProgrammer& v = *w.view;
    w.Page(2);
    w.Select({kRgbPar, kRgbPar2});
    CColour16 first, second;
    first.SetRed(0.3f);
    first.SetBlue(0.9f);
    second.SetRed(0.6f);
    second.SetBlue(0.1f);
    // Red is 0.3 and 0.6, and blue is 0.9 and 0.1, so both fixtures end with red 0.6, green 0.5
    // (the press) and blue 0.9.
    w.Programmer().SetValues(utColourRgb, {CValue(first), CValue(second)});
    w.Settle();
    ASSERT_EQ(2u, v.GetMixFader(0)->GetValues().size());
    w.PressFader(v.GetMixFader(1), 0.5f);
    w.Settle();
    for (int fixture : {kRgbPar, kRgbPar2})
    {
        const CColour16 held = w.Held(fixture, utColourRgb).GetColourAt(0);
        EXPECT_NEAR(0.6f, held.GetRed(), 0.02f) << "the largest red";
        EXPECT_NEAR(0.5f, held.GetGreen(), 0.05f);
        EXPECT_NEAR(0.9f, held.GetBlue(), 0.02f) << "the largest blue";
    }
}

TEST(AreaViewProgrammer, ShutterReleaseInvertsTheFirstSupportingFixture)
{
    SProgrammerWorld w;
    ASSERT_TRUE(w.settled);
    CAreaViewProgrammer& v = *w.view;
    w.Select({kDimmer1, kWash, kSpot1});
    // Entries are numbered by selection place: the dimmer's is skipped.
    w.Programmer().SetValues(utShutter, {CValue(vtUnknown), CValue(true), CValue(false)});
    w.Settle();
    ASSERT_TRUE(w.Held(kWash, utShutter).GetBool());
    // The wash is open: the release closes every shutter, whatever the
    // button showed.
    w.Click(v.GetShutterButton());
    w.Settle();
    EXPECT_FALSE(w.Held(kWash, utShutter).GetBool());
    EXPECT_EQ(vtBool, w.Held(kSpot1, utShutter).GetType());
    EXPECT_FALSE(w.Held(kSpot1, utShutter).GetBool());
    w.Click(v.GetShutterButton());
    w.Settle();
    EXPECT_TRUE(w.Held(kWash, utShutter).GetBool());
}

TEST(AreaViewProgrammer, GoboBeltSendsOneValuePerFixtureInPlace)
{
    SProgrammerWorld w;
    ASSERT_TRUE(w.settled);
    CAreaViewProgrammer& v = *w.view;
    w.Page(4);
    // Two spots around a dimmer: the dimmer's entry holds its place, so the
    // second spot gets its own slot, not the dimmer's.
    w.Select({kSpot1, kDimmer1, kSpot2});
    CBelt* belt = v.GetGoboBelt(0);
    ASSERT_GT(belt->GetSlotCount(), 3u);
    // The slot is set and the change reported directly, as a press on the belt would do.
    belt->SetSlotIndex(2, true);
    v.OnControlChanged(belt);
    w.Settle();
    EXPECT_EQ(2u, w.Held(kSpot1, utGobo1).GetUnsigned());
    EXPECT_EQ(2u, w.Held(kSpot2, utGobo1).GetUnsigned());
    EXPECT_EQ(vtUnknown, w.Held(kDimmer1, utGobo1).GetType());
    // A scanner of another personality is sent the gobo by name.
    w.Select({kSpot1, kScanner});
    belt->SetSlotIndex(1, true);
    v.OnControlChanged(belt);
    w.Settle();
    EXPECT_EQ(1u, w.Held(kSpot1, utGobo1).GetUnsigned());
    EXPECT_NE(vtUnknown, w.Held(kScanner, utGobo1).GetType());
}

TEST(AreaViewProgrammer, ButtonsOfTheMiscPage)
{
    SProgrammerWorld w;
    ASSERT_TRUE(w.settled);
    CAreaViewProgrammer& v = *w.view;
    w.Page(6);
    w.Select({kSpot1});
    w.Click(v.GetLampOnButton());
    w.Click(v.GetDisplayButton());
    // The two clicks are followed by one settle, and both values arrive. A held Misc value turns
    // the button and the Misc page button red.
    w.Settle();
    EXPECT_TRUE(w.Held(kSpot1, utLampOn).GetBool());
    EXPECT_TRUE(w.Held(kSpot1, utDisplay).GetBool());
    EXPECT_TRUE(v.GetDisplayButton()->IsOn());
    EXPECT_EQ(kRed, v.GetLampOnButton()->GetForegroundColour());
    EXPECT_EQ(kRed, v.GetPageButton(6)->GetForegroundColour());
}

TEST(AreaViewProgrammer, FxButtonInDeleteModeRemovesTheEffect)
{
    SProgrammerWorld w;
    ASSERT_TRUE(w.settled);
    CAreaViewProgrammer& v = *w.view;
    w.Select({kSpot1});
    CFx fx;
    fx.SetAlgorithm(fxSinus);
    w.Programmer().SetValue(utIntensityFx, CValue(fx));
    w.Settle();
    EXPECT_TRUE(v.GetIntensityFxButton()->IsIconVisible());
    EXPECT_EQ(kRed, v.GetIntensityFxButton()->GetForegroundColour());
    // Delete mode is set through the programmer and read back through its delete LED. In that mode
    // the FX click removes the intensity effect without opening the dialog, and the LED goes off
    // afterwards.
    w.Programmer().SetDeleteMode(true);
    w.Settle();
    ASSERT_TRUE(w.Programmer().GetLedDelete());
    w.Click(v.GetIntensityFxButton());
    w.Settle();
    EXPECT_EQ(nullptr, v.GetBeamFxDialog());
    EXPECT_EQ(vtUnknown, w.Held(kSpot1, utIntensityFx).GetType());
    EXPECT_FALSE(w.Programmer().GetLedDelete());

    // Without delete mode the dialog opens, and its closing sends its list.
    w.Click(v.GetIntensityFxButton());
    ASSERT_NE(nullptr, v.GetBeamFxDialog());
    EXPECT_EQ(utIntensityFx, v.GetBeamFxDialog()->GetUnitType());
    CFx ramp;
    ramp.SetAlgorithm(fxRamp);
    // The dialog takes a ramp and result 2; the next tick closes it and the ramp reaches the
    // programmer.
    v.GetBeamFxDialog()->SetFx(ramp);
    v.GetBeamFxDialog()->SetResult(2);
    w.world.ui.Ticks(1);
    EXPECT_EQ(nullptr, v.GetBeamFxDialog());
    w.Settle();
    EXPECT_EQ(static_cast<uint32_t>(fxRamp), w.Held(kSpot1, utIntensityFx).GetShape().GetAlgorithm());
}

TEST(AreaViewProgrammer, ColourPickerSendsBothColoursOnOkOnly)
{
    SProgrammerWorld w;
    ASSERT_TRUE(w.settled);
    CAreaViewProgrammer& v = *w.view;
    w.Page(2);
    w.Select({kRgbPar, kCmy});
    CColour16 colour;
    colour.SetRed(1.0f);
    colour.SetGreen(0.5f);
    // Result 2 is run first and sends nothing; result 1 then closes the dialog and sends the
    // colour both as RGB and as CMY.
    for (int result : {2, 1})
    {
        w.Click(v.GetPickerButton());
        ASSERT_NE(nullptr, v.GetColourDialog());
        v.GetColourDialog()->SetColour(colour);
        v.GetColourDialog()->SetResult(result);
        w.world.ui.Ticks(1);
        EXPECT_EQ(nullptr, v.GetColourDialog());
        w.Settle();
        if (result == 2)
        {
            EXPECT_EQ(vtUnknown, w.Held(kRgbPar, utColourRgb).GetType()) << "Cancel sends nothing";
        }
    }
    EXPECT_NEAR(0.5f, w.Held(kRgbPar, utColourRgb).GetColourAt(0).GetGreen(), 0.02f);
    EXPECT_NEAR(0.5f, w.Held(kCmy, utColourCmy).GetColourAt(0).GetGreen(), 0.02f);
}

TEST(AreaViewProgrammer, CopyAndPaste)
{
    SProgrammerWorld w;
    ASSERT_TRUE(w.settled);
    // The clipboard is a global, so the test clears it at its end to leave nothing for later
    // tests.
    ASSERT_NE(nullptr, g_clipboard);
    w.Select({kDimmer1});
    // Copy with nothing in the programmer empties the clipboard.
    CClipboardItem fixture;
    fixture.SetFixture(*w.Fixture(kDimmer2));
    g_clipboard->Append(fixture);
    w.world.ui.Command(ueCopy);
    EXPECT_EQ(0u, g_clipboard->GetCount());

    // Paste of another kind sends nothing.
    g_clipboard->Append(fixture);
    w.world.ui.Command(uePaste);
    w.Settle();
    EXPECT_EQ(vtUnknown, w.Held(kDimmer1, utDimmer).GetType());

    // Three copied, six pasted: the three repeat in turn.
    w.Select({kDimmer1, kDimmer2, kDimmer3});
    w.Programmer().SetValues(utDimmer, {CValue(0.1f), CValue(0.2f), CValue(0.3f)});
    w.Settle();
    w.world.ui.Command(ueCopy);
    ASSERT_EQ(3u, g_clipboard->GetCount());
    EXPECT_EQ(ckCueStream, g_clipboard->GetItem(0).GetKind());
    // Pasting three items over six fixtures repeats them in turn, place by place. The sixth
    // fixture, the profile, gets item 5 mod 3 = 2, which is 0.3.
    w.Select({kDimmer3, kDimmer2, kDimmer1, kSpot1, kWash, kProfile});
    w.world.ui.Command(uePaste);
    w.Settle();
    const std::vector<std::pair<int, float>> expected = {{kDimmer3, 0.1f}, {kDimmer2, 0.2f},
                                                         {kDimmer1, 0.3f}, {kSpot1, 0.1f},
                                                         {kWash, 0.2f},    {kProfile, 0.3f}};
    for (const auto& e : expected)
    {
        EXPECT_NEAR(e.second, w.Held(e.first, utDimmer).GetFloat(), 0.01f) << e.first;
    }
    g_clipboard->Clear();
}

TEST(AreaViewProgrammer, ClearReportsPressAndRelease)
{
    SProgrammerWorld w;
    ASSERT_TRUE(w.settled);
    CAreaViewProgrammer& v = *w.view;
    const CPoint at = SPatchWorld::Centre(v.GetClearButton());
    // Press and release are sent apart, with the engine settled after each, so that the programmer
    // reports the Clear button held and then let go.
    w.world.ui.MouseDown(at.x, at.y);
    ASSERT_TRUE(w.world.Settle());
    EXPECT_TRUE(w.Programmer().GetButtonClear());
    w.world.ui.MouseUp(at.x, at.y);
    ASSERT_TRUE(w.world.Settle());
    EXPECT_FALSE(w.Programmer().GetButtonClear());
}

TEST(AreaViewProgrammer, FixtureNotificationsRebuildOnceOnTheirPage)
{
    SProgrammerWorld w;
    ASSERT_TRUE(w.settled);
    CAreaViewProgrammer& v = *w.view;
    w.Select({kSpot1, kWash});
    CSubject* spot = w.Fixture(kSpot1);
    CSubject* wash = w.Fixture(kWash);
    struct SCase
    {
        uint32_t page;
        std::vector<std::pair<CSubject*, int>> notices;
        bool pending;
    };
    // Each notice carries a subject and a code. As with the 500 + utDimmer codes further down, a
    // code whose type is on the current page marks a rebuild as pending, and others are ignored.
    // Two notices on the same page still give one rebuild, on the next tick only.
    const std::vector<SCase> cases = {
        {0, {{spot, 505}}, true},  {0, {{spot, 505}, {wash, 503}}, true},
        {4, {{spot, 505}}, false}, {4, {{spot, 527}}, true},
        {0, {{spot, 560}}, false}, {4, {{spot, 560}}, false},
    };
    for (const SCase& c : cases)
    {
        w.Page(c.page);
        ASSERT_FALSE(v.IsRebuildPending());
        for (const auto& notice : c.notices)
        {
            v.Update(notice.first, notice.second);
        }
        EXPECT_EQ(c.pending, v.IsRebuildPending()) << c.page;
        const uint32_t before = v.GetRebuildCount();
        w.world.ui.Ticks(1);
        EXPECT_EQ(before + (c.pending ? 1u : 0u), v.GetRebuildCount()) << c.page;
        w.world.ui.Ticks(1);
        EXPECT_EQ(before + (c.pending ? 1u : 0u), v.GetRebuildCount()) << "once";
    }
    // The view's page is now 4, as left by the last case.
    EXPECT_FALSE(v.IsTypeOnCurrentPage(60));
}

TEST(AreaViewProgrammer, LanguageNoticeRetranslatesButtons)
{
    SProgrammerWorld w;
    ASSERT_TRUE(w.settled);
    CAreaViewProgrammer& v = *w.view;
    // The texts are spoiled by hand, so only a retranslation can bring back the defaults.
    v.GetPageButton(0)->SetText("x");
    v.GetCustomFader(3)->SetText("x");
    v.Update(static_cast<CSubject*>(w.world.Proxy().GetOptions()), 120);
    EXPECT_EQ("Beam", v.GetPageButton(0)->GetText());
    EXPECT_EQ("CUS4", v.GetCustomFader(3)->GetText());
    // Another code changes nothing.
    v.GetPageButton(0)->SetText("x");
    // Any code but 120 leaves the spoiled text as it is.
    v.Update(static_cast<CSubject*>(w.world.Proxy().GetOptions()), 121);
    EXPECT_EQ("x", v.GetPageButton(0)->GetText());
}

// Every text the view hands to the translation is a phrase of the shipped
// English: pressing the pages over and over, with and without a selection,
// and a change of language log no miss.
TEST(AreaViewProgrammer, PressingEveryPageLogsNoMissingPhrase)
{
    // The language manager must exist before SProgrammerWorld starts the engine; Use comes after
    // the start, so English becomes the language as on a first start.
    CShippedEnglish english;
    SProgrammerWorld w;
    ASSERT_TRUE(w.settled);
    english.Use();
    ASSERT_EQ("english", g_languageManager->GetLanguageName());
    CAreaViewProgrammer& v = *w.view;
    // Every miss the translation logs on the Language channel is captured from here on, and the
    // final check expects none.
    CCapturedLog log;
    // Every page is pressed, first with an empty selection and then with a strobe, a spot and a
    // dimmer, so the texts of both disabled and filled controls are translated.
    for (const std::vector<int>& selection :
         {std::vector<int>(), std::vector<int>({kStrobe, kSpot1, kDimmer1})})
    {
        w.Select(selection);
        for (uint32_t page = 0; page < CAreaViewProgrammer::kPageCount; ++page)
        {
            w.Click(v.GetPageButton(page));
            w.Settle();
            ASSERT_EQ(page, v.GetPage());
        }
    }
    w.Click(v.GetPageButton(5));
    w.Settle();
    v.Update(static_cast<CSubject*>(w.world.Proxy().GetOptions()), 120);
    w.Settle();
    EXPECT_EQ("CUS1", v.GetCustomFader(0)->GetText());
    EXPECT_EQ(std::vector<std::string>(), log.Texts("Language"));
}

TEST(AreaViewProgrammer, LayoutOfTheWorkedExample)
{
    SProgrammerWorld w;
    ASSERT_TRUE(w.settled);
    CAreaViewProgrammer& v = *w.view;
    w.Page(0);
    struct SCase
    {
        uint32_t page;
        const CArea* area;
        const char* rect;
    };
    // All rectangles are for the 447 x 307 view. The page column holds eight page buttons and
    // Clear, 9 rows of 34 pixels making 306; the one pixel left over goes to page button 7. On
    // Beam, the 363 pixels right of the column take eight faders and seven 4-pixel gaps, leaving
    // 335 pixels in widths of 41 to 43.
    const std::vector<SCase> cases = {
        {0, v.GetPageButton(0), "(0,0,80,34)"},
        {0, v.GetPageButton(6), "(0,204,80,34)"},
        {0, v.GetPageButton(7), "(0,238,80,35)"},
        {0, v.GetClearButton(), "(0,273,80,34)"},
        {0, v.GetIntensityFxButton(), "(84,0,41,41)"},
        {0, v.GetDimmerFader(), "(84,45,41,262)"},
        {0, v.GetIrisFxButton(), "(129,0,42,42)"},
        {0, v.GetIrisFader(), "(129,46,42,261)"},
        {0, v.GetFocusFader(), "(175,0,42,307)"},
        {0, v.GetFrostFader(), "(267,0,42,307)"},
        {0, v.GetStrobeLinearFader(), "(313,0,42,243)"},
        {0, v.GetStrobePulseFader(), "(359,0,43,243)"},
        {0, v.GetStrobeRandomFader(), "(406,0,41,243)"},
        {0, v.GetShutterButton(), "(313,247,134,60)"},
        {1, v.GetHomeButton(), "(377,0,70,58)"},
        {1, v.GetFanningButton(), "(377,186,70,59)"},
        {1, v.GetFineButton(), "(377,249,70,58)"},
        {1, v.GetSpeedFader(), "(335,0,42,307)"},
        {1, v.GetPositionPad(), "(84,0,251,307)"},
        {2, v.GetMixFader(0), "(84,0,32,243)"},
        {2, v.GetMixFader(2), "(156,0,33,243)"},
        {2, v.GetMixFader(6), "(304,0,33,243)"},
        {2, v.GetMixFader(7), "(341,0,33,307)"},
        {2, v.GetMixFader(9), "(415,0,32,307)"},
        {2, v.GetPickerButton(), "(84,247,124,60)"},
        {2, v.GetColourMixFxButton(), "(212,247,124,60)"},
        {3, v.GetColourBelt(0), "(84,0,41,307)"},
        {3, v.GetColourRandomFader(0), "(175,0,42,307)"},
        {3, v.GetColourScrollFader(1), "(267,0,42,151)"},
        {3, v.GetColourRandomFader(1), "(267,156,42,151)"},
        {3, v.GetColourRandomFader(2), "(359,156,43,151)"},
        {3, v.GetCtcFader(), "(406,0,41,307)"},
        {4, v.GetGoboScrollFader(), "(129,0,42,151)"},
        {4, v.GetGoboShakeFader(), "(129,156,42,151)"},
        {4, v.GetGoboIndexFader(), "(221,0,42,307)"},
        {4, v.GetGoboBelt(2), "(359,0,43,307)"},
        {4, v.GetGoboRotationFader(2), "(406,0,41,307)"},
        {5, v.GetCustomFader(0), "(84,0,41,307)"},
        {5, v.GetCustomFader(6), "(359,0,43,307)"},
        {5, v.GetCustomFader(7), "(406,0,41,307)"},
        {6, v.GetPrismBelt(), "(84,0,36,307)"},
        {6, v.GetMacroBelt(), "(247,0,37,307)"},
        {6, v.GetFogFader(), "(329,0,37,151)"},
        {6, v.GetFanFader(), "(329,156,37,151)"},
        {6, v.GetLampOnButton(), "(370,0,77,47)"},
        {6, v.GetResetButton(), "(370,103,77,48)"},
        {6, v.GetDisplayButton(), "(370,207,77,49)"},
        {6, v.GetLadButton(), "(370,260,77,47)"},
        {7, v.GetFrameFader(0), "(84,0,36,307)"},
        {7, v.GetFrameFader(7), "(370,0,37,307)"},
        {7, v.GetFrameRotationFader(), "(411,0,36,307)"},
    };
    // 99 is no page, so the first case always switches.
    uint32_t page = 99;
    for (const SCase& c : cases)
    {
        if (c.page != page)
        {
            page = c.page;
            w.Page(page);
        }
        EXPECT_EQ(c.rect, Text(RectOf(c.area))) << "page " << page << " " << c.area->GetName();
    }
}

TEST(AreaViewProgrammer, SpeedFaderBeforeAnyBeamLayout)
{
    // Made on the Position page: the Beam row has never been laid out, so
    // the speed fader keeps a vertical fader's own width.
    SProgrammerWorld w(1);
    ASSERT_TRUE(w.settled);
    ASSERT_EQ(1u, w.view->GetPage());
    // Built on Position, the speed fader keeps 55 pixels and the pad takes the 238 left before it.
    // After a visit to Beam, the speed fader has the 42-pixel Beam width and starts at 335.
    EXPECT_EQ("(322,0,55,307)", Text(RectOf(w.view->GetSpeedFader())));
    EXPECT_EQ("(84,0,238,307)", Text(RectOf(w.view->GetPositionPad())));
    w.Page(0);
    w.Page(1);
    EXPECT_EQ("(335,0,42,307)", Text(RectOf(w.view->GetSpeedFader())));
}

TEST(AreaViewProgrammer, GapsAndHeightLimits)
{
    SProgrammerWorld w;
    ASSERT_TRUE(w.settled);
    CAreaViewProgrammer& v = *w.view;
    struct SCase
    {
        int width;
        uint32_t page;
        bool gaps;
    };
    // A view 414 pixels wide lays out its columns without gaps, while 415 wide brings back the
    // 4-pixel gaps. Without gaps on Beam, the shutter button sits right under the strobe faders.
    for (const SCase& c :
         std::vector<SCase>{{414, 0, false}, {415, 0, true}, {414, 2, false}, {415, 2, true}})
    {
        w.Page(c.page);
        v.SetRect(Rect(0, 0, c.width, 307));
        const CArea* first = c.page == 0 ? static_cast<CArea*>(v.GetIrisFader()) : v.GetMixFader(0);
        const CArea* second = c.page == 0 ? static_cast<CArea*>(v.GetFocusFader()) : v.GetMixFader(1);
        const int gap = second->GetX() - (first->GetX() + first->GetWidth());
        EXPECT_EQ(c.gaps ? 4 : 0, gap) << c.width << " page " << c.page;
        if (c.page == 0 && !c.gaps)
        {
            EXPECT_EQ(v.GetStrobeLinearFader()->GetY() + v.GetStrobeLinearFader()->GetHeight(),
                      v.GetShutterButton()->GetY());
        }
    }
    // Height 100 lays out nothing; 101 lays out the selector and the page.
    w.Page(0);
    v.SetRect(Rect(0, 0, 447, 307));
    const CRect before = RectOf(v.GetDimmerFader());
    // At height 100 the layout is skipped altogether, so the dimmer fader and the 34-pixel page
    // buttons keep their last places.
    v.SetRect(Rect(0, 0, 447, 100));
    EXPECT_EQ(Text(before), Text(RectOf(v.GetDimmerFader())));
    EXPECT_EQ(34, v.GetPageButton(0)->GetHeight());
    v.SetRect(Rect(0, 0, 447, 101));
    EXPECT_NE(Text(before), Text(RectOf(v.GetDimmerFader())));
    // At height 101 the page buttons are laid out again: 101 / 9 rows gives 11 pixels each.
    EXPECT_EQ(11, v.GetPageButton(0)->GetHeight());
}

TEST(AreaViewProgrammer, PagesWithAHeldValueMatchTheirGoldens)
{
    // Gobo pictures load from their files, as the program loads them.
    struct SGoboLoader
    {
        SGoboLoader()
        {
            // SGoboLoader installs a loader that reads gobo pictures from their files, and its
            // destructor removes the loader when the test ends.
            CPrxGoboManager::SetImageLoader([](CKelmarImage& image, const boost::filesystem::path& file)
                                            { return image.LoadFromFile(file.string()); });
        }
        ~SGoboLoader() { CPrxGoboManager::SetImageLoader(nullptr); }
    } loader;
    SProgrammerWorld w;
    ASSERT_TRUE(w.settled);
    CAreaViewProgrammer& v = *w.view;
    // The view is moved to (40, 40) for the captures taken below.
    v.SetRect(Rect(40, 40, 447, 307));
    w.Select({kSpot1, kWash});
    struct SCase
    {
        uint32_t page;
        const char* golden;
        std::function<void()> hold;
    };
    // Each case goes to a page, makes the programmer hold a value there, and compares the whole
    // captured screen with its golden image.
    const std::vector<SCase> cases = {
        {0, "programmer-beam-xga",
         [&]() {
             w.Programmer().SetValues(utDimmer, {CValue(0.6f), CValue(0.3f)});
         }},
        {1, "programmer-position-xga",
         [&]() { w.Programmer().SetValue(utPosition, CValue(CCoordinate(0.4f, -0.3f))); }},
        {3, "programmer-colour-fix-xga",
         [&]()
         {
             v.GetColourBelt(0)->SetSlotIndex(2, true);
             v.OnControlChanged(v.GetColourBelt(0));
         }},
        {4, "programmer-gobo-xga", [&]() { w.Programmer().SetValue(utGobo1, CValue(3u)); }},
    };
    for (const SCase& c : cases)
    {
        w.Page(c.page);
        c.hold();
        w.Settle();
        // The belts ease to their slot on the tick.
        w.world.ui.Ticks(40);
        EXPECT_TRUE(MatchesGolden(c.golden, w.world.ui.Capture())) << c.golden;
    }
}

TEST(AreaViewProgrammer, PrismBeltShowsTheFacetsAndSendsTheSlotsValue)
{
    SProgrammerWorld w;
    ASSERT_TRUE(w.settled);
    CAreaViewProgrammer& v = *w.view;
    w.Page(6);
    w.Select({kSpot1});
    CBelt* prism = v.GetPrismBelt();
    ASSERT_EQ(3u, prism->GetSlotCount());
    // The facet glyphs are drawn square, with a side of the belt's width less 16. Slots 0 to 2
    // must show the glyphs of 1, 3 and 5 facets, and none may be empty.
    const int32_t side = prism->GetWidth() - 16;
    const uint32_t facets[] = {1, 3, 5};
    for (uint32_t k = 0; k < 3; ++k)
    {
        EXPECT_EQ(GetGlyphManager().GetGlyph("prism", "facet_" + std::to_string(facets[k]), side),
                  prism->GetSlotImage(k))
            << k;
        EXPECT_FALSE(prism->GetSlotImage(k).IsEmpty());
    }
    // Choosing slot 1 sends that slot's facet count, 3, rather than the slot index.
    prism->SetSlotIndex(1, true);
    v.OnControlChanged(prism);
    w.Settle();
    const CValue held = w.Held(kSpot1, utPrism);
    ASSERT_NE(vtUnknown, held.GetType());
    EXPECT_EQ(3u, held.GetUnsigned());
    EXPECT_EQ(1u, prism->GetSlotIndex());
    EXPECT_EQ(kRed, prism->GetForegroundColour());
    // Another slot comes back from the engine as its facet count.
    prism->SetSlotIndex(0, true);
    w.Programmer().SetValue(utPrism, CValue(5u));
    w.Settle();
    EXPECT_EQ(2u, prism->GetSlotIndex());
}

TEST(AreaViewProgrammer, AnUnresolvedEntryHoldsItsPlaceInPerFixtureLists)
{
    SProgrammerWorld w;
    ASSERT_TRUE(w.settled);
    CAreaViewProgrammer& v = *w.view;
    // The wash between the spots is selected in the engine, but the
    // interface no longer resolves its entry.
    w.Select({kSpot1, kWash, kSpot2});
    // The engine still selects the wash, but the interface entry no longer resolves it.
    // ResyncSelection makes the view read the selection again, and the entry then gives no
    // fixture.
    w.world.Selection().GetItem(1)->Unresolve();
    v.ResyncSelection();
    ASSERT_EQ(nullptr, w.world.Selection().GetFixtureSub(1));

    w.Page(4);
    CBelt* belt = v.GetGoboBelt(0);
    // With the wash's place kept, slot 4 goes to both spots and nothing to the wash.
    belt->SetSlotIndex(4, true);
    v.OnControlChanged(belt);
    w.Settle();
    EXPECT_EQ(4u, w.Held(kSpot1, utGobo1).GetUnsigned());
    EXPECT_EQ(4u, w.Held(kSpot2, utGobo1).GetUnsigned()) << "not the wash's place";
    EXPECT_EQ(vtUnknown, w.Held(kWash, utGobo1).GetType());

    w.Page(1);
    // The pad's list still has three entries, with a placeholder in the middle.
    const std::vector<CValue> pad = v.GetPositionPad()->GetValues();
    ASSERT_EQ(3u, pad.size());
    EXPECT_EQ(vtUnknown, pad[1].GetType());
    const CPoint centre = v.GetPositionPad()->GetScreenRect().Centre();
    w.world.ui.Drag(centre.x, centre.y, centre.x - 30, centre.y + 20);
    w.Settle();
    EXPECT_EQ(vtCoordinate, w.Held(kSpot2, utPosition).GetType());
    EXPECT_EQ(w.Held(kSpot1, utPosition).GetCoordinate(), w.Held(kSpot2, utPosition).GetCoordinate());
    EXPECT_EQ(vtUnknown, w.Held(kWash, utPosition).GetType()) << "the engine skips the placeholder";

    // The effect dialog's list holds the place too.
    w.Click(v.GetShapeFxButton());
    ASSERT_NE(nullptr, v.GetShapeFxDialog());
    EXPECT_EQ(3u, v.GetShapeFxDialog()->GetValues().size());
    v.GetShapeFxDialog()->SetResult(2);
    w.world.ui.Ticks(1);
}

namespace
{
// 48 Spots on the first universe, ten channels apart (the patch allows
// overlaps).
std::vector<SPatchedFixture> FortyEightSpots()
{
    std::vector<SPatchedFixture> spots;
    for (int i = 0; i < 48; ++i)
    {
        spots.push_back({"Spot", "Standard", "1:" + std::to_string(1 + 10 * i), ""});
    }
    return spots;
}
} // namespace

TEST(AreaViewProgrammer, FortyEightSpotsRebuildOncePerTickAndDragInOneBatchPerTick)
{
    SPatchWorld world(FortyEightSpots());
    ASSERT_TRUE(world.Settle());
    CAreaViewProgrammer* view = world.ui.Add<CAreaViewProgrammer>(world.ui.Proxy());
    view->SetRect(MakeRect(0, 0, 447, 307));
    world.Selection().SelectAll();
    ASSERT_TRUE(world.Settle());
    world.ui.Ticks(1);
    ASSERT_EQ(48u, world.Selection().GetCount());
    ASSERT_EQ(0u, view->GetPage());

    // A burst from every selected fixture within one tick: one rebuild.
    uint32_t before = view->GetRebuildCount();
    // Each of the 48 notices comes within one tick; none rebuilds at once, and the next tick
    // rebuilds once.
    for (uint32_t i = 0; i < 48; ++i)
    {
        view->Update(world.Selection().GetFixtureSub(i), 500 + utDimmer);
    }
    EXPECT_EQ(before, view->GetRebuildCount());
    world.ui.Ticks(1);
    EXPECT_EQ(before + 1, view->GetRebuildCount());

    // The engine's own burst: the programmer takes the dimmer of all 48.
    before = view->GetRebuildCount();
    // One programmer change for all 48 fixtures brings a burst of answers from the engine, still
    // rebuilt only once on the next tick.
    world.Proxy().GetProgrammer()->SetValue(utDimmer, CValue(0.4f));
    ASSERT_TRUE(world.Settle());
    world.ui.Ticks(1);
    EXPECT_EQ(before + 1, view->GetRebuildCount());

    // Dragging the dimmer fader within one tick sends one batch at most.
    const CRect fader = view->GetDimmerFader()->GetScreenRect();
    const int x = fader.GetX() + fader.GetWidth() / 2;
    // The count of SetValue commands already sent is taken before the drag, so only those sent by
    // the drag are counted.
    const uint64_t values = world.Sent(TCmdClass::Programmer, TCmdCommand::SetValue);
    world.ui.MouseDown(x, fader.GetY() + fader.GetHeight() / 2);
    for (int step = 1; step <= 10; ++step)
    {
        // Ten moves of 5 pixels each, all within one tick, send nothing; the tick then sends one
        // batch with the latest value.
        world.ui.Move(x, fader.GetY() + fader.GetHeight() / 2 - 5 * step);
    }
    EXPECT_EQ(values, world.Sent(TCmdClass::Programmer, TCmdCommand::SetValue)) << "nothing before the tick";
    world.ui.Ticks(1);
    EXPECT_EQ(values + 1, world.Sent(TCmdClass::Programmer, TCmdCommand::SetValue));
    world.ui.MouseUp(x, fader.GetY() + fader.GetHeight() / 2 - 50);
    world.ui.Ticks(1);
    ASSERT_TRUE(world.Settle());
    world.ui.Ticks(1);
    // After the release and the engine's answer, the fader and the last fixture's first change
    // agree within 0.02.
    EXPECT_NEAR(view->GetDimmerFader()->GetValue(),
                world.Proxy()
                    .GetProgrammer()
                    ->FindStream(world.Selection().GetFixtureSub(47))
                    ->GetChange(0)
                    ->GetValue()
                    .GetFloat(),
                0.02f);
}

// Wheel steps come faster than the engine answers: each tick sends the
// fader's latest value, and the answers to earlier steps arrive while the
// operator is still turning. They must not pull the knob back, or the next
// step starts from the older value and steps are lost.
TEST(AreaViewProgrammer, FastWheelStepsEndWhereTheOperatorLeftTheFader)
{
    // Each case mixes engine frames with view-only ticks, so the answers to earlier steps come
    // back while newer steps are still unanswered.
    struct SCase
    {
        int stepsPerTick;
        // Interface ticks between two engine frames (1: every tick).
        int ticksPerFrame;
    };
    const std::vector<SCase> cases = {{1, 1}, {3, 1}, {1, 3}, {2, 4}};
    SProgrammerWorld w;
    ASSERT_TRUE(w.settled);
    CAreaViewProgrammer& v = *w.view;
    CSoftFader* fader = v.GetDimmerFader();
    w.Select({kDimmer1, kDimmer2});
    const CPoint centre = SPatchWorld::Centre(fader);
    for (const SCase& c : cases)
    {
        // Each case starts again from 0, set and confirmed through the engine.
        w.Programmer().SetValue(utDimmer, CValue(0.0f));
        w.Settle();
        ASSERT_FLOAT_EQ(0.0f, fader->GetValue());
        int tick = 0;
        for (int step = 0; step < 50;)
        {
            // Each wheel step adds 0.01, so 50 steps end at 0.5 however the ticks and frames
            // interleave.
            for (int n = 0; n < c.stepsPerTick && step < 50; ++n, ++step)
            {
                w.world.ui.Wheel(centre.x, centre.y, 1);
            }
            if (++tick % c.ticksPerFrame == 0)
            {
                w.world.ui.Ticks(1);
            }
            else
            {
                // An interface tick without an engine frame: the answers lag.
                v.Tick(CUiHarness::kTickSeconds);
            }
        }
        EXPECT_NEAR(0.5f, fader->GetValue(), 1e-4f) << c.stepsPerTick << "/" << c.ticksPerFrame;
        w.Settle();
        ASSERT_TRUE(w.world.Settle());
        w.world.ui.Ticks(2);
        // Once every answer is in, the fader still reads 0.5, is no longer held, and both dimmers
        // hold 0.5.
        EXPECT_NEAR(0.5f, fader->GetValue(), 1e-4f) << c.stepsPerTick << "/" << c.ticksPerFrame;
        EXPECT_FALSE(v.IsFaderHeld(fader)) << "the engine confirmed the value";
        for (int fixture : {kDimmer1, kDimmer2})
        {
            EXPECT_NEAR(0.5f, w.Held(fixture, utDimmer).GetFloat(), 1e-4f) << c.stepsPerTick;
        }
    }
}

// A drag over several ticks with lagging answers ends at the pointer's
// last place, and so does the programmer.
TEST(AreaViewProgrammer, ADragWithLaggingAnswersEndsWhereTheOperatorLeftIt)
{
    SProgrammerWorld w;
    ASSERT_TRUE(w.settled);
    CAreaViewProgrammer& v = *w.view;
    CSoftFader* fader = v.GetDimmerFader();
    w.Select({kSpot1});
    w.Programmer().SetValue(utDimmer, CValue(0.1f));
    w.Settle();
    ASSERT_FLOAT_EQ(0.1f, fader->GetValue());
    const CPoint knob = fader->GetKnobRect().Centre();
    const CRect screen = fader->GetScreenRect();
    const int x = screen.GetX() + knob.x;
    // The drag starts on the knob's centre, in screen coordinates, so the press grabs the knob and
    // does not jump to a new place.
    int y = screen.GetY() + knob.y;
    w.world.ui.MouseDown(x, y);
    for (int step = 0; step < 30; ++step)
    {
        // Thirty moves of 5 pixels up, with an engine frame on every second move only, so answers
        // lag behind the pointer.
        y -= 5;
        w.world.ui.Move(x, y);
        if (step % 2 == 0)
        {
            w.world.ui.Ticks(1);
        }
        else
        {
            v.Tick(CUiHarness::kTickSeconds);
        }
    }
    const float left = fader->GetValue();
    w.world.ui.MouseUp(x, y);
    EXPECT_GT(left, 0.6f);
    w.Settle();
    ASSERT_TRUE(w.world.Settle());
    w.world.ui.Ticks(2);
    // After all answers, the fader has not moved from where the pointer left it, and the
    // programmer holds the same value.
    EXPECT_FLOAT_EQ(left, fader->GetValue());
    EXPECT_NEAR(left, w.Held(kSpot1, utDimmer).GetFloat(), 1e-4f);
}

// Without the operator's hand on it, the fader follows every change of the
// value, whoever made it; a value the engine never confirms is given up
// after a while and the fader shows the mirror again.
TEST(AreaViewProgrammer, AnIdleFaderFollowsOutsideChangesAndAnUnconfirmedHoldLapses)
{
    SProgrammerWorld w;
    ASSERT_TRUE(w.settled);
    CAreaViewProgrammer& v = *w.view;
    CSoftFader* fader = v.GetDimmerFader();
    w.Select({kDimmer1, kDimmer2});
    // With no hand on it, the fader takes each outside value exactly and is never marked as held.
    for (float value : {0.3f, 0.8f, 0.0f})
    {
        // Another view (or a cue) changes the programmer's value.
        w.Programmer().SetValue(utDimmer, CValue(value));
        w.Settle();
        EXPECT_FLOAT_EQ(value, fader->GetValue());
        EXPECT_FALSE(v.IsFaderHeld(fader));
    }
    // After a confirmed wheel step an outside change still moves the knob.
    const CPoint centre = SPatchWorld::Centre(fader);
    // A wheel step holds the fader until the engine confirms it; once confirmed, an outside change
    // moves the knob again.
    w.world.ui.Wheel(centre.x, centre.y, 1);
    EXPECT_TRUE(v.IsFaderHeld(fader));
    w.Settle();
    EXPECT_FALSE(v.IsFaderHeld(fader));
    w.Programmer().SetValue(utDimmer, CValue(0.6f));
    w.Settle();
    EXPECT_FLOAT_EQ(0.6f, fader->GetValue());

    // A hold the engine has not confirmed within the hold time lapses: the
    // tick shows the mirror, which still has the old value.
    w.world.ui.Wheel(centre.x, centre.y, 1);
    EXPECT_NEAR(0.61f, fader->GetValue(), 1e-4f);
    v.Tick(3.0f);
    EXPECT_FALSE(v.IsFaderHeld(fader));
    EXPECT_FLOAT_EQ(0.6f, fader->GetValue());
    // Its value went out all the same and comes back with the answer.
    w.Settle();
    EXPECT_NEAR(0.61f, fader->GetValue(), 1e-4f);
}

// In the strip's own size the DIMM fader's top bar starts one row above a
// press on its second row; both rows are the top and give full, the rows
// of the bottom bar give zero.
TEST(AreaViewProgrammer, DimmPressedOnItsEndBarsGivesFullAndZero)
{
    SProgrammerWorld w;
    ASSERT_TRUE(w.settled);
    // The view is set to 446 x 306, the size of the strip's own view, before the fader rows are
    // measured.
    w.view->SetRect(Rect(0, 0, 446, 306));
    w.world.ui.Ticks(1);
    CSoftFader* fader = w.view->GetDimmerFader();
    w.Select({kDimmer1});
    const CRect rect = fader->GetScreenRect();
    const int x = rect.GetX() + rect.GetWidth() / 2;
    struct SCase
    {
        int y;
        float from;
        float expected;
    };
    // Each y is a row offset from the fader's top. The first two rows of the track give full and
    // the rows 2 and 3 above its end give zero, each pressed from the opposite value so the change
    // shows.
    const std::vector<SCase> cases = {{fader->GetTrackStart(), 0.0f, 1.0f},
                                      {fader->GetTrackStart() + 1, 0.0f, 1.0f},
                                      {fader->GetTrackEnd() - 2, 1.0f, 0.0f},
                                      {fader->GetTrackEnd() - 3, 1.0f, 0.0f}};
    for (const SCase& c : cases)
    {
        w.Programmer().SetValue(utDimmer, CValue(c.from));
        w.Settle();
        w.world.ui.Click(x, rect.GetY() + c.y);
        // The clock moves 700 ms past each click before the engine settles, so each row's press
        // stands alone.
        w.world.ui.AdvanceMs(700);
        w.Settle();
        EXPECT_FLOAT_EQ(c.expected, fader->GetValue()) << c.y;
        EXPECT_FLOAT_EQ(c.expected, w.Held(kDimmer1, utDimmer).GetFloat()) << c.y;
    }
}
