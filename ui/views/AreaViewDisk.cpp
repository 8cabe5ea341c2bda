/*
 * Shows the current show file's path and runs Open, Save as and New through modal dialogs, handing
 * the chosen action to the proxy file manager. A button click opens a file dialog or a question.
 * OnModalClosed then reads the answer, and only a result of 1 acts. For Save as, the close only
 * records the target path and a flag. OnTick, on the next frame, either opens the overwrite
 * question or saves. The manager and options are observed only while the page is visible, so the
 * filename and texts refresh on their notifications.
 */
#include "ui/views/AreaViewDisk.h"

#include "ui/widgets/SkinPictures.h"

#include "engine/core/NotifyCode.h"
#include "proxy/ProxyTavrik.h"
#include "proxy/core/PrxOptions.h"
#include "proxy/system/PrxFileManager.h"
#include "ui/dialogs/DialogFile.h"
#include "ui/dialogs/DialogMessage.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/Edit.h"
#include "ui/widgets/ViewButton.h"

namespace
{
// Options notification code that, like NOTIFY_UNKNOWN, makes the page reload its texts.
const int kCodeLanguage = 120;
const CRgba kQuestionColour(255, 255, 0, 255);
} // namespace

CAreaViewDisk::CAreaViewDisk(CArea* parent, CProxyTavrik* root) : CArea(parent), m_root(root)
{
    SetName("CAreaViewDisk");
    // Either proxy may be null. Every later use checks it, so the page still builds and lays out
    // without a root.
    m_fileManager = root ? root->GetFileManager() : nullptr;
    m_options = root ? root->GetOptions() : nullptr;
    m_caption = new CCaptionBar(this, false);
    AddChild(m_caption);
    // The three buttons share one click callback, and OnButton tells them apart by pointer.
    for (CViewButton** button : {&m_open, &m_saveAs, &m_new})
    {
        *button = new CViewButton(this, 0);
        (*button)->SetClickCallback(this, &CAreaViewDisk::OnButtonClick);
        AddChild(*button);
    }
    m_filename = new CEdit(this);
    m_filename->SetLabelWidth(120);
    AddChild(m_filename);
}

CAreaViewDisk::~CAreaViewDisk() = default;

void CAreaViewDisk::SetTexts()
{
    m_caption->SetCaption("Disk menu", true, true);
    m_open->SetText("Open", true, false);
    m_saveAs->SetText("Save as", true, false);
    m_new->SetText("New", true, false);
    m_filename->SetLabel("Current filename", true);
}

void CAreaViewDisk::RefreshFilename()
{
    // With no file manager the box is emptied rather than left showing a stale path.
    m_filename->SetText(m_fileManager ? m_fileManager->GetPath() : std::string(), false);
}

void CAreaViewDisk::Layout()
{
    // Layout can run before the constructor has made the children; m_filename is made last, so its
    // presence means all are there.
    if (!m_filename)
    {
        return;
    }
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    m_caption->SetHeight(height);
    CArea first(nullptr);
    CArea second(nullptr);
    // Five even slots fill the rightmost 100 pixels. The two local, unparented areas only take the
    // first two slots, so New, Open and Save as sit in the lower three. For example, at height 400
    // each slot is roughly a fifth of it, minus the 4-pixel spacing.
    ArrangeEvenly({&first, &second, m_new, m_open, m_saveAs},
                  SkinPictures::Box(std::max(0, width - 100), 0, 100, height), 4, false);
    // The filename box starts 4 pixels right of the caption, runs to the right edge and takes the
    // Open button's height.
    const int32_t x = m_caption->GetX() + m_caption->GetWidth() + 4;
    m_filename->SetRect(
        SkinPictures::Box(x, m_filename->GetY(), std::max(0, width - x), m_open->GetHeight()));
}

CDialogFile* CAreaViewDisk::OpenFileDialog(const char* title)
{
    CDialogFile* dialog = new CDialogFile(this, m_root, title);
    dialog->SetWidth(GetWidth() - 20);
    // The dialog starts on the current show path, or an empty path when there is no file manager.
    dialog->SetFilename(boost::filesystem::path(m_fileManager ? m_fileManager->GetPath() : std::string()));
    ShowModal(dialog);
    return dialog;
}

void CAreaViewDisk::OnButtonClick(void* context, CAreaButton* button)
{
    static_cast<CAreaViewDisk*>(context)->OnButton(button);
}

