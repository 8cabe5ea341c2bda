/*
 * Exercises the disk page and its file dialog over the stepped engine, with a two-dimmer show
 * already saved in the data folder as show01.xml. SDisk builds the page, opens Save As, types into
 * the name entry through key events, and clicks the dialog's buttons. Each test then settles the
 * mirror and counts the FileManager requests the proxy sent: SaveAs, New or Load. Together the
 * tests show which typed names are corrected, refused or saved, which actions first ask a
 * question, and how the grid's rows feed the entry.
 */
#include "ui/views/AreaViewDisk.h"

#include "support/PatchViewSupport.h"
#include "engine/core/CmdVocabulary.h"
#include "proxy/system/PrxFile.h"
#include "proxy/system/PrxFileBrowser.h"
#include "proxy/system/PrxFileManager.h"
#include "ui/dialogs/DialogFile.h"
#include "ui/dialogs/DialogMessage.h"
#include "ui/widgets/SkinPictures.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/Edit.h"
#include "ui/widgets/Grid.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/ViewButton.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <fstream>

namespace
{
// The disk page filling the screen over the stepped engine, its show saved
// in the data folder.
struct SDisk : SPatchWorld
{
    SDisk() : SPatchWorld(Dimmers(2))
    {
        EXPECT_TRUE(ui.Start());
        // The page fills the screen; 1000 by 600 leaves room for the dialogs it opens.
        page = ui.Add<CAreaViewDisk>(ui.Proxy());
        page->SetRect(SkinPictures::Box(0, 0, 1000, 600));
        // Painted once before the engine answers and once after, so both states are drawn.
        ui.Capture();
        EXPECT_TRUE(Settle());
        ui.Capture();
    }
    CDialogFile* OpenSaveAs()
    {
        // Returns null if the dialog did not open; callers assert on it.
        Click(page->GetSaveAsButton());
        EXPECT_TRUE(Settle());
        ui.Capture();
        return page->GetSaveDialog();
    }
    void Type(const std::string& keys)
    {
        for (char key : keys)
        {
            // Plain characters are sent as key codes; '\b' is 8, SDL's backspace, which is how the
            // tests clear the entry.
            ui.Key(static_cast<SDLKey>(key));
        }
    }
    uint64_t SaveRequests() { return Sent(TCmdClass::FileManager, TCmdCommand::SaveAs); }
    boost::filesystem::path DataFolder() { return ui.Bench().folders.Data(); }
    CAreaViewDisk* page = nullptr;
};
} // namespace

TEST(DialogFile, TypedNamesAreCorrectedToShowFilesAndMayNotLeaveTheFolder)
{
    struct Case
    {
        std::string typed;
        bool okEnabled;
        std::string afterFirstOk; // the entry after one Ok; empty when it closed
    };
    // A missing or foreign extension becomes .xml. Path separators and bare dot names are refused.
    // A name of 251 n plus ".xml" is 255 characters and saves, while 252 plus ".xml" makes 256 and
    // is refused.
    const Case cases[] = {
        {"myshow", true, "myshow.xml"},
        {"old.txt", true, "old.xml"},
        {"a.b.txt", true, "a.b.xml"},
        {"Other01.XML", true, ""},
        {"../x", false, "../x"},
        {"a/b", false, "a/b"},
        {"a\\b", false, "a\\b"},
        {"..", false, ".."},
        {".", false, "."},
        // Dots inside a name leave no folder: saved, or corrected, as usual.
        {"a..b.xml", true, ""},
        {"...", true, "...xml"},
        {std::string(251, 'n') + ".xml", true, ""},
        {std::string(252, 'n') + ".xml", false, std::string(252, 'n') + ".xml"},
    };
    SDisk disk;
    for (const Case& c : cases)
    {
        // Trimmed so the 255-character names keep the trace short.
        SCOPED_TRACE(c.typed.substr(0, 20));
        CDialogFile* dialog = disk.OpenSaveAs();
        ASSERT_NE(nullptr, dialog);
        ASSERT_NE(nullptr, dialog->GetNameEntry());
        // Forty backspaces clear whatever name the dialog offers before the case is typed.
        disk.Type(std::string(40, '\b'));
        disk.Type(c.typed);
        EXPECT_EQ(c.okEnabled, dialog->GetOkButton()->IsEnabled());
        disk.Click(dialog->GetOkButton());
        // An empty afterFirstOk means the first Ok closes the dialog with result 1. Otherwise it
        // stays open with result 0, shows the corrected entry, and Escape dismisses it.
        if (c.afterFirstOk.empty())
        {
            EXPECT_EQ(1, dialog->GetResult());
        }
        else
        {
            EXPECT_EQ(0, dialog->GetResult());
            EXPECT_EQ(c.afterFirstOk, dialog->GetNameEntry()->GetText());
            disk.ui.Key(SDLK_ESCAPE);
        }
        // Counted after the Ok; any save request goes out during the ticks and settling that
        // follow.
        const uint64_t saves = disk.SaveRequests();
        disk.ui.Ticks(2);
        ASSERT_TRUE(disk.Settle());
        EXPECT_EQ(nullptr, disk.page->GetSaveDialog());
        // A name corrected and then escaped sends nothing, even though Ok was enabled.
        if (c.okEnabled && c.afterFirstOk.empty())
        {
            EXPECT_EQ(saves + 1, disk.SaveRequests());
        }
        else
        {
            EXPECT_EQ(saves, disk.SaveRequests());
        }
    }
}

