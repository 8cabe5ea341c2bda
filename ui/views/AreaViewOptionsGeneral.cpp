/*
 * Builds the General settings page: four check boxes that write straight to the settings, and a
 * language grid and a screen-size grid that fill their cells through static callbacks. A third
 * control, a button, starts an update check. The check runs on a worker thread that writes its
 * outcome into a shared CheckState and then sets an atomic flag; OnTick polls the flag, joins the
 * thread and shows the outcome in a modal message. The page observes the settings from
 * construction on and redraws or refills itself according to the change code. The checker used is
 * one process-wide function, swapped under a mutex.
 */
#include "ui/views/AreaViewOptionsGeneral.h"

#include "ui/widgets/SkinPictures.h"

#include "engine/core/Clock.h"
#include "engine/core/NotifyCode.h"
#include "engine/library/Language.h"
#include "engine/library/LanguageManager.h"
#include "engine/library/UpdateCheck.h"
#include "proxy/ProxyTavrik.h"
#include "proxy/core/PrxOptions.h"
#include "ui/dialogs/DialogMessage.h"
#include "ui/graphics/GlyphManager.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/Checkbox.h"
#include "ui/widgets/Grid.h"
#include "ui/widgets/ViewButton.h"
#include "ui/widgets/WidgetText.h"
#include "util/Log.h"
#include "util/ScreenSizes.h"

#include <cstdio>
#include <mutex>

namespace
{
const int kCodeScreenSize = 73;
const int kCodeLanguage = 120;

// Guards Checker(), which SetUpdateChecker can replace while a page copies it to start a check.
std::mutex& CheckerMutex()
{
    static std::mutex mutex;
    return mutex;
}

// An empty function here means the default HTTP check is used.
CAreaViewOptionsGeneral::UpdateChecker& Checker()
{
    static CAreaViewOptionsGeneral::UpdateChecker checker;
    return checker;
}
} // namespace

const std::vector<uint32_t>& CAreaViewOptionsGeneral::GetScreenSizes()
{
    // Copied once from the offered-sizes table; a row of the size grid is an index into it.
    static const std::vector<uint32_t> sizes(kOfferedScreenSizes,
                                             kOfferedScreenSizes + kOfferedScreenSizeCount);
    return sizes;
}

void CAreaViewOptionsGeneral::SetUpdateChecker(const UpdateChecker& checker)
{
    std::lock_guard<std::mutex> lock(CheckerMutex());
    Checker() = checker;
}

CAreaViewOptionsGeneral::UpdateOutcome CAreaViewOptionsGeneral::RunDefaultCheck(const std::string& server)
{
    CUpdateCheck check(server);
    UpdateOutcome outcome;
    outcome.result = check.Check();
    outcome.latest = check.GetLatestVersion();
    outcome.downloadUrl = check.GetDownloadUrl();
    return outcome;
}

CAreaViewOptionsGeneral::CAreaViewOptionsGeneral(CArea* parent, CProxyTavrik* root) : CArea(parent, 300, 200)
{
    SetName("CAreaViewOptionsGeneral");
    m_options = root ? root->GetOptions() : nullptr;
    m_caption = new CCaptionBar(this, false);
    AddChild(m_caption);
    // All four boxes share one callback; OnClick tells them apart by pointer.
    for (CCheckbox** box : {&m_sounds, &m_keyboard, &m_updates, &m_colourMix})
    {
        *box = new CCheckbox(this);
        (*box)->SetCallback(this, &CAreaViewOptionsGeneral::OnBoxClick);
        AddChild(*box);
    }
    m_check = new CViewButton(this, 0);
    m_check->SetClickCallback(this, &CAreaViewOptionsGeneral::OnButtonClick);
    AddChild(m_check);
    // Both grids share their callbacks, which tell them apart by pointer: anything other than
    // m_languages is treated as the size grid.
    for (CGrid** grid : {&m_languages, &m_sizes})
    {
        *grid = new CGrid(this, false);
        (*grid)->SetColumnTitleCallback(this, &CAreaViewOptionsGeneral::GetColumnTitle);
        (*grid)->SetCellCallback(this, &CAreaViewOptionsGeneral::GetCell);
        (*grid)->SetCellPressCallback(this, &CAreaViewOptionsGeneral::OnCellPressed);
        AddChild(*grid);
    }
    if (m_options)
    {
        Observe(m_options);
    }
    // Refresh sets the grids' row counts; OnOptionsChanged, given the unknown code, then sets the
    // texts and refreshes again.
    Refresh();
    OnOptionsChanged(NOTIFY_UNKNOWN);
    if (g_languageManager)
    {
        // The grid is scrolled to the language now in use; a negative index leaves it where it is.
        const CLanguage* current = g_languageManager->FindLanguage(g_languageManager->GetLanguageName());
        const int index = g_languageManager->IndexOf(current);
        if (index >= 0)
        {
            m_languages->ScrollTo(static_cast<uint32_t>(index));
        }
    }
}

