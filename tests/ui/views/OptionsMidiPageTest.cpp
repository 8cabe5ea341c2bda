#include "ui/views/AreaViewOptionsMidi.h"

#include "proxy/playback/PrxMidiManager.h"
#include "proxy/playback/PrxMidiMap.h"
#include "support/MidiMirrorSupport.h"
#include "support/ProxyTestSupport.h"
#include "support/UiHarness.h"
#include "ui/widgets/SkinPictures.h"
#include "ui/widgets/Grid.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// The MIDI page on an XGA screen over the engine's MIDI manager on a
// scripted MIDI system: inputs "USB MIDI" and "Keys", outputs "USB MIDI"
// and "Synth", the maps "Generic", "Novation" and the user's "Generic".
// The bench comes first, so the page goes before the proxies.
struct SMidiPage
{
    SMidiPage(const std::string& input, const std::string& output, const std::string& map)
    {
        loop.reset(new CMidiMirrorLoop(bench, input, output, map));
        loop->Settle();
        page = ui.Add<CAreaViewOptionsMidi>(&bench.root);
        page->SetRect(SkinPictures::Box(0, 0, 1024, 600));
        ui.Capture();
    }
    CPrxMidiManager& Manager() { return *bench.root.GetMidiManager(); }
    CPoint RowCentre(CGrid* grid, uint32_t row) const
    {
        const CRect area = grid->GetScreenRect();
        const CRect cell = grid->GetCellRect(0, static_cast<int32_t>(row));
        return CPoint(area.GetX() + cell.GetX() + cell.GetWidth() / 2,
                      area.GetY() + cell.GetY() + cell.GetHeight() / 2);
    }
    // The rows the grid draws marked: filled with its highlight colour at
    // their right end, clear of the text.
    std::vector<uint32_t> Marked(CGrid* grid)
    {
        ui.Capture();
        std::vector<uint32_t> rows;
        const CRect area = grid->GetScreenRect();
        for (uint32_t row = 0; row < grid->GetRowCount(); ++row)
        {
            const CRect cell = grid->GetCellRect(0, static_cast<int32_t>(row));
            if (ui.PixelAt(area.GetX() + cell.GetX() + cell.GetWidth() - 4,
                           area.GetY() + cell.GetY() + cell.GetHeight() / 2) == grid->GetHighlightColour())
            {
                rows.push_back(row);
            }
        }
        return rows;
    }
    void Press(CGrid* grid, uint32_t row)
    {
        const CPoint point = RowCentre(grid, row);
        ui.Click(point.x, point.y);
        loop->Settle();
    }
    void Key(SDLKey key)
    {
        ui.Key(key);
        loop->Settle();
    }

    CProxyRootBench bench;
    CUiHarness ui;
    std::unique_ptr<CMidiMirrorLoop> loop;
    CAreaViewOptionsMidi* page = nullptr;
};
} // namespace

// Input names are matched without regard to case, output and map names
// exactly, as the settings file spells them.
TEST(OptionsMidiPage, TheSelectedEntriesAreMarked)
{
    struct SCase
    {
        const char* input;
        const char* output;
        const char* map;
        std::vector<uint32_t> inputs;
        std::vector<uint32_t> outputs;
        std::vector<uint32_t> maps;
    };
    const SCase cases[] = {
        {"Keys", "Synth", "Novation", {1}, {1}, {1}},
        {"keys", "synth", "novation", {1}, {}, {}},
        {"usb midi", "USB MIDI", "[USER]Generic", {0}, {0}, {2}},
        {"", "", "", {}, {}, {}},
        {"Pads", "Pads", "Pads", {}, {}, {}},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(std::string(row.input) + " / " + row.output + " / " + row.map);
        SMidiPage midi(row.input, row.output, row.map);
        ASSERT_EQ(2u, midi.page->GetInputGrid()->GetRowCount());
        ASSERT_EQ(2u, midi.page->GetOutputGrid()->GetRowCount());
        ASSERT_EQ(3u, midi.page->GetMapGrid()->GetRowCount());
        ASSERT_EQ(row.input, midi.Manager().GetSelectedInput());
        ASSERT_EQ(row.output, midi.Manager().GetSelectedOutput());
        ASSERT_EQ(row.map, midi.Manager().GetSelectedMap());
        EXPECT_EQ(row.inputs, midi.Marked(midi.page->GetInputGrid()));
        EXPECT_EQ(row.outputs, midi.Marked(midi.page->GetOutputGrid()));
        EXPECT_EQ(row.maps, midi.Marked(midi.page->GetMapGrid()));
    }
}

// A pressed row selects its entry by name, the same one again included;
// below the last row none.
TEST(OptionsMidiPage, APressedRowSelectsItsEntry)
{
    SMidiPage midi("Keys", "", "");
    struct SCase
    {
        const char* name;
        CGrid* grid;
        uint32_t row;
        std::string (CPrxMidiManager::*selected)() const;
        const char* expected;
    };
    const SCase cases[] = {
        {"input 0", midi.page->GetInputGrid(), 0, &CPrxMidiManager::GetSelectedInput, "USB MIDI"},
        {"input 0 again", midi.page->GetInputGrid(), 0, &CPrxMidiManager::GetSelectedInput, "USB MIDI"},
        {"output 1", midi.page->GetOutputGrid(), 1, &CPrxMidiManager::GetSelectedOutput, "Synth"},
        {"map 2", midi.page->GetMapGrid(), 2, &CPrxMidiManager::GetSelectedMap, "[USER]Generic"},
        {"map 0", midi.page->GetMapGrid(), 0, &CPrxMidiManager::GetSelectedMap, "Generic"},
        {"below the outputs", midi.page->GetOutputGrid(), 5, &CPrxMidiManager::GetSelectedOutput, ""},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.name);
        midi.Press(row.grid, row.row);
        EXPECT_EQ(row.expected, (midi.Manager().*row.selected)());
        const std::vector<uint32_t> marked = midi.Marked(row.grid);
        EXPECT_EQ(row.row < row.grid->GetRowCount() ? std::vector<uint32_t>({row.row})
                                                    : std::vector<uint32_t>(),
                  marked);
    }
}

// Up and Down step through the maps and stop at either end.
TEST(OptionsMidiPage, UpAndDownStepTheMaps)
{
    SMidiPage midi("", "", "");
    struct SCase
    {
        SDLKey key;
        const char* map;
    };
    const SCase cases[] = {
        {SDLK_UP, ""},                // none selected: Up does nothing
        {SDLK_DOWN, "Generic"},       // none selected: Down takes the first
        {SDLK_DOWN, "Novation"},      //
        {SDLK_DOWN, "[USER]Generic"}, //
        {SDLK_DOWN, "[USER]Generic"}, // the last: no wrap
        {SDLK_UP, "Novation"},        //
        {SDLK_UP, "Generic"},         //
        {SDLK_UP, "Generic"},         // the first: no wrap
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
    {
        SCOPED_TRACE(i);
        midi.Key(cases[i].key);
        EXPECT_EQ(cases[i].map, midi.Manager().GetSelectedMap());
    }
    EXPECT_EQ(std::vector<uint32_t>({0}), midi.Marked(midi.page->GetMapGrid()));
    // Other keys are left to the rest of the screen.
    midi.ui.Key(SDLK_a);
    EXPECT_EQ(std::vector<int>({SDLK_a}), midi.ui.applicationKeysDown);
}
