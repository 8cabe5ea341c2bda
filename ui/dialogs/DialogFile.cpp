/*
 * Shows the engine file browser's listing in a three-column grid and turns clicks, typing and the
 * buttons into a chosen path and a dialog result. The grid pulls titles and cells through static
 * callbacks that cast the context back to the dialog and read the browser by row. Presses and
 * double clicks update the name text and then hand the row to the browser, whose notifications
 * arrive in Update and lead to Refresh. m_typed decides whether GetSelectedPath and the Ok button
 * follow the typed name or the browser's selection. Once the browser is released, m_browser is
 * null and the readers fall back to empty values.
 */
#include "ui/dialogs/DialogFile.h"

#include "ui/dialogs/DialogFrame.h"
#include "ui/widgets/SkinPictures.h"

#include "engine/core/NotifyCode.h"
#include "proxy/ProxyTavrik.h"
#include "proxy/system/PrxFile.h"
#include "proxy/system/PrxFileBrowser.h"
#include "proxy/system/SystemObservedSets.h"
#include "ui/graphics/Screen.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/Edit.h"
#include "ui/widgets/Grid.h"
#include "ui/widgets/ViewButton.h"
#include "ui/widgets/WidgetText.h"
#include "util/Date.h"

#include <strings.h>

namespace
{
const char* const kSaveAs = "Save as";
// The browser's own codes: the selection moved, the listing was read again,
// the shown file name changed.
const int kCodeSelection = 38;
const int kCodeListing = 104;
const int kCodeFilename = 10;

// Checks equal length first, then compares exactly that many bytes ignoring case: "Show.XML"
// matches "show.xml", but "show.xm" does not.
bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}
} // namespace

// Builds the widgets, then subscribes to the browser and its files before asking the browser to
// Refresh, so the resulting listing arrives through Update. Refresh and Relayout then size the
// grid and set Ok for the current state. Only a "Save as" title gets the name entry, and only then
// is the on-screen keyboard requested.
CDialogFile::CDialogFile(CArea* parent, CProxyTavrik* root, const std::string& title)
    : CArea(parent, 700, 300), m_files(CObservedSet<CPrxFile>::kMaxObserved)
{
    CArea::SetName("CDialogFile");
    m_browser = root ? root->GetFileBrowser() : nullptr;
    m_caption = new CCaptionBar(this, false);
    m_caption->SetCaption(title, true, true);
    AddChild(m_caption);
    m_ok = new CViewButton(this, 0);
    m_ok->SetClickCallback(this, &CDialogFile::OnButtonClick);
    m_ok->SetText(title, true, false);
    AddChild(m_ok);
    m_cancel = new CViewButton(this, 0);
    m_cancel->SetClickCallback(this, &CDialogFile::OnButtonClick);
    m_cancel->SetText("Cancel", true, false);
    AddChild(m_cancel);
    m_grid = new CGrid(this, false);
    m_grid->SetColumnCount(2);
    m_grid->SetColumnTitleCallback(this, &CDialogFile::GetColumnTitle);
    m_grid->SetCellCallback(this, &CDialogFile::GetCell);
    m_grid->SetCellPressCallback(this, &CDialogFile::OnCellPress);
    m_grid->SetCellDoubleClickCallback(this, &CDialogFile::OnCellDoubleClick);
    m_grid->SetEqualColumns(false);
    m_grid->SetColumnCount(3);
    AddChild(m_grid);
    if (title == kSaveAs)
    {
        m_name = new CEdit(this);
        m_name->SetLabelWidth(120);
        m_name->SetLabel("Selected file", true);
        AddChild(m_name);
    }
    if (m_browser)
    {
        Observe(m_browser);
    }
    ObserveFiles(this, &m_files, m_browser);
    m_typed = false;
    if (m_browser)
    {
        m_browser->Refresh();
    }
    Refresh();
    Relayout();
    // The selection is an int, and a negative value means nothing is selected; only a non-negative
    // value is cast to a row to scroll to.
    if (m_browser && m_browser->GetSelection() >= 0)
    {
        m_grid->ScrollTo(static_cast<uint32_t>(m_browser->GetSelection()));
    }
    if (m_name)
    {
        PushUserEvent(ueShowKeyboard);
    }
}

