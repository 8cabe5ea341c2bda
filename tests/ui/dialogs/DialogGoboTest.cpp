/*
 * Exercises the gobo picker dialog against gobo libraries written to a temporary folder. Helpers
 * write BMP-filled libraries, load them into the proxy's gobo manager, and open the dialog through
 * an owner area that records how it closed. Cells are read through the dialog's static
 * cell-content callback. Tests click grid cells through the harness, then check the selected
 * library, gobo and name, the row counts, scrolling to a preset, how double clicks and keys close
 * the dialog, and that unreadable or hostile picture files are logged once and drawn with the
 * missing glyph. Each test, and each case of a case loop, builds its own fixture, so libraries
 * never carry over.
 */
#include "ui/dialogs/DialogGobo.h"

#include "support/CapturedLog.h"
#include "support/CueViewSupport.h"
#include "support/HostilePictures.h"
#include "proxy/library/PrxGobo.h"
#include "proxy/library/PrxGoboLibrary.h"
#include "proxy/library/PrxGoboManager.h"
#include "ui/graphics/GlyphManager.h"
#include "ui/graphics/ImageFiles.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/ViewButton.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <boost/filesystem.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = boost::filesystem;

namespace
{
// Opens the picker preset as the cue editor does, and keeps what it hands
// back.
class CGoboOwner : public CArea
{
public:
    // The owner is an area 1024 by 600 under the given parent; the root proxy is kept only to pass
    // to each dialog that Open creates.
    CGoboOwner(CArea* parent, CProxyTavrik* root) : CArea(parent, 1024, 600), m_root(root) {}
    // Without a preset the dialog shows what it opens with.
    void Open(const char* preset)
    {
        // A new dialog per call, parented to this owner. The pointer stays set until OnModalClosed
        // clears it, which is how tests see that the dialog closed.
        picker = new CDialogGobo(this, m_root);
        if (preset)
        {
            // The preset is applied before the dialog is shown modally, so it opens already on
            // that library and gobo.
            picker->SelectGobo(preset);
        }
        ShowModal(picker, true);
    }
    void OnModalClosed(CArea* dialog, int result) override
    {
        // Only the picker's own closing is recorded; any other modal child of this owner is
        // ignored.
        if (dialog == picker)
        {
            closedWith = result;
            // Result 1 is Ok: the name is read from the dialog before the pointer is dropped. Any
            // other result, such as 2 from Escape, leaves chosen empty.
            chosen = result == 1 ? picker->GetGoboName() : "";
            picker = nullptr;
        }
    }
    CDialogGobo* picker = nullptr;
    int closedWith = 0;
    std::string chosen;

private:
    CProxyTavrik* m_root;
};

// Saves an 8 by 8 opaque grey picture of the given shade as a BMP in a scratch folder and returns
// the file's bytes, so callers can write identical copies under any name. A failed save shows as a
// failure in the calling test.
std::string Bmp(uint8_t shade)
{
    CTempFolder folder;
    CKelmarImage image(8, 8);
    image.Fill(CRgba(shade, shade, shade, 255));
    const fs::path path = folder.Path() / "picture.bmp";
    EXPECT_TRUE(SaveImageBmp(image, path.string()));
    std::ifstream in(path.string(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The 54 bytes of a 24-bit BMP header declaring the size, and no pixels.
std::string BmpHeaderOnly(int32_t width, int32_t height)
{
    std::string bytes(54, '\0');
    // put32 stores a value little-endian over four bytes from the given offset. For example,
    // 100000 (0x186A0) becomes A0 86 01 00 at offsets 18 to 21.
    auto put32 = [&bytes](size_t at, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
        {
            bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
        }
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    // Per the BMP layout, these set a file size and pixel offset of 54, an info header of 40
    // bytes, the width and height, one plane and 24 bits per pixel. With nothing after the header,
    // the declared pixels are absent.
    put32(2, 54);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    put32(22, static_cast<uint32_t>(height));
    bytes[26] = 1;
    bytes[28] = 24;
    return bytes;
}

// Libraries "Lib01_" ... in folders lib01 ..., library n holding the given
// number of gobos "g01.bmp" ...
void WriteLibraries(const fs::path& root, const std::vector<int>& gobos)
{
    // One picture's bytes are made once and copied into every gobo file, so all generated gobos
    // show shade 200.
    const std::string picture = Bmp(200);
    for (size_t n = 0; n < gobos.size(); ++n)
    {
        char name[32];
        // n = 0 gives folder lib01. name + 3 skips "lib", so that folder's library.txt names it
        // Lib01_ on the first line, with a description on the second.
        std::snprintf(name, sizeof(name), "lib%02zu", n + 1);
        const fs::path folder = root / name;
        fs::create_directories(folder);
        std::ofstream((folder / "library.txt").string())
            << "\"Lib" << (name + 3) << "_\"\n\"Test library\"\n";
        for (int g = 0; g < gobos[n]; ++g)
        {
            char file[16];
            // Gobo files count from g01.bmp; library n gets gobos[n] of them, and a count of zero
            // writes only library.txt.
            std::snprintf(file, sizeof(file), "g%02d.bmp", g + 1);
            std::ofstream((folder / file).string(), std::ios::binary) << picture;
        }
    }
}

struct SGoboPicker : SCueView<CGoboOwner>
{
    // Libraries are written before the gobo manager loads the folder, so the manager sees them.
    // Tests that add folders later call Load again.
    explicit SGoboPicker(const std::vector<int>& gobos) : SCueView<CGoboOwner>({}, {})
    {
        WriteLibraries(libraries.Path(), gobos);
        Proxy().GetGoboManager()->Load(libraries.Path());
    }
    // Clears any image loader a test installed, so that loader does not stay in place for later
    // tests.
    ~SGoboPicker() { CPrxGoboManager::SetImageLoader(nullptr); }
    void Open(const char* preset = nullptr)
    {
        view->Open(preset);
        // One tick after showing lets the harness process the new modal dialog before the test
        // reads its grids.
        ui.Ticks(1);
    }
    CDialogGobo* Picker() { return view->picker; }
    std::string Text(CGrid* grid, uint32_t column, uint32_t row, bool* highlight = nullptr,
                     std::vector<CKelmarImage>* icons = nullptr)
    {
        std::string text;
        CRgba colour;
        bool lit = false;
        std::vector<CKelmarImage> images;
        // Reads a cell through the dialog's static cell-content callback, the route the grid
        // paints from. highlight and icons are optional outputs, left untouched when null.
        CDialogGobo::GetCellContent(Picker(), grid, column, row, text, colour, lit, images);
        if (highlight)
        {
            *highlight = lit;
        }
        if (icons)
        {
            *icons = images;
        }
        return text;
    }
    void ClickCell(CGrid* grid, uint32_t column, uint32_t row)
    {
        const CPoint point = Cell(grid, column, row);
        ui.Click(point.x, point.y);
        // Each ClickCell moves the clock 700 ms on, so consecutive clicks are spaced apart in
        // time; tests use DoubleClick when two clicks should count together.
        ui.AdvanceMs(700);
    }
    CPrxGobo* Gobo(uint32_t library, uint32_t index)
    {
        // Indexes are zero-based: Gobo(0, 5) is the sixth gobo, g06, of Lib01_.
        return Proxy().GetGoboManager()->GetLibrary(library)->GetGobo(index);
    }

    // Root of the written libraries; the broken and hostile tests add their own folder under it.
    CTempFolder libraries;
};
} // namespace

TEST(DialogGobo, OpensOnTheFirstLibraryWithItsGobosThreeARow)
{
    // Two libraries, of six and seven gobos. The gobo grid has three columns, so gobo i sits at
    // column i % 3, row i / 3.
    SGoboPicker picker({6, 7});
    picker.Open();
    CDialogGobo* dialog = picker.Picker();
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ("SELECT GOBO", dialog->GetCaptionBar()->GetCaption());
    EXPECT_EQ("LIBRARY", dialog->GetLibraryGrid()->GetColumnTitle(0));
    EXPECT_EQ("GOBO", dialog->GetGoboGrid()->GetColumnTitle(0));
    EXPECT_EQ(3u, dialog->GetGoboGrid()->GetColumnCount());
    ASSERT_EQ(2u, dialog->GetLibraryGrid()->GetRowCount());
    bool highlight = false;
    EXPECT_EQ("Lib01_", picker.Text(dialog->GetLibraryGrid(), 0, 0, &highlight));
    EXPECT_TRUE(highlight);
    EXPECT_EQ("Lib02_", picker.Text(dialog->GetLibraryGrid(), 0, 1, &highlight));
    EXPECT_FALSE(highlight);
    // Six gobos: two full rows and an empty third.
    EXPECT_EQ(3u, dialog->GetGoboGrid()->GetRowCount());
    // Cell (1, 1) is index 1 * 3 + 1 = 4, the fifth gobo g05; (0, 2) would be index 6, past the
    // sixth gobo.
    EXPECT_EQ("g05", picker.Text(dialog->GetGoboGrid(), 1, 1));
    EXPECT_EQ("", picker.Text(dialog->GetGoboGrid(), 0, 2));
    // Opening with no preset picks no gobo, even though the first library is highlighted.
    EXPECT_EQ("", dialog->GetGoboName());
    // Seven gobos: still three rows, the last holding one.
    picker.ClickCell(dialog->GetLibraryGrid(), 0, 1);
    EXPECT_EQ(dialog->GetLibrary(), picker.Proxy().GetGoboManager()->GetLibrary(1));
    EXPECT_EQ(3u, dialog->GetGoboGrid()->GetRowCount());
    // (0, 2) is index 6, the seventh gobo g07; (1, 2) would be index 7 and is blank.
    EXPECT_EQ("g07", picker.Text(dialog->GetGoboGrid(), 0, 2));
    EXPECT_EQ("", picker.Text(dialog->GetGoboGrid(), 1, 2));
    // Below the libraries: none shown, no gobo rows.
    picker.ClickCell(dialog->GetLibraryGrid(), 0, 5);
    // Row 5 is past both libraries, so the click clears the library and the gobo grid empties.
    EXPECT_EQ(nullptr, dialog->GetLibrary());
    EXPECT_EQ(0u, dialog->GetGoboGrid()->GetRowCount());
}

TEST(DialogGobo, ThePickedCellChoosesAndAnotherLibraryForgetsTheChoice)
{
    SGoboPicker picker({6, 7});
    picker.Open();
    CDialogGobo* dialog = picker.Picker();
    // (2, 1) is index 5, the sixth gobo of the first library. Its name joins the library prefix
    // and the file name without extension, upper-cased.
    picker.ClickCell(dialog->GetGoboGrid(), 2, 1);
    EXPECT_EQ(picker.Gobo(0, 5), dialog->GetGobo());
    EXPECT_EQ("LIB01_G06", dialog->GetGoboName());
    // The cell right of the last gobo of the second library holds none.
    picker.ClickCell(dialog->GetLibraryGrid(), 0, 1);
    EXPECT_EQ("", dialog->GetGoboName());
    picker.ClickCell(dialog->GetGoboGrid(), 0, 2);
    EXPECT_EQ("LIB02_G07", dialog->GetGoboName());
    // (1, 2) is index 7, past the seven gobos, so the click clears the choice rather than keeping
    // G07.
    picker.ClickCell(dialog->GetGoboGrid(), 1, 2);
    EXPECT_EQ(nullptr, dialog->GetGobo());
    picker.ClickCell(dialog->GetGoboGrid(), 1, 0);
    EXPECT_EQ("LIB02_G02", dialog->GetGoboName());
    // Going back to the first library drops the gobo picked in the second.
    picker.ClickCell(dialog->GetLibraryGrid(), 0, 0);
    EXPECT_EQ(nullptr, dialog->GetGobo());
    // Ok with nothing picked still closes with result 1, and the owner records an empty name.
    picker.Click(dialog->GetOkButton());
    picker.ui.Ticks(1);
    EXPECT_EQ(nullptr, picker.Picker());
    EXPECT_EQ(1, picker.view->closedWith);
    EXPECT_EQ("", picker.view->chosen);
}

TEST(DialogGobo, APresetIdentifierShowsItsLibraryAndGoboScrolledIntoView)
{
    // Thirty libraries; the 25th holds sixty gobos, so both grids scroll.
    std::vector<int> gobos(30, 3);
    // lib25 is index 24; its sixty gobos make twenty rows of three.
    gobos[24] = 60;
    struct Case
    {
        const char* preset;
        int library; // -1: none shown
        int gobo;
        bool scrolled;
    };
    // The second preset is lower case and still matches. A known library with an unknown gobo, and
    // an empty preset, both leave nothing shown.
    const Case cases[] = {
        {"LIB04_G02", 3, 1, false},
        {"lib25_g59", 24, 58, true},
        {"LIB25_NOPE", -1, -1, false},
        {"", -1, -1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.preset);
        // A fresh fixture and library folder per case, so each preset opens against a newly loaded
        // manager.
        SGoboPicker picker(gobos);
        picker.Open(c.preset);
        CDialogGobo* dialog = picker.Picker();
        ASSERT_NE(nullptr, dialog);
        if (c.library < 0)
        {
            EXPECT_EQ(nullptr, dialog->GetLibrary());
            EXPECT_EQ(0u, dialog->GetGoboGrid()->GetRowCount());
            EXPECT_EQ("", dialog->GetGoboName());
        }
        else
        {
            EXPECT_EQ(picker.Proxy().GetGoboManager()->GetLibrary(c.library), dialog->GetLibrary());
            EXPECT_EQ(picker.Gobo(c.library, c.gobo), dialog->GetGobo());
            // Gobo 58 lands on row 58 / 3 = 19, column 58 % 3 = 1. Gobo 1 of lib04 is row 0,
            // column 1, and needs no scrolling.
            const uint32_t row = static_cast<uint32_t>(c.gobo) / 3;
            EXPECT_TRUE(dialog->GetLibraryGrid()->IsRowVisible(static_cast<uint32_t>(c.library)));
            EXPECT_TRUE(dialog->GetGoboGrid()->IsRowVisible(row));
            EXPECT_EQ(c.scrolled, dialog->GetLibraryGrid()->GetFirstVisibleRow() > 0);
            EXPECT_EQ(c.scrolled, dialog->GetGoboGrid()->GetFirstVisibleRow() > 0);
            // The grid frames the preset as it frames a picked cell.
            EXPECT_EQ(CPoint(c.gobo % 3, static_cast<int32_t>(row)),
                      dialog->GetGoboGrid()->GetSelection().GetPosition());
        }
        // Ok without a change hands the preset back as the manager names it.
        picker.ui.Key(SDLK_RETURN);
        picker.ui.Ticks(1);
        EXPECT_EQ(nullptr, picker.Picker());
        EXPECT_EQ(1, picker.view->closedWith);
        // Compared with GetId of the expected gobo, so the lower-case preset must come back in the
        // manager's spelling; unmatched presets close with an empty name.
        EXPECT_EQ(c.library < 0 ? std::string() : picker.Gobo(c.library, c.gobo)->GetId(),
                  picker.view->chosen);
    }
}

TEST(DialogGobo, DoubleClicksConfirmAndEscapeCancels)
{
    struct Case
    {
        uint32_t column;
        uint32_t row;
        const char* chosen;
    };
    // A double click on an empty cell confirms with no gobo.
    const Case cases[] = {{1, 0, "LIB01_G02"}, {2, 2, ""}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.chosen);
        // Seven gobos with G04 preset. (1, 0) is index 1, g02, so the double click both picks and
        // confirms it, replacing the preset. (2, 2) is index 8, past the last gobo.
        SGoboPicker picker({7});
        picker.Open("LIB01_G04");
        const CPoint point = picker.Cell(picker.Picker()->GetGoboGrid(), c.column, c.row);
        picker.ui.DoubleClick(point.x, point.y);
        picker.ui.Ticks(1);
        EXPECT_EQ(nullptr, picker.Picker());
        EXPECT_EQ(1, picker.view->closedWith);
        EXPECT_EQ(c.chosen, picker.view->chosen);
    }
    SGoboPicker picker({7});
    picker.Open("LIB01_G04");
    // Other keys are left to the owner.
    bool consumed = false;
    // OnKeyDown is called directly so the consumed flag can be read; for a key the dialog does not
    // handle, it stays false.
    picker.Picker()->OnKeyDown(SDLK_a, consumed);
    EXPECT_FALSE(consumed);
    picker.ui.Key(SDLK_ESCAPE);
    picker.ui.Ticks(1);
    EXPECT_EQ(nullptr, picker.Picker());
    // Escape closes with result 2, and the owner records no name even though G04 was preset.
    EXPECT_EQ(2, picker.view->closedWith);
    EXPECT_EQ("", picker.view->chosen);
}

TEST(DialogGobo, BrokenPicturesInALibraryAreLoggedAndShownAsMissing)
{
    // No generated libraries: the only library is the broken one written below, and Load is called
    // again once its files exist.
    SGoboPicker picker({});
    const fs::path folder = picker.libraries.Path() / "broken";
    fs::create_directories(folder);
    std::ofstream((folder / "library.txt").string()) << "\"Broken_\"\n\"Operator's pictures\"\n";
    // A GIF cut short after its header, a BMP declaring a side beyond any
    // picture, and one good picture.
    std::ofstream((folder / "a_cut.gif").string(), std::ios::binary) << std::string("GIF89a\x10\x00\x10", 9);
    std::ofstream((folder / "b_huge.bmp").string(), std::ios::binary) << BmpHeaderOnly(100000, 100000);
    // The a_, b_ and c_ prefixes set the cells each file is expected in: columns 0, 1 and 2 of the
    // first gobo row.
    std::ofstream((folder / "c_good.bmp").string(), std::ios::binary) << Bmp(90);
    picker.Proxy().GetGoboManager()->Load(picker.libraries.Path());
    // The program's own loader, as the application installs it.
    InstallGoboImageLoader();
    // The log capture starts before the dialog opens, so lines written while its pictures are
    // first loaded are caught.
    CCapturedLog log;
    picker.Open();
    picker.ui.Capture();
    CDialogGobo* dialog = picker.Picker();
    ASSERT_NE(nullptr, dialog);
    const std::vector<std::string> lines = log.Texts("Utilities");
    for (const char* name : {"a_cut.gif", "b_huge.bmp"})
    {
        const std::string expected = "Could not load image \"" + (folder / name).string() + "\"";
        EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), expected)) << name;
    }
    // Exactly the two failures are logged, with nothing for the good picture.
    EXPECT_EQ(2u, lines.size());
    const CKelmarImage missing = GetGlyphManager().GetGlyph("display", "missing", 32);
    ASSERT_GT(missing.GetWidth(), 0);
    for (uint32_t column = 0; column < 3; ++column)
    {
        std::vector<CKelmarImage> icons;
        picker.Text(dialog->GetGoboGrid(), column, 0, nullptr, &icons);
        ASSERT_EQ(1u, icons.size()) << column;
        if (column < 2)
        {
            // Failed pictures are drawn with the display glyph named missing at size 32, compared
            // as images.
            EXPECT_EQ(missing, icons[0]) << column;
        }
        else
        {
            EXPECT_EQ(8, icons[0].GetWidth());
            // Pixel (3, 3) of the good picture keeps the shade 90 that Bmp filled it with, at its
            // 8 by 8 size.
            EXPECT_EQ(CRgba(90, 90, 90, 255).GetPacked(), icons[0].GetPixel(3, 3));
        }
    }
    // Files that did not load are not read again on the next paint.
    picker.ui.Capture();
    EXPECT_EQ(2u, log.Texts("Utilities").size());
    picker.ClickCell(dialog->GetGoboGrid(), 0, 0);
    // A gobo whose picture failed still has a name and can be chosen.
    EXPECT_EQ("BROKEN_A_CUT", dialog->GetGoboName());
}

