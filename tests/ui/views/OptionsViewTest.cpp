/*
 * Tests for the options window and its pages, run over the stepped engine, where each change is
 * sent from the interface and checked only after the mirror has settled. SOptions starts the
 * engine, stores a tab in the engine's options and only then opens the window, so the window sees
 * the stored tab from its first build. Tests that need the window open before the engine's
 * settings arrive build their own SPatchWorld and start it late. RowMarked and PressRow read and
 * press grid rows by screen position, so they test what is drawn and clicked rather than the
 * grids' internal state.
 */
#include "ui/views/AreaViewOptions.h"

#include "support/MainScreenSupport.h"
#include "support/LanguageWorld.h"
#include "support/PatchViewSupport.h"
#include "engine/core/CmdVocabulary.h"
#include "engine/core/Options.h"
#include "proxy/core/PrxOptions.h"
#include "proxy/ProxyTavrik.h"
#include "proxy/system/PrxUniverse.h"
#include "proxy/system/PrxUniverseManager.h"
#include "ui/views/AreaViewMonitor.h"
#include "ui/views/AreaViewOptionsAbout.h"
#include "ui/views/AreaViewOptionsGeneral.h"
#include "ui/views/AreaViewOptionsHardware.h"
#include "ui/views/AreaViewOptionsMidi.h"
#include "ui/views/AreaViewOptionsWebServer.h"
#include "ui/views/AreaViewDisk.h"
#include "ui/dialogs/DialogKeypad.h"
#include "ui/dialogs/DialogMessage.h"
#include "ui/widgets/SkinPictures.h"
#include "ui/widgets/Checkbox.h"
#include "ui/widgets/ControlMonitor.h"
#include "ui/widgets/WidgetText.h"
#include "ui/widgets/Edit.h"
#include "ui/widgets/Grid.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/ViewButton.h"
#include "util/ScreenSizes.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <condition_variable>
#include <functional>
#include <mutex>

namespace
{
// The options window filling the screen over the stepped engine.
struct SOptions : SPatchWorld
{
    // The stored tab goes in after the engine has started and before the window exists, so the
    // window opens on the page that tab names; a tab of 7 or more opens none.
    explicit SOptions(uint32_t storedTab = 0) : SPatchWorld(Dimmers(1))
    {
        EXPECT_TRUE(ui.Start());
        // The value is sent through the proxy, and the Settle that follows brings the mirror up to
        // date before the window reads it.
        Proxy().GetOptions()->SetTabOptions(storedTab);
        EXPECT_TRUE(Settle());
        window = ui.Add<CAreaViewOptions>(ui.Proxy());
        window->SetRect(SkinPictures::Box(0, 0, 1024, 600));
        ui.Capture();
        // The second Settle and Capture let any answer the new page asks for arrive and be drawn
        // before a test begins.
        EXPECT_TRUE(Settle());
        ui.Capture();
    }
    void Tab(uint32_t index)
    {
        // The tab is pressed as the operator would press it. The Settle carries the stored tab
        // choice to the engine and back, and the Capture redraws the new page.
        Click(window->GetTabButton(index));
        EXPECT_TRUE(Settle());
        ui.Capture();
    }
    // Yields null when the current page is of another type or there is no page, so tests can
    // assert on both the kind of page and whether one exists.
    template <class T> T* Page() { return dynamic_cast<T*>(window->GetPage()); }
    void Type(const std::string& keys)
    {
        for (char key : keys)
        {
            // Each character is sent as a key code, which works for digits and backspace because
            // SDL key codes equal their ASCII values ('\b' is 8, SDLK_BACKSPACE).
            ui.Key(static_cast<SDLKey>(key));
        }
    }
    CPrxOptions& Options() { return *Proxy().GetOptions(); }
    CAreaViewOptions* window = nullptr;
};
} // namespace

TEST(OptionsView, TabsBuildOnePageAndTheChoiceIsStored)
{
    SOptions options;
    EXPECT_NE(nullptr, options.Page<CAreaViewOptionsGeneral>());
    EXPECT_TRUE(options.window->GetTabButton(0)->IsOn());
    struct Case
    {
        uint32_t tab;
        const char* name;
    };
    // Every tab is visited in turn and the loop ends on tab 0, so the last step also checks that
    // returning to General rebuilds its page.
    const Case cases[] = {
        {1, "CAreaViewOptionsHardware"},  {2, "CAreaViewMonitor"}, {3, "CAreaViewOptionsMidi"},
        {4, "CAreaViewOptionsWebServer"}, {5, "CAreaViewDisk"},    {6, "CAreaViewOptionsAbout"},
        {0, "CAreaViewOptionsGeneral"}};
    for (const Case& c : cases)
    {
        options.Tab(c.tab);
        ASSERT_NE(nullptr, options.window->GetPage());
        EXPECT_EQ(c.name, options.window->GetPage()->GetName());
        EXPECT_EQ(c.tab, options.Options().GetTabOptions());
        for (uint32_t i = 0; i < CAreaViewOptions::kTabCount; ++i)
        {
            // Exactly one tab button is on at a time: the one that was pressed.
            EXPECT_EQ(i == c.tab, options.window->GetTabButton(i)->IsOn());
        }
    }
    // The current tab again rebuilds nothing.
    CArea* page = options.window->GetPage();
    options.Tab(0);
    // The same pointer shows that the page was neither deleted nor rebuilt.
    EXPECT_EQ(page, options.window->GetPage());
}