// Asks to hide the keyboard even when none was shown, and drops every file subscription held in
// m_files.
CDialogFile::~CDialogFile()
{
    PushUserEvent(ueHideKeyboard);
    m_files.Clear(this);
}

void CDialogFile::SetFilename(const boost::filesystem::path& path)
{
    if (m_browser)
    {
        m_browser->SetFilename(path);
    }
}

// A typed name is joined onto the browser's folder, so "a.xml" typed in /shows gives /shows/a.xml;
// without a browser it is the bare name. Otherwise the result is the browser's selected path, or
// an empty path.
boost::filesystem::path CDialogFile::GetSelectedPath() const
{
    if (m_typed)
    {
        return m_browser ? m_browser->GetPath() / m_nameText : boost::filesystem::path(m_nameText);
    }
    return m_browser ? m_browser->GetSelectedPath() : boost::filesystem::path();
}

// Only a dialog with both a name entry and a browser can report true. The scan runs over every
// listed entry, folders included.
bool CDialogFile::FileExists() const
{
    if (!m_name || !m_browser)
    {
        return false;
    }
    for (uint32_t i = 0; i < m_browser->GetCountFile(); ++i)
    {
        const CPrxFile* file = m_browser->GetFile(i);
        if (file && SameIgnoringCase(file->GetName(), m_nameText))
        {
            return true;
        }
    }
    return false;
}

// Example: "show.xml" passes, while "../x.xml", "a/b" and any 256-byte name fail.
bool CDialogFile::IsAcceptableName(const std::string& name)
{
    // Only what names another folder is refused: dots inside a name
    // ("a..b.xml") are an ordinary show name.
    return name.size() <= kMaxNameBytes && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name != "." && name != "..";
}

// m_nameText is the copy every check reads; it is updated even when there is no entry widget to
// mirror it into.
void CDialogFile::SetEntryText(const std::string& name)
{
    m_nameText = name;
    if (m_name)
    {
        m_name->SetText(m_nameText, false);
    }
}

// Recomputes the row count and whether Ok is enabled. A selection enables Ok only when it is a
// show file, so a selected folder or other file keeps Ok disabled until a name is typed.
void CDialogFile::Refresh()
{
    m_grid->SetRowCount(m_browser ? m_browser->GetCountFile() : 0);
    bool enabled = false;
    if (m_typed)
    {
        // A typed name stays in the listed folder: anything that could reach
        // another one is refused.
        enabled = IsAcceptableName(m_nameText);
    }
    else if (m_browser && m_browser->GetSelection() >= 0)
    {
        const CPrxFile* file = m_browser->GetFile(static_cast<uint32_t>(m_browser->GetSelection()));
        enabled = file && file->IsShowFile();
    }
    m_ok->SetEnabled(enabled);
}

// Column 0 is titled with the browser's current folder, which is where a typed name would be
// joined.
void CDialogFile::GetColumnTitle(void* context, CGrid*, uint32_t column, std::string& title)
{
    CDialogFile* self = static_cast<CDialogFile*>(context);
    switch (column)
    {
    case 0:
        title = self->m_browser ? self->m_browser->GetPath().string() : std::string();
        break;
    case 1:
        title = WidgetText("date", true, true);
        break;
    case 2:
        title = WidgetText("size", true, true);
        break;
    default:
        break;
    }
}