CAreaViewOptionsGeneral::~CAreaViewOptionsGeneral()
{
    // The check ends within its HTTP time-outs; its outcome is dropped.
    if (m_worker.joinable())
    {
        // Joining here blocks the destructor until a running check returns.
        m_worker.join();
    }
}

void CAreaViewOptionsGeneral::SetTexts()
{
    m_caption->SetCaption("General", true, true);
    m_sounds->SetText("Enable sounds", true);
    m_keyboard->SetText("Enable onscreen keyboard", true);
    m_updates->SetText("Check for program updates", true);
    m_colourMix->SetText("Colour mix HTP", true);
    m_check->SetText("Check now", true, false);
}

void CAreaViewOptionsGeneral::Refresh()
{
    // The boxes are set only when settings exist; the grids are sized either way.
    if (m_sounds && m_options)
    {
        m_sounds->SetChecked(m_options->GetEnableSounds());
        m_keyboard->SetChecked(m_options->GetEnableKeyboard());
        m_updates->SetChecked(m_options->GetCheckUpdates());
        m_colourMix->SetChecked(m_options->GetColourMixHtp());
    }
    if (g_languageManager)
    {
        m_languages->SetRowCount(g_languageManager->GetCountLanguage());
    }
    m_sizes->SetRowCount(static_cast<uint32_t>(GetScreenSizes().size()));
}

void CAreaViewOptionsGeneral::OnOptionsChanged(int code)
{
    // A screen-size change only needs the size grid redrawn for its highlight; a language change
    // only needs the texts redone; any other code redoes texts, the size highlight and all values.
    if (code == kCodeScreenSize)
    {
        m_sizes->Invalidate();
        return;
    }
    SetTexts();
    if (code == kCodeLanguage)
    {
        return;
    }
    m_sizes->Invalidate();
    Refresh();
}

void CAreaViewOptionsGeneral::Update(CSubject* subject, int code)
{
    if (m_options && subject == m_options)
    {
        if (code == NOTIFY_RELEASE)
        {
            // On release the pointer is dropped, so later clicks on the boxes do nothing.
            Unobserve(m_options);
            m_options = nullptr;
            return;
        }
        OnOptionsChanged(code);
    }
}

void CAreaViewOptionsGeneral::OnBoxClick(void* context, CCheckbox* box)
{
    static_cast<CAreaViewOptionsGeneral*>(context)->OnClick(box);
}

void CAreaViewOptionsGeneral::OnButtonClick(void* context, CAreaButton* button)
{
    static_cast<CAreaViewOptionsGeneral*>(context)->OnClick(button);
}

void CAreaViewOptionsGeneral::OnClick(CArea* widget)
{
    // The check button is handled before the settings test, so a check still runs without
    // settings, with an empty server address.
    if (widget == m_check)
    {
        StartUpdateCheck();
        return;
    }
    if (!m_options)
    {
        return;
    }
    if (widget == m_sounds)
    {
        m_options->SetEnableSounds(m_sounds->IsChecked());
    }
    else if (widget == m_keyboard)
    {
        m_options->SetEnableKeyboard(m_keyboard->IsChecked());
    }
    else if (widget == m_updates)
    {
        m_options->SetCheckUpdates(m_updates->IsChecked());
    }
    else if (widget == m_colourMix)
    {
        m_options->SetColourMixHtp(m_colourMix->IsChecked());
    }
}