TEST(OptionsView, TheStoredTabOpensAgainAndSevenOrMoreShowsNoPage)
{
    {
        SOptions options(4);
        EXPECT_NE(nullptr, options.Page<CAreaViewOptionsWebServer>());
    }
    // Tab 9 lies outside the kTabCount tabs, so the window shows no page and none of its buttons
    // is on.
    SOptions broken(9);
    EXPECT_EQ(nullptr, broken.window->GetPage());
    for (uint32_t i = 0; i < CAreaViewOptions::kTabCount; ++i)
    {
        EXPECT_FALSE(broken.window->GetTabButton(i)->IsOn());
    }
    // Pressing a valid tab recovers from a stored tab that is out of range.
    broken.Tab(1);
    EXPECT_NE(nullptr, broken.Page<CAreaViewOptionsHardware>());
}

// After a restart the window can be open before the settings arrive from
// the engine: it follows the stored tab when they do, unless the operator
// has chosen a tab in the meantime, whose choice is kept and stored.
TEST(OptionsView, TheStoredTabIsFollowedWhenTheSettingsArriveAfterTheWindowOpened)
{
    struct SCase
    {
        const char* name;
        int chosenBefore; // a tab pressed before the settings arrive, or -1
        const char* page;
        uint32_t stored;
    };
    const SCase cases[] = {
        {"nothing chosen", -1, "CAreaViewOptionsHardware", 1},
        {"the operator chose MIDI", 3, "CAreaViewOptionsMidi", 3},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.name);
        SPatchWorld world(Dimmers(1));
        // The tab is set directly in the engine, and the window is added before Start, so the
        // mirror does not yet hold the stored tab and the window opens on General.
        world.ui.Bench().engine.GetOptions()->SetTabOptions(1);
        CAreaViewOptions* window = world.ui.Add<CAreaViewOptions>(world.ui.Proxy());
        window->SetRect(SkinPictures::Box(0, 0, 1024, 600));
        world.ui.Capture();
        ASSERT_NE(nullptr, window->GetPage());
        EXPECT_STREQ("CAreaViewOptionsGeneral", window->GetPage()->GetName().c_str());
        if (row.chosenBefore >= 0)
        {
            // A click before Start only changes the interface side, because the engine is not yet
            // running to answer it.
            world.Click(window->GetTabButton(static_cast<uint32_t>(row.chosenBefore)));
        }
        ASSERT_TRUE(world.ui.Start());
        ASSERT_TRUE(world.Settle());
        // The window takes the stored tab at its next tick.
        world.ui.Ticks(1);
        world.ui.Capture();
        ASSERT_NE(nullptr, window->GetPage());
        EXPECT_EQ(row.page, window->GetPage()->GetName());
        EXPECT_EQ(row.stored, world.Proxy().GetOptions()->GetTabOptions());
        for (uint32_t i = 0; i < CAreaViewOptions::kTabCount; ++i)
        {
            EXPECT_EQ(i == row.stored, window->GetTabButton(i)->IsOn());
        }
        // A later notice of another setting leaves the page as it is.
        world.Proxy().GetOptions()->SetEnableSounds(!world.Proxy().GetOptions()->GetEnableSounds());
        // Toggling sounds brings a fresh options notice from the engine; the page must not jump
        // back to the stored tab because of it.
        ASSERT_TRUE(world.Settle());
        EXPECT_EQ(row.page, window->GetPage()->GetName());
    }
}