// Folders show as "<name>" with "<DIR>" as their size, and a file without a date gets an empty
// date cell. Files that are neither folders nor show files are dimmed to half brightness. The
// selected row is highlighted and uses the background colour for its text.
void CDialogFile::GetCell(void* context, CGrid*, uint32_t column, uint32_t row, std::string& text,
                          CRgba& colour, bool& highlight, std::vector<CKelmarImage>&)
{
    CDialogFile* self = static_cast<CDialogFile*>(context);
    const CPrxFile* file = self->m_browser ? self->m_browser->GetFile(row) : nullptr;
    if (!file)
    {
        return;
    }
    switch (column)
    {
    case 0:
        text = file->IsDirectory() ? "<" + file->GetName() + ">" : file->GetName();
        break;
    case 1:
        text = file->GetDate() == CPrxFile::kNoDate ? std::string() : CDate(file->GetDate()).GetText();
        break;
    case 2:
        text = file->IsDirectory() ? "<DIR>" : file->GetSizeText();
        break;
    default:
        break;
    }
    colour = self->GetForegroundColour();
    if (!file->IsDirectory() && !file->IsShowFile())
    {
        colour.Scale(0.5f);
    }
    // file is only non-null when m_browser is set, so this use of m_browser is covered by the
    // check above.
    if (static_cast<int>(row) == self->m_browser->GetSelection())
    {
        highlight = true;
        colour = self->GetBackgroundColour();
    }
}

// A press on a file copies its name into the entry and leaves typed mode, so Ok follows the
// selection again. The row is then passed to the browser for files and folders alike.
void CDialogFile::OnCellPress(void* context, CGrid*, uint32_t, int32_t row, int)
{
    CDialogFile* self = static_cast<CDialogFile*>(context);
    if (!self->m_browser || row < 0)
    {
        return;
    }
    const CPrxFile* file = self->m_browser->GetFile(static_cast<uint32_t>(row));
    if (file && !file->IsDirectory())
    {
        if (self->m_name)
        {
            self->SetEntryText(file->GetName());
        }
        self->m_typed = false;
        self->Refresh();
    }
    self->m_browser->Click(row);
}

// A double click on a show file accepts it at once with result 1, without going through OnOk's
// extension check. Anything else, such as a folder, goes to the browser's double-click handling.
void CDialogFile::OnCellDoubleClick(void* context, CGrid*, uint32_t, int32_t row)
{
    CDialogFile* self = static_cast<CDialogFile*>(context);
    if (!self->m_browser || row < 0)
    {
        return;
    }
    const CPrxFile* file = self->m_browser->GetFile(static_cast<uint32_t>(row));
    if (file && !file->IsDirectory() && file->IsShowFile())
    {
        if (self->m_name)
        {
            self->SetEntryText(file->GetName());
        }
        self->m_typed = false;
        self->SetResult(1);
        return;
    }
    self->m_browser->DblClick(row);
}

// Cancel closes with 2. Ok goes through OnOk, which may rewrite the name instead of closing.
void CDialogFile::OnButtonClick(void* context, CAreaButton* button)
{
    CDialogFile* self = static_cast<CDialogFile*>(context);
    if (button == self->m_cancel)
    {
        self->SetResult(2);
    }
    else if (button == self->m_ok)
    {
        self->OnOk();
    }
}

// Closes with 1 only when the chosen path's extension is "xml" in any case. Otherwise the entry
// becomes the name's stem plus ".xml", so "show.txt" becomes "show.xml" and "show" becomes
// "show.xml". The dialog then switches to typed mode and waits for a second Ok. An unacceptable
// typed name returns with nothing changed.
void CDialogFile::OnOk()
{
    if (m_typed && !IsAcceptableName(m_nameText))
    {
        return;
    }
    const std::string path = GetSelectedPath().string();
    // rfind takes the last dot of the whole path, so "a.b.xml" yields "xml".
    const size_t dot = path.rfind('.');
    std::string extension;
    if (dot == std::string::npos)
    {
        extension = path;
    }
    else if (dot != 0)
    {
        extension = path.substr(dot + 1);
    }
    if (SameIgnoringCase(extension, "xml"))
    {
        SetResult(1);
        return;
    }
    // Not a show file's name: correct it and let the operator confirm.
    const size_t nameDot = m_nameText.rfind('.');
    const std::string stem = nameDot == std::string::npos ? m_nameText : m_nameText.substr(0, nameDot);
    SetEntryText(stem + ".xml");
    m_typed = true;
    Refresh();
}