void CAreaViewOptionsGeneral::StartUpdateCheck()
{
    // Until the thread is joined it counts as running, even after it has finished.
    if (m_worker.joinable())
    {
        // One check at a time; the running one reports.
        return;
    }
    UpdateChecker checker;
    {
        std::lock_guard<std::mutex> lock(CheckerMutex());
        // The checker is copied under the lock, so the worker runs its own copy whatever
        // SetUpdateChecker does later.
        checker = Checker();
    }
    if (!checker)
    {
        checker = &CAreaViewOptionsGeneral::RunDefaultCheck;
    }
    const std::string server = m_options ? m_options->GetUpdateServerUrl() : std::string();
    // A fresh state for each check; the lambda holds its own shared pointer, so the state outlives
    // the page's reset of m_checkState.
    m_checkState = std::make_shared<CheckState>();
    std::shared_ptr<CheckState> state = m_checkState;
    // The button stays disabled until FinishUpdateCheck re-enables it.
    m_check->SetEnabled(false);
    m_worker = std::thread(
        [state, checker, server]()
        {
            state->outcome = checker(server);
            // The outcome is written before the flag is stored, and OnTick reads the outcome only
            // after loading the flag as true, so it sees the finished outcome.
            state->done.store(true);
        });
}

void CAreaViewOptionsGeneral::OnTick(float)
{
    // Joining only once done is set means join returns at once and the tick does not block.
    if (m_worker.joinable() && m_checkState && m_checkState->done.load())
    {
        m_worker.join();
        FinishUpdateCheck();
    }
}

void CAreaViewOptionsGeneral::FinishUpdateCheck()
{
    // The outcome is copied out before the state is dropped.
    const UpdateOutcome outcome = m_checkState->outcome;
    m_checkState.reset();
    m_check->SetEnabled(true);
    m_message = new CDialogMessage(this);
    // The message is 20 smaller than the page each way; on a 600 by 400 page it is 580 by 380.
    m_message->SetWidth(GetWidth() - 20);
    m_message->SetHeight(GetHeight() - 20);
    m_message->SetTitle(WidgetText("Check for Updates", true, false), false);
    // Results outside 0 to 2 leave the message without text.
    switch (outcome.result)
    {
    case 0:
        m_message->SetText("Could not connect to server", true);
        break;
    case 1:
        m_message->SetText("No new version available", true);
        break;
    case 2:
    {
        char version[48];
        // Example: a latest version of 2.4.117 is appended to the text as " (2.4.117).".
        std::snprintf(version, sizeof(version), "%u.%u.%u", outcome.latest.GetMajor(),
                      outcome.latest.GetMinor(), outcome.latest.GetBuild());
        m_message->SetText(WidgetText("New version available", true, false) + " (" + version + ").", false);
        m_message->SetText2(WidgetText("Please download it from", true, false) + " " + outcome.downloadUrl,
                            false);
        m_message->SetLink(outcome.downloadUrl);
        break;
    }
    default:
        break;
    }
    if (m_options && g_clock)
    {
        // The date of the last check is stored whatever the outcome, a failed connection included.
        m_options->SetLastCheckUpdate(g_clock->GetDate());
    }
    ShowModal(m_message);
}

void CAreaViewOptionsGeneral::OnModalClosed(CArea* dialog, int)
{
    // Only the update message is tracked; other dialogs closing leave m_message alone.
    if (dialog == m_message)
    {
        m_message = nullptr;
    }
}

void CAreaViewOptionsGeneral::GetColumnTitle(void* context, CGrid* grid, uint32_t column, std::string& title)
{
    CAreaViewOptionsGeneral* self = static_cast<CAreaViewOptionsGeneral*>(context);
    // Only the first column has a title.
    if (column != 0)
    {
        return;
    }
    title = grid == self->m_languages ? WidgetText("language", true, true)
                                      : WidgetText("screen size", true, true);
}