// The monitor page opened by a stored tab that arrives with the stored row
// after the window opened: it shows that row, and the stored row is kept
// when the page goes unless the operator scrolled.
TEST(OptionsView, AMonitorPageBuiltBeforeTheStoredRowArrivedKeepsIt)
{
    for (bool scroll : {false, true})
    {
        SCOPED_TRACE(scroll ? "scrolled" : "not scrolled");
        SPatchWorld world(Dimmers(1));
        // Both the tab (2, the monitor) and the first row (12) are stored in the engine before the
        // window opens, so they arrive together after Start.
        world.ui.Bench().engine.GetOptions()->SetTabOptions(2);
        world.ui.Bench().engine.GetOptions()->SetScrollMonitor(12);
        CAreaViewOptions* window = world.ui.Add<CAreaViewOptions>(world.ui.Proxy());
        window->SetRect(SkinPictures::Box(0, 0, 1024, 600));
        world.ui.Capture();
        ASSERT_TRUE(world.ui.Start());
        ASSERT_TRUE(world.Settle());
        // The window takes the stored tab at its next tick.
        world.ui.Ticks(1);
        world.ui.Capture();
        CAreaViewMonitor* monitor = dynamic_cast<CAreaViewMonitor*>(window->GetPage());
        ASSERT_NE(nullptr, monitor);
        ASSERT_EQ(12u, world.Proxy().GetOptions()->GetScrollMonitor());
        // Built once the stored row had arrived with the tab.
        EXPECT_EQ(12u, monitor->GetFirstRow());
        if (scroll)
        {
            const CPoint centre = SPatchWorld::Centre(monitor);
            // One notch with -1 moves the first row down by one, from 12 to 13 (see the monitor
            // scroll test), so the scrolled case should store 13.
            world.ui.Wheel(centre.x, centre.y, -1);
        }
        const uint32_t shown = monitor->GetFirstRow();
        world.Click(window->GetTabButton(0));
        ASSERT_TRUE(world.Settle());
        // Leaving the page stores the row that is shown only when the operator scrolled; without
        // scrolling the row that arrived (12) is kept as it is.
        EXPECT_EQ(scroll ? shown : 12u, world.Proxy().GetOptions()->GetScrollMonitor());
    }
}

TEST(OptionsView, SwitchingTabsDeletesAnOpenKeypadWithoutChangingTheUniverse)
{
    SOptions options(1);
    // The universe is set and settled first, so that 3 is the value the abandoned keypad must
    // leave in place.
    options.Options().SetArtnetUniverse(3);
    ASSERT_TRUE(options.Settle());
    CAreaViewOptionsHardware* page = options.Page<CAreaViewOptionsHardware>();
    ASSERT_NE(nullptr, page);
    options.Click(page->GetChangeButton());
    ASSERT_NE(nullptr, page->GetKeypad());
    // Backspace followed by 9 changes the keypad's text without confirming it; the tab switch then
    // removes the keypad without the value being taken.
    options.Type("\b9");
    options.Tab(4);
    EXPECT_NE(nullptr, options.Page<CAreaViewOptionsWebServer>());
    EXPECT_EQ(3u, options.Options().GetArtnetUniverse());
}

TEST(OptionsView, HardwareShowsTheUniverseAsSubnetAndTheKeypadRefusesAbove255)
{
    SOptions options(1);
    CAreaViewOptionsHardware* page = options.Page<CAreaViewOptionsHardware>();
    ASSERT_NE(nullptr, page);
    EXPECT_EQ("none", page->GetPcbEntry()->GetText());
    EXPECT_EQ("none", page->GetFirmwareEntry()->GetText());
    struct Case
    {
        uint32_t universe;
        const char* subnet;
    };
    // The subnet label shows universe / 16 and universe % 16, for example 18 → 1.2, 255 → 15.15
    // and 16 → 1.0.
    for (const Case& c : {Case{18, "1.2"}, Case{0, "0.0"}, Case{255, "15.15"}, Case{16, "1.0"}})
    {
        options.Options().SetArtnetUniverse(c.universe);
        ASSERT_TRUE(options.Settle());
        EXPECT_EQ(std::to_string(c.universe), page->GetUniverseEntry()->GetText());
        EXPECT_EQ(c.subnet, page->GetSubnetLabel()->GetText());
    }
    struct Typed
    {
        const char* keys;
        uint32_t stored;
    };
    // These run in order from a universe of 16 left by the loop above: 256 and 999 are refused so
    // 16 stays, then 42 and 0 are stored.
    for (const Typed& t : {Typed{"256", 16}, Typed{"999", 16}, Typed{"42", 42}, Typed{"0", 0}})
    {
        SCOPED_TRACE(t.keys);
        options.Click(page->GetChangeButton());
        CDialogKeypad* keypad = page->GetKeypad();
        ASSERT_NE(nullptr, keypad);
        // Three backspaces clear the up to three digits of the current value before the new keys
        // are typed.
        options.Type("\b\b\b");
        options.Type(t.keys);
        options.ui.Key(SDLK_RETURN);
        // A refused value leaves the keypad open with result 0, so Escape closes it; in either
        // case one tick must clear it from the page.
        if (keypad->GetResult() == 0)
        {
            options.ui.Key(SDLK_ESCAPE);
        }
        options.ui.Ticks(1);
        EXPECT_EQ(nullptr, page->GetKeypad());
        ASSERT_TRUE(options.Settle());
        EXPECT_EQ(t.stored, options.Options().GetArtnetUniverse());
    }
}