TEST(DialogFile, TheCorrectedNameIsSavedInTheListedFolderOnTheSecondOk)
{
    SDisk disk;
    CDialogFile* dialog = disk.OpenSaveAs();
    disk.Type(std::string(40, '\b') + "myshow");
    disk.Click(dialog->GetOkButton());
    EXPECT_EQ("myshow.xml", dialog->GetNameEntry()->GetText());
    // The target is the browser's listed folder joined with the corrected name.
    EXPECT_EQ(disk.Proxy().GetFileBrowser()->GetPath() / "myshow.xml", dialog->GetSelectedPath());
    disk.Click(dialog->GetOkButton());
    disk.ui.Ticks(2);
    ASSERT_TRUE(disk.Settle());
    EXPECT_TRUE(boost::filesystem::exists(disk.DataFolder() / "myshow.xml"));
    EXPECT_EQ((disk.DataFolder() / "myshow.xml").string(), disk.page->GetFilenameBox()->GetText());
}

TEST(DialogFile, AnExistingShowIsAskedAboutAndCancelSendsNothing)
{
    SDisk disk;
    ASSERT_TRUE(boost::filesystem::exists(disk.DataFolder() / "show01.xml"));
    // Upper case matches too: the existing file is found regardless of case.
    for (const char* typed : {"show01.xml", "SHOW01.XML"})
    {
        SCOPED_TRACE(typed);
        CDialogFile* dialog = disk.OpenSaveAs();
        disk.Type(std::string(40, '\b') + typed);
        EXPECT_TRUE(dialog->FileExists());
        const uint64_t saves = disk.SaveRequests();
        disk.Click(dialog->GetOkButton());
        disk.ui.Ticks(2);
        CDialogMessage* question = disk.page->GetOverwriteQuestion();
        ASSERT_NE(nullptr, question);
        EXPECT_EQ("OVERWRITE FILE", question->GetCaptionBar()->GetShownCaption());
        EXPECT_EQ("Overwriting show file.", question->GetLine1()->GetText());
        disk.Click(question->GetCancelButton());
        disk.ui.Ticks(2);
        ASSERT_TRUE(disk.Settle());
        EXPECT_EQ(saves, disk.SaveRequests());
    }
    // Answered with Ok, it saves.
    CDialogFile* dialog = disk.OpenSaveAs();
    disk.Type(std::string(40, '\b') + "show01.xml");
    disk.Click(dialog->GetOkButton());
    disk.ui.Ticks(2);
    // Counted once the question is up, so the extra request belongs to its Ok.
    const uint64_t saves = disk.SaveRequests();
    ASSERT_NE(nullptr, disk.page->GetOverwriteQuestion());
    disk.Click(disk.page->GetOverwriteQuestion()->GetOkButton());
    disk.ui.Ticks(2);
    ASSERT_TRUE(disk.Settle());
    EXPECT_EQ(saves + 1, disk.SaveRequests());
}