// On a browser release, every subscription and the pointer are dropped and Refresh shows an empty
// listing. The named codes only repaint and recheck Ok, and any other code first rebuilds the file
// subscriptions from the browser. A file's notification either removes that file from the set or
// refreshes and repaints just its row.
void CDialogFile::Update(CSubject* subject, int code)
{
    if (!subject)
    {
        return;
    }
    if (m_browser && subject == m_browser)
    {
        if (code == NOTIFY_RELEASE)
        {
            m_files.Clear(this);
            Unobserve(m_browser);
            m_browser = nullptr;
            Refresh();
        }
        else if (code == kCodeSelection || code == kCodeListing)
        {
            m_grid->Invalidate();
            Refresh();
        }
        else if (code == kCodeFilename)
        {
            Refresh();
        }
        else
        {
            ObserveFiles(this, &m_files, m_browser);
            Refresh();
            m_grid->Invalidate();
        }
        return;
    }
    for (size_t i = 0; i < m_files.GetCount(); ++i)
    {
        CPrxFile* file = m_files.Get(i);
        if (static_cast<CSubject*>(file) != subject)
        {
            continue;
        }
        if (code == NOTIFY_RELEASE)
        {
            m_files.Remove(file, this);
        }
        else
        {
            Refresh();
            // A negative index means the file has no row, so only Refresh runs for it.
            if (file->GetIndex() >= 0)
            {
                m_grid->InvalidateRow(static_cast<uint32_t>(file->GetIndex()));
            }
        }
        return;
    }
}

// With an entry, any key except Return and Escape edits the name text and puts the dialog in typed
// mode, even if the key changed nothing. Every key is then offered to PressOkCancel, and it is
// consumed if that takes it or the text was edited.
void CDialogFile::OnKeyDown(int key, bool& consumed)
{
    bool edited = false;
    if (m_name && key != DialogFrame::kKeyReturn && key != DialogFrame::kKeyEscape)
    {
        std::string text = m_nameText;
        EditTextWithKey(key, text, edited);
        SetEntryText(text);
        m_typed = true;
        Refresh();
    }
    if (DialogFrame::PressOkCancel(key, m_ok, m_cancel))
    {
        consumed = true;
    }
    else if (edited)
    {
        consumed = true;
    }
}

void CDialogFile::OnKeyUp(int key, bool& consumed)
{
    if (DialogFrame::ReleaseOkCancel(key, m_ok, m_cancel))
    {
        consumed = true;
    }
    else if (m_name)
    {
        std::string empty;
        EditTextWithKey(key, empty, consumed);
    }
}

// Returns until the grid exists, so a layout pass before the widgets are built does nothing.
void CDialogFile::Layout()
{
    if (!m_grid)
    {
        return;
    }
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    m_caption->SetHeight(height);
    CArea first(nullptr);
    CArea second(nullptr);
    CArea third(nullptr);
    // Three throwaway areas fill the first three of five slots in the 100-pixel right column,
    // leaving Ok and Cancel the last two.
    ArrangeEvenly({&first, &second, &third, m_ok, m_cancel},
                  SkinPictures::Box(std::max(0, width - 100), 0, 100, height), 4, false);
    // The grid fills the gap between the caption bar and the button column, with 4-pixel gaps. For
    // example, a caption ending at 40 and Ok at x 600 give a grid from 44 that is 552 wide.
    const int32_t gridX = m_caption->GetX() + m_caption->GetWidth() + 4;
    const int32_t gridWidth = std::max(0, m_ok->GetX() - gridX - 4);
    if (m_name)
    {
        const int32_t entryHeight = m_name->GetHeight();
        m_name->SetRect(SkinPictures::Box(gridX, height - entryHeight, gridWidth, entryHeight));
        m_grid->SetRect(SkinPictures::Box(gridX, 0, gridWidth, std::max(0, m_name->GetY() - 4)));
        m_grid->SetColumnWidth(1, 100);
    }
    else
    {
        m_grid->SetRect(SkinPictures::Box(gridX, 0, gridWidth, height));
        m_grid->SetColumnWidth(1, 90);
        m_grid->SetColumnWidth(2, 90);
    }
    // Column 0 gets whatever the fixed columns leave, reckoned as 200 pixels and never below zero.
    m_grid->SetColumnWidth(0, std::max(0, m_grid->GetWidth() - 200));
}