TEST(OptionsView, TickingArtnetSendsTheSettingAndTheBoxFollowsTheMirror)
{
    SOptions options(1);
    CAreaViewOptionsHardware* page = options.Page<CAreaViewOptionsHardware>();
    ASSERT_FALSE(options.Options().GetEnableArtnet());
    options.Click(page->GetArtnetBox());
    ASSERT_TRUE(options.Settle());
    EXPECT_TRUE(options.Options().GetEnableArtnet());
    EXPECT_TRUE(page->GetArtnetBox()->IsChecked());
}

TEST(OptionsView, RemoteShowsTheAddressWithoutPort80AndRefusesPortsOutOfRange)
{
    SOptions options(4);
    CAreaViewOptionsWebServer* page = options.Page<CAreaViewOptionsWebServer>();
    ASSERT_NE(nullptr, page);
    const std::string ip = options.Proxy().GetLocalIpAddress();
    // The address entry shows the local address with the port, except that port 80 is left out, as
    // the next check shows.
    options.Options().SetWebServerPort(8888);
    ASSERT_TRUE(options.Settle());
    EXPECT_EQ("http://" + ip + ":8888", page->GetAddressEntry()->GetText());
    EXPECT_EQ("8888", page->GetPortEntry()->GetText());
    options.Options().SetWebServerPort(80);
    ASSERT_TRUE(options.Settle());
    EXPECT_EQ("http://" + ip, page->GetAddressEntry()->GetText());
    struct Typed
    {
        const char* keys;
        uint32_t stored;
    };
    // Port 0 and ports above 65535 are refused and leave the stored 80; 9000 and 65535 are
    // accepted.
    for (const Typed& t :
         {Typed{"0", 80}, Typed{"70000", 80}, Typed{"65536", 80}, Typed{"9000", 9000}, Typed{"65535", 65535}})
    {
        SCOPED_TRACE(t.keys);
        options.Click(page->GetChangeButton());
        ASSERT_NE(nullptr, page->GetKeypad());
        options.Type("\b\b\b\b\b");
        options.Type(t.keys);
        options.ui.Key(SDLK_RETURN);
        if (page->GetKeypad()->GetResult() == 0)
        {
            options.ui.Key(SDLK_ESCAPE);
        }
        options.ui.Ticks(1);
        ASSERT_TRUE(options.Settle());
        EXPECT_EQ(t.stored, options.Options().GetWebServerPort());
    }
    options.Click(page->GetEnableBox());
    ASSERT_TRUE(options.Settle());
    EXPECT_TRUE(options.Options().GetEnableWebServer());
}

TEST(OptionsView, AboutDrawsCapitalsFromX60AndLogsOpenAndClose)
{
    // The program kind and version are fixed for this test so that the first About line can be
    // compared as exact text.
    CScopedProgramKind kind(kApplicationTavrik, CVersion(1, 3, 96));
    SOptions options(0);
    // After the bench, whose engine installs its own log sink.
    CCapturedLog log;
    options.Tab(6);
    CAreaViewOptionsAbout* page = options.Page<CAreaViewOptionsAbout>();
    ASSERT_NE(nullptr, page);
    const auto lines = page->GetLines();
    ASSERT_GE(lines.size(), 8u);
    // The maker's lines between the address and the warning belong to
    // another program kind: from 120 to 179 this page stays empty.
    std::vector<int32_t> rows;
    for (const auto& line : lines)
    {
        rows.push_back(line.first);
    }
    // The first number of each line is its vertical position; nothing lies between 100 and 180,
    // the gap the comment above describes.
    EXPECT_EQ(std::vector<int32_t>({20, 40, 80, 100, 180, 200, 220, 240}), rows);
    EXPECT_EQ(20, lines[0].first);
    EXPECT_EQ("TAVRIK VERSION 1.3.96", lines[0].second);
    EXPECT_EQ("FOR LINUX", lines[1].second);
    EXPECT_EQ("PLEASE VISIT TAVRIK.INVALID", lines[3].second);
    for (const auto& line : lines)
    {
        // Every line is drawn in capitals, so each must equal its own upper-cased form.
        EXPECT_EQ(UpperCaseText(line.second), line.second);
    }
    options.Tab(0);
    options.Tab(6);
    // Each time the About page is built it logs Open and each time it goes it logs Close, so About
    // → General → About gives Open, Close, Open.
    EXPECT_EQ(std::vector<std::string>({"Open", "Close", "Open"}), log.Texts("CAreaViewOptionsAbout"));
}