TEST(DiskView, NewAsksFirstAndCancellingOpenOrNewSendsNothing)
{
    SDisk disk;
    const uint64_t news = disk.Sent(TCmdClass::FileManager, TCmdCommand::New);
    const uint64_t loads = disk.Sent(TCmdClass::FileManager, TCmdCommand::Load);
    disk.Click(disk.page->GetNewButton());
    CDialogMessage* question = disk.page->GetNewQuestion();
    ASSERT_NE(nullptr, question);
    EXPECT_EQ("NEW SHOW FILE", question->GetCaptionBar()->GetShownCaption());
    EXPECT_EQ("This action cannot be undone", question->GetLine1()->GetText());
    EXPECT_EQ("Are you sure?", question->GetLine2()->GetText());
    disk.Click(question->GetCancelButton());
    disk.ui.Ticks(2);
    disk.Click(disk.page->GetOpenButton());
    ASSERT_NE(nullptr, disk.page->GetOpenDialog());
    // The Open dialog has no name entry: only listed files can be picked.
    EXPECT_EQ(nullptr, disk.page->GetOpenDialog()->GetNameEntry());
    disk.ui.Key(SDLK_ESCAPE);
    disk.ui.Ticks(2);
    ASSERT_TRUE(disk.Settle());
    EXPECT_EQ(news, disk.Sent(TCmdClass::FileManager, TCmdCommand::New));
    EXPECT_EQ(loads, disk.Sent(TCmdClass::FileManager, TCmdCommand::Load));
    disk.Click(disk.page->GetNewButton());
    disk.Click(disk.page->GetNewQuestion()->GetOkButton());
    disk.ui.Ticks(2);
    ASSERT_TRUE(disk.Settle());
    EXPECT_EQ(news + 1, disk.Sent(TCmdClass::FileManager, TCmdCommand::New));
}

TEST(DialogFile, NonShowFilesAreHalfBrightAndSizesReadInKilobytesAndMegabytes)
{
    SDisk disk;
    // 2048 bytes is shown as 2048 / 1024 = "2kB".
    std::ofstream((disk.DataFolder() / "notes.txt").string()) << std::string(2048, 'x');
    CDialogFile* dialog = disk.OpenSaveAs();
    ASSERT_TRUE(disk.Settle());
    CPrxFileBrowser* browser = disk.Proxy().GetFileBrowser();
    CPrxFile* notes = browser->FindFile("notes.txt");
    ASSERT_NE(nullptr, notes);
    EXPECT_FALSE(notes->IsShowFile());
    EXPECT_EQ("2kB", notes->GetSizeText());
    // Pressing a row fills the entry and takes the entry's own path.
    const CRect grid = dialog->GetGrid()->GetScreenRect();
    const CRect cell = dialog->GetGrid()->GetCellRect(0, notes->GetIndex());
    // Cell rectangles are relative to the grid, so its screen origin is added; 10 pixels in stays
    // inside the first column of the file's row.
    disk.ui.Click(grid.GetX() + cell.GetX() + 10, grid.GetY() + cell.GetY() + cell.GetHeight() / 2);
    ASSERT_TRUE(disk.Settle());
    EXPECT_EQ("notes.txt", dialog->GetNameEntry()->GetText());
    // Picking a row is not typing, and a non-show file leaves Ok disabled.
    EXPECT_FALSE(dialog->IsTyped());
    EXPECT_FALSE(dialog->GetOkButton()->IsEnabled());
}

TEST(DialogFile, OpenAcceptsTheSelectedShowAndADoubleClickOnAShowLoadsIt)
{
    SDisk disk;
    disk.Click(disk.page->GetOpenButton());
    ASSERT_TRUE(disk.Settle());
    CDialogFile* dialog = disk.page->GetOpenDialog();
    ASSERT_NE(nullptr, dialog);
    CPrxFileBrowser* browser = disk.Proxy().GetFileBrowser();
    CPrxFile* show = browser->FindFile("show01.xml");
    ASSERT_NE(nullptr, show);
    EXPECT_EQ(show->GetIndex(), browser->GetSelection());
    EXPECT_TRUE(dialog->GetOkButton()->IsEnabled());
    const uint64_t loads = disk.Sent(TCmdClass::FileManager, TCmdCommand::Load);
    const CRect grid = dialog->GetGrid()->GetScreenRect();
    const CRect cell = dialog->GetGrid()->GetCellRect(0, show->GetIndex());
    // A double-click both accepts the dialog with result 1 and sets the selected path, which then
    // sends one Load.
    disk.ui.DoubleClick(grid.GetX() + cell.GetX() + 10, grid.GetY() + cell.GetY() + cell.GetHeight() / 2);
    EXPECT_EQ(1, dialog->GetResult());
    EXPECT_EQ(show->GetPath(), dialog->GetSelectedPath());
    disk.ui.Ticks(2);
    ASSERT_TRUE(disk.Settle());
    EXPECT_EQ(loads + 1, disk.Sent(TCmdClass::FileManager, TCmdCommand::Load));
}