void CAreaViewDisk::OnButton(CAreaButton* button)
{
    if (button == m_open)
    {
        m_openDialog = OpenFileDialog("Open");
    }
    else if (button == m_saveAs)
    {
        m_saveDialog = OpenFileDialog("Save as");
    }
    else if (button == m_new)
    {
        m_newQuestion = new CDialogMessage(this);
        m_newQuestion->SetWidth(GetWidth() - 20);
        m_newQuestion->ShowCancel(true);
        m_newQuestion->SetForegroundColour(kQuestionColour);
        m_newQuestion->SetTitle("New Show File", true);
        m_newQuestion->SetText("This action cannot be undone", true);
        m_newQuestion->SetText2("Are you sure?", true);
        ShowModal(m_newQuestion);
    }
}

// Each branch clears its pointer whatever the result, so a cancelled dialog leaves no stale handle
// for the getters.
void CAreaViewDisk::OnModalClosed(CArea* dialog, int result)
{
    if (dialog == m_openDialog)
    {
        if (result == 1 && m_fileManager)
        {
            m_fileManager->Load(m_openDialog->GetSelectedPath());
        }
        m_openDialog = nullptr;
    }
    else if (dialog == m_saveDialog)
    {
        // An existing file is not saved here. The flag defers the overwrite question to OnTick,
        // after this dialog has gone.
        if (result == 1)
        {
            m_saveTarget = m_saveDialog->GetSelectedPath();
            if (m_saveDialog->FileExists())
            {
                m_askOverwrite = true;
            }
            else
            {
                m_save = true;
            }
        }
        m_saveDialog = nullptr;
    }
    else if (dialog == m_newQuestion)
    {
        if (result == 1 && m_fileManager)
        {
            m_fileManager->New();
        }
        m_newQuestion = nullptr;
    }
    else if (dialog == m_overwriteQuestion)
    {
        if (result == 1)
        {
            m_save = true;
        }
        m_overwriteQuestion = nullptr;
    }
}

// Both flags are cleared at the end, so each request acts once. A confirmed overwrite sets m_save
// again in OnModalClosed, and the save happens on the following tick.
void CAreaViewDisk::OnTick(float)
{
    if (m_askOverwrite)
    {
        m_overwriteQuestion = new CDialogMessage(this);
        m_overwriteQuestion->SetForegroundColour(kQuestionColour);
        m_overwriteQuestion->ShowCancel(true);
        m_overwriteQuestion->SetTitle("OVERWRITE FILE", true);
        m_overwriteQuestion->SetText("Overwriting show file.", true);
        m_overwriteQuestion->SetText2("Are you sure?", true);
        ShowModal(m_overwriteQuestion);
    }
    if (m_save && m_fileManager)
    {
        m_fileManager->SaveAs(m_saveTarget);
    }
    m_askOverwrite = false;
    m_save = false;
}

// A manager release stops observing and drops the pointer, so later ticks and refreshes see no
// file manager. Any other manager notification reloads the path.
void CAreaViewDisk::Update(CSubject* subject, int code)
{
    if (m_fileManager && subject == m_fileManager)
    {
        if (code == NOTIFY_RELEASE)
        {
            Unobserve(m_fileManager);
            m_fileManager = nullptr;
            return;
        }
        RefreshFilename();
    }
    else if (m_options && subject == m_options)
    {
        // Only a general or language change rewrites the labels.
        if (code == NOTIFY_UNKNOWN || code == kCodeLanguage)
        {
            SetTexts();
        }
    }
}

void CAreaViewDisk::OnVisibilityChanged()
{
    if (IsVisible())
    {
        // A second "visible" notice would observe the subjects twice, so it is ignored until the
        // page has been hidden.
        if (m_shown)
        {
            return;
        }
        m_shown = true;
        if (m_fileManager)
        {
            Observe(m_fileManager);
        }
        if (m_options)
        {
            Observe(m_options);
        }
        RefreshFilename();
        SetTexts();
        return;
    }
    // A file dialog or question left open would wait, hidden, for the
    // operator's return ("Save as" keeping the keyboard over the next view):
    // it goes without an answer, and nothing is saved or loaded.
    m_openDialog = nullptr;
    m_saveDialog = nullptr;
    m_newQuestion = nullptr;
    m_overwriteQuestion = nullptr;
    // Removing the modal child closes it without calling OnModalClosed's actions, which is why the
    // pointers are nulled first.
    if (CArea* dialog = GetModalChild())
    {
        RemoveChild(dialog);
    }
    m_shown = false;
    if (m_fileManager)
    {
        Unobserve(m_fileManager);
    }
    if (m_options)
    {
        Unobserve(m_options);
    }
}