TEST(OptionsView, GeneralListsExactlyFiveScreenSizesAndSendsTheBoxes)
{
    SOptions options(0);
    CAreaViewOptionsGeneral* page = options.Page<CAreaViewOptionsGeneral>();
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(5u, page->GetScreenSizeGrid()->GetRowCount());
    std::vector<std::string> names;
    for (uint32_t index : CAreaViewOptionsGeneral::GetScreenSizes())
    {
        // Only the first word of each size name is compared, so the order and set of the five
        // listed sizes are checked without depending on the rest of the name.
        names.push_back(ScreenSizeName(index).substr(0, ScreenSizeName(index).find(' ')));
    }
    EXPECT_EQ(std::vector<std::string>({"WSVGA", "XGA", "XGA+", "SXGA", "FULL-SCREEN"}), names);
    const bool sounds = options.Options().GetEnableSounds();
    const bool htp = options.Options().GetColourMixHtp();
    options.Click(page->GetSoundsBox());
    options.Click(page->GetColourMixBox());
    ASSERT_TRUE(options.Settle());
    EXPECT_EQ(!sounds, options.Options().GetEnableSounds());
    EXPECT_EQ(!htp, options.Options().GetColourMixHtp());
    // The box's check state follows the mirrored setting once the engine has answered.
    EXPECT_EQ(!htp, page->GetColourMixBox()->IsChecked());
}

// Whether the grid draws the row marked: its cell is filled with the
// grid's highlight colour (sampled at the right end, clear of the text).
bool RowMarked(CUiHarness& ui, CGrid* grid, uint32_t row)
{
    // The screen is captured again first, so the sample reflects the latest drawing and not an
    // older frame.
    ui.Capture();
    const CRect area = grid->GetScreenRect();
    const CRect cell = grid->GetCellRect(0, static_cast<int32_t>(row));
    // The sample is taken 4 pixels in from the cell's right edge at its vertical middle, where the
    // row text does not reach.
    return ui.PixelAt(area.GetX() + cell.GetX() + cell.GetWidth() - 4,
                      area.GetY() + cell.GetY() + cell.GetHeight() / 2) == grid->GetHighlightColour();
}

void PressRow(SOptions& options, CGrid* grid, uint32_t row)
{
    const CRect area = grid->GetScreenRect();
    const CRect cell = grid->GetCellRect(0, static_cast<int32_t>(row));
    // The cell's centre is clicked and no Settle follows, so the caller can check the interface
    // before the engine's answer arrives.
    options.ui.Click(area.GetX() + cell.GetX() + cell.GetWidth() / 2,
                     area.GetY() + cell.GetY() + cell.GetHeight() / 2);
}

TEST(OptionsView, GeneralBoxesSendTheirSettingsAndFollowTheMirror)
{
    SOptions options(0);
    CAreaViewOptionsGeneral* page = options.Page<CAreaViewOptionsGeneral>();
    ASSERT_NE(nullptr, page);
    CPrxOptions& settings = options.Options();
    struct SBox
    {
        const char* name;
        CCheckbox* box;
        std::function<bool()> setting;
    };
    const SBox boxes[] = {
        {"keyboard", page->GetKeyboardBox(), [&settings]() { return settings.GetEnableKeyboard(); }},
        {"updates", page->GetUpdateBox(), [&settings]() { return settings.GetCheckUpdates(); }},
        {"sounds", page->GetSoundsBox(), [&settings]() { return settings.GetEnableSounds(); }},
        {"colour mix", page->GetColourMixBox(), [&settings]() { return settings.GetColourMixHtp(); }},
    };
    for (const SBox& row : boxes)
    {
        SCOPED_TRACE(row.name);
        // The box must start out matching its setting before the click, otherwise the toggle
        // checks below would mean nothing.
        const bool before = row.setting();
        ASSERT_EQ(before, row.box->IsChecked());
        std::vector<bool> others;
        for (const SBox& other : boxes)
        {
            others.push_back(other.setting());
        }
        options.Click(row.box);
        ASSERT_TRUE(options.Settle());
        EXPECT_EQ(!before, row.setting());
        EXPECT_EQ(!before, row.box->IsChecked());
        // Every other box's setting must be unchanged, so a click reaches only its own setting.
        for (size_t i = 0; i < others.size(); ++i)
        {
            if (boxes[i].box != row.box)
            {
                EXPECT_EQ(others[i], boxes[i].setting()) << "only its own setting: " << boxes[i].name;
            }
        }
        // The second click restores the setting, so the next box starts from the same state as
        // this one.
        options.Click(row.box);
        ASSERT_TRUE(options.Settle());
        EXPECT_EQ(before, row.setting());
        EXPECT_EQ(before, row.box->IsChecked());
    }
}