void CAreaViewOptionsGeneral::GetCell(void* context, CGrid* grid, uint32_t column, uint32_t row,
                                      std::string& text, CRgba& colour, bool& highlight,
                                      std::vector<CKelmarImage>& icons)
{
    CAreaViewOptionsGeneral* self = static_cast<CAreaViewOptionsGeneral*>(context);
    // Cells are filled only for rows that exist; an unknown row leaves text, colour and highlight
    // as the grid passed them.
    if (grid == self->m_languages)
    {
        const CLanguage* language =
            g_languageManager ? g_languageManager->GetLanguage(static_cast<int>(row)) : nullptr;
        if (!language)
        {
            return;
        }
        // The language in use is highlighted; its icon is a glyph of size 32 looked up by the
        // language's file stem.
        highlight = g_languageManager->IsCurrent(language);
        if (column == 0)
        {
            text = language->GetLabel();
            icons.push_back(GetGlyphManager().GetGlyph("language", language->GetFileStem(), 32));
        }
    }
    else
    {
        const std::vector<uint32_t>& sizes = GetScreenSizes();
        if (row >= sizes.size())
        {
            return;
        }
        text = ScreenSizeName(sizes[row]);
        highlight = self->m_options && sizes[row] == self->m_options->GetScreenSize();
    }
    // Highlighted cells swap colours and draw in the background colour.
    colour = highlight ? self->GetBackgroundColour() : self->GetForegroundColour();
}

void CAreaViewOptionsGeneral::OnCellPressed(void* context, CGrid* grid, uint32_t, int32_t row, int)
{
    CAreaViewOptionsGeneral* self = static_cast<CAreaViewOptionsGeneral*>(context);
    // Negative rows are ignored.
    if (row < 0)
    {
        return;
    }
    if (grid == self->m_languages)
    {
        if (!g_languageManager)
        {
            return;
        }
        if (const CLanguage* language = g_languageManager->GetLanguage(row))
        {
            const std::string label = language->GetLabel();
            // The label switches the running language and is also stored in the settings.
            g_languageManager->SetLanguage(label);
            if (self->m_options)
            {
                self->m_options->SetLanguage(label);
            }
        }
        // The grid is redrawn so the highlight moves to the new language.
        self->m_languages->Invalidate();
        return;
    }
    const std::vector<uint32_t>& sizes = GetScreenSizes();
    if (static_cast<size_t>(row) < sizes.size() && self->m_options)
    {
        // Only the stored size is set here; the size grid's highlight is redrawn by
        // OnOptionsChanged when the settings report a change.
        self->m_options->SetScreenSize(sizes[static_cast<size_t>(row)]);
    }
}

void CAreaViewOptionsGeneral::Layout()
{
    // Until the constructor has made the size grid there is nothing to place.
    if (!m_sizes)
    {
        return;
    }
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    m_caption->SetRect(SkinPictures::Box(0, 0, width < 800 ? 40 : 50, height));
    const int32_t columnX = m_caption->GetX() + m_caption->GetWidth() + 4;
    CArea empty(nullptr);
    // The empty area takes a slot in the column, leaving a gap between the keyboard box and the
    // colour-mix box; only its slot matters.
    ArrangeEvenly({m_sounds, m_keyboard, &empty, m_colourMix, m_updates, m_check},
                  SkinPictures::Box(columnX, 0, 270, height), 4, false);
    const int32_t languageX = m_sounds->GetX() + m_sounds->GetWidth() + 4;
    m_languages->SetRect(
        SkinPictures::Box(languageX, m_caption->GetY(), std::max(0, (width - 4 - languageX) / 2), height));
    const int32_t sizeX = m_languages->GetX() + m_languages->GetWidth() + 4;
    m_sizes->SetRect(SkinPictures::Box(sizeX, m_caption->GetY(), std::max(0, width - sizeX), height));
}

void CAreaViewOptionsGeneral::OnVisibilityChanged()
{
    if (IsVisible())
    {
        return;
    }
    // A dialog left open would wait, hidden, for the operator's return,
    // and come back over the view as it was left: it goes without an
    // answer.
    m_message = nullptr;
    // m_message is cleared before the dialog is removed, so the page no longer refers to it.
    if (CArea* dialog = GetModalChild())
    {
        RemoveChild(dialog);
    }
}