TEST(DialogGobo, HostilePicturesAreRefusedAndThePickerStillOpens)
{
    // Files that once crashed or froze the desk when their gobo was shown,
    // under the names a gobo library lists: each is refused with a line
    // naming it and shown as missing. GIF content is read by the program's
    // own reader whatever its name.
    SGoboPicker picker({});
    const fs::path folder = picker.libraries.Path() / "hostile";
    fs::create_directories(folder);
    std::ofstream((folder / "library.txt").string()) << "\"Hostile_\"\n\"Operator's pictures\"\n";
    // Four refused files, named a_ to d_ so they fill cells 0 to 3 ahead of e_good.jpg.
    const char* const refused[] = {"a_cut.bmp", "b_chunk.bmp", "c_gif.bmp", "d_gif.jpg"};
    std::ofstream((folder / refused[0]).string(), std::ios::binary) << HostileCutBmp();
    std::ofstream((folder / refused[1]).string(), std::ios::binary) << HostileLongChunkPng();
    std::ofstream((folder / refused[2]).string(), std::ios::binary) << HostileCutGif();
    std::ofstream((folder / refused[3]).string(), std::ios::binary) << HostileCutGif();
    // The good file holds GIF content under a .jpg name, so it appears only if content is read
    // regardless of extension.
    std::ofstream((folder / "e_good.jpg").string(), std::ios::binary) << WrittenGif();
    picker.Proxy().GetGoboManager()->Load(picker.libraries.Path());
    InstallGoboImageLoader();
    CCapturedLog log;
    picker.Open();
    picker.ui.Capture();
    CDialogGobo* dialog = picker.Picker();
    ASSERT_NE(nullptr, dialog);
    const std::vector<std::string> lines = log.Texts("Utilities");
    for (const char* name : refused)
    {
        const std::string expected = "Could not load image \"" + (folder / name).string() + "\"";
        EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), expected)) << name;
    }
    // Only the four refused files are logged; the good one adds no line.
    EXPECT_EQ(4u, lines.size());
    const CKelmarImage missing = GetGlyphManager().GetGlyph("display", "missing", 32);
    ASSERT_GT(missing.GetWidth(), 0);
    for (uint32_t index = 0; index < 5; ++index)
    {
        std::vector<CKelmarImage> icons;
        // Five cells across three columns: index 4 is column 1, row 1.
        picker.Text(dialog->GetGoboGrid(), index % 3, index / 3, nullptr, &icons);
        ASSERT_EQ(1u, icons.size()) << index;
        if (index < 4)
        {
            EXPECT_EQ(missing, icons[0]) << index;
        }
        else
        {
            // The good picture is 7 wide. Two pixels are checked against two distinct colours, so
            // a blank or misread picture fails.
            ASSERT_EQ(7, icons[0].GetWidth());
            EXPECT_EQ(CRgba(200, 150, 100, 255).GetPacked(), icons[0].GetPixel(2, 4));
            EXPECT_EQ(CRgba(10, 20, 30, 255).GetPacked(), icons[0].GetPixel(3, 0));
        }
    }
    // The picker still works: a refused gobo can be chosen by its name.
    picker.ClickCell(dialog->GetGoboGrid(), 1, 0);
    EXPECT_EQ("HOSTILE_B_CHUNK", dialog->GetGoboName());
}