TEST(OptionsView, GeneralScreenSizeRowsSendTheirSizeAndMarkTheCurrentOne)
{
    SOptions options(0);
    CAreaViewOptionsGeneral* page = options.Page<CAreaViewOptionsGeneral>();
    ASSERT_NE(nullptr, page);
    CGrid* grid = page->GetScreenSizeGrid();
    const std::vector<uint32_t>& sizes = CAreaViewOptionsGeneral::GetScreenSizes();
    ASSERT_EQ(5u, sizes.size());
    // From the last row up, so that every press changes the size.
    for (uint32_t row : {4u, 3u, 2u, 0u, 1u})
    {
        SCOPED_TRACE(ScreenSizeName(sizes[row]));
        PressRow(options, grid, row);
        ASSERT_TRUE(options.Settle());
        // The pressed row's size becomes the stored screen size after the engine answers.
        EXPECT_EQ(sizes[row], options.Options().GetScreenSize());
        for (uint32_t other = 0; other < sizes.size(); ++other)
        {
            // Only the pressed row is drawn marked and the other four are not.
            EXPECT_EQ(other == row, RowMarked(options.ui, grid, other)) << "row " << other;
        }
    }
    // A size the page does not list marks no row.
    options.Options().SetScreenSize(8);
    // 8 is not among the listed sizes, so after the engine answers none of the five rows may be
    // marked.
    ASSERT_TRUE(options.Settle());
    for (uint32_t row = 0; row < sizes.size(); ++row)
    {
        EXPECT_FALSE(RowMarked(options.ui, grid, row)) << "row " << row;
    }
}

TEST(OptionsView, GeneralLanguageRowsMakeTheirLanguageCurrentAndSendIt)
{
    SOptions options(0);
    // Installed after the engine's start, which reads its own (empty)
    // language folders.
    CLanguageWorld languages(std::vector<std::pair<std::string, std::string>>{{"Enable sounds", "Klang an"}});
    languages.Manager().LoadFile(boost::filesystem::path(TAVRIK_SOURCE_DIR) / "data" / "languages" /
                                 "english.xml");
    // The page lists the languages there are when it is built.
    options.Tab(1);
    // Going to Hardware and back to General rebuilds the page, which lists the languages only when
    // it is built, so the grid now has the two languages loaded above.
    options.Tab(0);
    CAreaViewOptionsGeneral* page = options.Page<CAreaViewOptionsGeneral>();
    ASSERT_NE(nullptr, page);
    CGrid* grid = page->GetLanguageGrid();
    ASSERT_EQ(2u, grid->GetRowCount());
    struct SCase
    {
        const char* language;
        const char* soundsText;
    };
    for (const SCase& row : {SCase{"english", "Enable sounds"}, SCase{"german", "Klang an"}})
    {
        SCOPED_TRACE(row.language);
        // The row is found through the manager's index, so the test does not depend on the order
        // in which the languages are listed.
        const int index = languages.Manager().IndexOf(languages.Manager().FindLanguage(row.language));
        ASSERT_GE(index, 0);
        PressRow(options, grid, static_cast<uint32_t>(index));
        // Current on the interface side at once, before the engine answers.
        EXPECT_EQ(row.language, languages.Manager().GetLanguageName());
        EXPECT_TRUE(RowMarked(options.ui, grid, static_cast<uint32_t>(index)));
        // With two rows, 1 - index is the other language's row, which must be cleared.
        EXPECT_FALSE(RowMarked(options.ui, grid, static_cast<uint32_t>(1 - index)));
        ASSERT_TRUE(options.Settle());
        EXPECT_EQ(row.language, options.Options().GetLanguage());
        // The sounds box text is translated by the current language: "Klang an" for german,
        // "Enable sounds" for english.
        EXPECT_EQ(row.soundsText, page->GetSoundsBox()->GetText());
    }
    // A press below the last language changes nothing.
    const CRect area = grid->GetScreenRect();
    // Row 3 lies below the two language rows; the click lands 10 pixels in from its left edge,
    // inside the grid but on no language.
    const CRect below = grid->GetCellRect(0, 3);
    options.ui.Click(area.GetX() + below.GetX() + 10, area.GetY() + below.GetY() + below.GetHeight() / 2);
    ASSERT_TRUE(options.Settle());
    EXPECT_EQ("german", languages.Manager().GetLanguageName());
    EXPECT_EQ("german", options.Options().GetLanguage());
}

TEST(OptionsView, TheUpdateCheckRunsBesideTheTicksAndReportsWhenItEnds)
{
    std::mutex mutex;
    std::condition_variable released;
    bool go = false;
    // The checker is shared by every General page, so the one set here blocks on the condition
    // variable until go is set, which holds the check open while the test ticks.
    CAreaViewOptionsGeneral::SetUpdateChecker(
        [&](const std::string&)
        {
            std::unique_lock<std::mutex> lock(mutex);
            released.wait(lock, [&]() { return go; });
            CAreaViewOptionsGeneral::UpdateOutcome outcome;
            outcome.result = 2;
            outcome.latest = CVersion(1, 4, 2);
            outcome.downloadUrl = "http://127.0.0.1/get";
            return outcome;
        });
    {
        SOptions options(0);
        CAreaViewOptionsGeneral* page = options.Page<CAreaViewOptionsGeneral>();
        options.Click(page->GetCheckButton());
        EXPECT_TRUE(page->IsCheckRunning());
        // Ten host ticks still pass while the check is blocked, so the check runs beside the ticks
        // rather than inside one.
        const int ticks = options.ui.hostTicks;
        options.ui.Ticks(10);
        EXPECT_EQ(ticks + 10, options.ui.hostTicks);
        EXPECT_EQ(nullptr, page->GetMessage());
        {
            std::lock_guard<std::mutex> lock(mutex);
            go = true;
        }
        released.notify_all();
        // The loop allows up to 100000 ticks for the released check to end and its message to be
        // shown.
        for (int i = 0; i < 100000 && !page->GetMessage(); ++i)
        {
            options.ui.Ticks(1);
        }
        ASSERT_NE(nullptr, page->GetMessage());
        EXPECT_EQ("New version available (1.4.2).", page->GetMessage()->GetLine1()->GetText());
        EXPECT_EQ("Please download it from http://127.0.0.1/get", page->GetMessage()->GetLine2()->GetText());
        EXPECT_EQ("http://127.0.0.1/get", page->GetMessage()->GetLink());
        // The message box is 20 pixels narrower than the page.
        EXPECT_EQ(page->GetWidth() - 20, page->GetMessage()->GetWidth());
    }
    // The checker is reset after the window is gone, so later tests in the process do not get this
    // blocking checker.
    CAreaViewOptionsGeneral::SetUpdateChecker(nullptr);
}

TEST(OptionsView, TheRealUpdateCheckWithoutAServerSaysItCouldNotConnect)
{
    SOptions options(0);
    CCapturedLog log;
    CAreaViewOptionsGeneral* page = options.Page<CAreaViewOptionsGeneral>();
    // With an empty server URL the real check logs that nothing was checked and reports that it
    // could not connect.
    ASSERT_EQ("", options.Options().GetUpdateServerUrl());
    options.Click(page->GetCheckButton());
    for (int i = 0; i < 100000 && !page->GetMessage(); ++i)
    {
        options.ui.Ticks(1);
    }
    ASSERT_NE(nullptr, page->GetMessage());
    EXPECT_EQ("Could not connect to server", page->GetMessage()->GetLine1()->GetText());
    EXPECT_EQ(std::vector<std::string>({"No update server configured; not checked"}),
              log.Texts("UpdateCheck"));
}

TEST(OptionsView, MonitorScrollsRowsZeroTo58AndAChangeFadesOver85Ticks)
{
    SOptions options(2);
    CAreaViewMonitor* monitor = options.Page<CAreaViewMonitor>();
    ASSERT_NE(nullptr, monitor);
    ASSERT_NE(nullptr, monitor->GetUniverse());
    // All scrolling uses cell 20 as its point, so the wheel always lands over the monitor.
    const CPoint centre = SPatchWorld::Centre(monitor->GetCell(20));
    for (int i = 0; i < 70; ++i)
    {
        options.ui.Wheel(centre.x, centre.y, -1);
    }
    // The 70 notches go past the limit, and the first row stops at 58; the 70 notches back stop at
    // 0.
    EXPECT_EQ(58u, monitor->GetFirstRow());
    for (int i = 0; i < 70; ++i)
    {
        options.ui.Wheel(centre.x, centre.y, 1);
    }
    EXPECT_EQ(0u, monitor->GetFirstRow());
    // Ctrl with the wheel over channel 100 (row 12) nudges it and scrolls
    // nothing.
    for (int i = 0; i < 12; ++i)
    {
        options.ui.Wheel(centre.x, centre.y, -1);
    }
    ASSERT_EQ(12u, monitor->GetFirstRow());
    // At first row 12 the first visible channel is 12 × 8 = 96, so channel 100 is cell 4.
    const CPoint channel100 = SPatchWorld::Centre(monitor->GetCell(100 - 96));
    ASSERT_EQ(100u, monitor->GetCell(4)->GetChannel().channel);
    options.ui.KeyDown(SDLK_LCTRL);
    options.ui.Wheel(channel100.x, channel100.y, 1);
    options.ui.KeyUp(SDLK_LCTRL);
    EXPECT_EQ(12u, monitor->GetFirstRow());
    ASSERT_TRUE(options.Settle());
    EXPECT_EQ(1, monitor->GetRecord(100).level);
    // Right after the engine answers, the highlight is at least 195, that is 255 less three steps
    // of 20.
    EXPECT_GE(monitor->GetRecord(100).highlight, 255 - 3 * 20);
    // After 90 ticks, which is more than the 85-tick fade, the highlight is back to zero.
    options.ui.Ticks(90);
    EXPECT_EQ(0, monitor->GetRecord(100).highlight);
    // Leaving the page stores the row.
    options.Tab(0);
    ASSERT_TRUE(options.Settle());
    EXPECT_EQ(12u, options.Options().GetScrollMonitor());
}

// The monitor page shown before the engine announced its universes (the
// stored tab opening it at start): it takes the first universe when they
// arrive, so it shows its levels and ctrl with the wheel nudges them.
TEST(OptionsView, AMonitorShownBeforeTheUniversesArrivedTakesTheFirstOne)
{
    SPatchWorld world(Dimmers(1));
    CAreaViewMonitor* monitor = world.ui.Add<CAreaViewMonitor>(world.ui.Proxy());
    monitor->SetRect(SkinPictures::Box(0, 0, 700, 300));
    monitor->SetVisible(false);
    // Hiding and then showing the monitor takes it through being shown while the proxy has no
    // universes, which the next assertion confirms.
    monitor->SetVisible(true);
    world.ui.Capture();
    ASSERT_EQ(nullptr, monitor->GetUniverse());
    ASSERT_TRUE(world.ui.Start());
    ASSERT_TRUE(world.Settle());
    ASSERT_NE(nullptr, monitor->GetUniverse());
    // Once the universes arrive the monitor takes the first one.
    EXPECT_EQ(world.Proxy().GetUniverseManager()->GetUniverse(0), monitor->GetUniverse());
    const CPoint cell = SPatchWorld::Centre(monitor->GetCell(3));
    world.ui.KeyDown(SDLK_LCTRL);
    world.ui.Wheel(cell.x, cell.y, 1);
    world.ui.KeyUp(SDLK_LCTRL);
    ASSERT_TRUE(world.Settle());
    EXPECT_EQ(1, monitor->GetRecord(3).level);
    EXPECT_EQ(1, monitor->GetUniverse()->GetLevel(3));
}

TEST(OptionsView, AStoredMonitorRowAbove58IsLimited)
{
    SOptions options(0);
    options.Options().SetScrollMonitor(200);
    ASSERT_TRUE(options.Settle());
    options.Tab(2);
    CAreaViewMonitor* monitor = options.Page<CAreaViewMonitor>();
    ASSERT_NE(nullptr, monitor);
    // The stored row of 200 is limited to 58 when the page is built.
    EXPECT_EQ(58u, monitor->GetFirstRow());
    // At row 58 cell 40 shows channel 58 × 8 + 40 = 504.
    EXPECT_EQ(505u - 1, monitor->GetCell(40)->GetChannel().channel);
}

TEST(OptionsView, OnlyChannelCodesReachTheMonitorsTable)
{
    SOptions options(2);
    CAreaViewMonitor* monitor = options.Page<CAreaViewMonitor>();
    ASSERT_NE(nullptr, monitor);
    CPrxUniverse* universe = monitor->GetUniverse();
    ASSERT_NE(nullptr, universe);
    struct Case
    {
        int code;
        int channel; // the record that lights, or -1
    };
    // Only codes 1000 to 1511 light a record, at channel code − 1000 (so 1511 lights 511); 999,
    // 1512, 70000 and -1 light none.
    for (const Case& c :
         {Case{999, -1}, Case{1000, 0}, Case{1511, 511}, Case{1512, -1}, Case{70000, -1}, Case{-1, -1}})
    {
        SCOPED_TRACE(c.code);
        // Ninety ticks first let the previous case's highlight fade out, so each case starts from
        // all records at zero.
        options.ui.Ticks(90);
        monitor->Update(universe, c.code);
        for (uint32_t channel = 0; channel < CAreaViewMonitor::kChannels; ++channel)
        {
            // Exactly the lit record is at full highlight 255 and every other record is at zero.
            EXPECT_EQ(static_cast<int>(channel) == c.channel ? 255 : 0,
                      monitor->GetRecord(channel).highlight);
        }
    }
}
