/*
 * Draws one playback as a framed tile showing its name, cue position, level bars, and a brief view
 * of whichever value last changed. Update maps playback notices to modes: a level change shows
 * that level as a percentage and a bar, and a state change shows a state icon. OnTick counts down
 * and then returns the tile to name mode. Refresh rebuilds texts and colours from the playback,
 * and Layout sizes the bars and the text area. BuildBars and BuildStateIcon render the images that
 * Draw places. A press selects the playback, the wheel nudges its secondary level, and a double
 * click also calls the owner's callback.
 */
#include "ui/main/BlockPlayback.h"

#include "engine/core/CueVocabulary.h"
#include "engine/core/NotifyCode.h"
#include "proxy/ProxyTavrik.h"
#include "proxy/cues/PrxCueList.h"
#include "proxy/cues/PrxCueListManager.h"
#include "proxy/playback/PrxPlayback.h"
#include "proxy/playback/PrxSelectionPlayback.h"
#include "ui/main/PlaybackSupport.h"
#include "ui/widgets/SkinPictures.h"
#include "ui/graphics/GlyphManager.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/WidgetText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace
{
const CRgba kGrey(128, 128, 128, 255);
const CRgba kEmptyFrame(64, 64, 64, 255);
const CRgba kUnresolved(255, 0, 0, 255);
const int32_t kBarWidth = 3;
// These state numbers index kGlyphs in BuildStateIcon, in this order.
const uint32_t kStatePlaying = 0;
const uint32_t kStatePaused = 1;
const uint32_t kStateReleasing = 2;
const uint32_t kStateStopped = 3;

// Turns a level from 0 to 1 into a whole percentage; for example, 0.5 gives " 50%".
std::string Percent(float level)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%3.0f%%", static_cast<double>(level) * 100.0);
    return text;
}

// Width measure for ShortenName. The context must be a CArea, and the text is measured in that
// area's font.
int MeasureInArea(void* context, const std::string& text)
{
    int width = 0;
    int height = 0;
    static_cast<const CArea*>(context)->GetTextSize(text, width, height);
    return width;
}
} // namespace

CBlockPlayback::CBlockPlayback(CArea* parent, CProxyTavrik* root) : CArea(parent)
{
    SetName("CBlockPlayback");
    if (root)
    {
        m_selection = root->GetSelectionPlayback();
        m_cueLists = root->GetCueListManager();
    }
    m_position = new CLabel(this, 1);
    m_value = new CLabel(this, 1);
    // Both labels forward release and double click to this tile, so clicking a label acts like
    // clicking the tile.
    for (CLabel* label : {m_position, m_value})
    {
        label->SetAlignment(2);
        label->SetMultiline(false);
        label->SetReleaseCallback(this, &CBlockPlayback::OnLabelRelease);
        label->SetDoubleClickCallback(this, &CBlockPlayback::OnLabelDoubleClick);
        AddChild(label, true);
    }
    SetFontSize(8);
    m_stateIcon.Resize(10, 10, true);
    if (m_selection)
    {
        Observe(m_selection);
    }
    // With no playback yet, Refresh shows the tile as Empty.
    Refresh();
}

CBlockPlayback::~CBlockPlayback() = default;

void CBlockPlayback::SetPlayback(CPrxPlayback* playback)
{
    // When Watch reports no change of playback, texts and layout are left as they are.
    if (!PlaybackSupport::Watch(this, m_playback, playback))
    {
        return;
    }
    Refresh();
    Relayout();
}

void CBlockPlayback::SetDoubleClickCallback(void* context, DoubleClickCallback function)
{
    m_context = context;
    m_function = function;
}

void CBlockPlayback::SetMode(int mode)
{
    // Asking for the current mode returns here, so repeated notices of the same kind do not
    // restart the countdown.
    if (mode == m_mode)
    {
        return;
    }
    m_mode = mode;
    // State mode uses a 20-pixel icon, and the other modes use 10 pixels.
    const uint32_t side = mode == kModeState ? 20 : 10;
    m_stateIcon.Resize(side, side, true);
    if (mode == kModeState)
    {
        BuildStateIcon();
    }
    Refresh();
    Invalidate();
    // Modes from kModeLevel to kModeAttack hold for kValueTicks ticks and state mode holds for
    // kStateTicks. Name mode starts no countdown, so it stays.
    if (mode >= kModeLevel && mode <= kModeAttack)
    {
        m_ticksLeft = kValueTicks;
        SetWantsTicks(true);
    }
    else if (mode == kModeState)
    {
        m_ticksLeft = kStateTicks;
        SetWantsTicks(true);
    }
}

// Needs m_playback to be set. A chase cue list shows its tempo division name; anything else shows
// the secondary level as a percentage.
std::string CBlockPlayback::SpeedText() const
{
    if (m_playback->GetFunction() == CPrxPlayback::kFunctionCueList && m_cueLists)
    {
        if (const CPrxCueList* list = m_cueLists->FindCueList(m_playback->GetLabel()))
        {
            if (list->GetChase())
            {
                return GetTempoDivisionName(list->GetTempoDivider());
            }
        }
    }
    return Percent(m_playback->GetLevelSec());
}

void CBlockPlayback::Refresh()
{
    std::string name;
    bool resolved = true;
    if (m_playback)
    {
        CArea::SetForegroundColour(m_playback->GetColour());
        name = m_playback->GetLabel();
        resolved = m_playback->HasTarget();
        const uint32_t function = m_playback->GetFunction();
        if (function == CPrxPlayback::kFunctionCueList || function == CPrxPlayback::kFunctionStackList)
        {
            char text[64];
            const uint32_t state = m_playback->GetState();
            if (state == kStatePlaying || state == kStatePaused)
            {
                // The position is 1-based: index 0 of 12 cues shows "1 / 12".
                std::snprintf(text, sizeof(text), "%u / %u", m_playback->GetCurrentIndex() + 1,
                              m_playback->GetCount());
            }
            else if (state == kStateReleasing)
            {
                std::snprintf(text, sizeof(text), "REL");
            }
            else
            {
                // Stopped, and any state the engine may add later.
                std::snprintf(text, sizeof(text), "- / %u", m_playback->GetCount());
            }
            m_position->SetText(text, false, false);
        }
        else
        {
            // A group has no place to show: never a stale text of the
            // target it had before.
            m_position->SetText("", false, false);
        }
        // The value text changes only in value modes; in other modes ApplyLabelVisibility hides
        // the label and it keeps its old text.
        if (m_mode == kModeLevel)
        {
            m_value->SetText(Percent(m_playback->GetLevelPri()), false, false);
        }
        else if (m_mode == kModeSpeed)
        {
            m_value->SetText(SpeedText(), false, false);
        }
        else if (m_mode == kModeAttack)
        {
            m_value->SetText(Percent(m_playback->GetLevelTer()), false, false);
        }
        // A playback with no function reads as Empty and is never coloured as unresolved.
        if (function == CPrxPlayback::kFunctionNone)
        {
            name = WidgetText("Empty", true, false);
            resolved = true;
        }
    }
    else
    {
        CArea::SetForegroundColour(kEmptyFrame);
        name = WidgetText("Empty", true, false);
        m_position->SetText("", false, false);
    }
    // An empty name is shown as "-".
    if (name.empty())
    {
        name = "-";
    }
    // The tile repaints only when the shown name changes.
    if (name != m_name)
    {
        m_name = name;
        Invalidate();
    }
    for (CLabel* label : {m_position, m_value})
    {
        label->SetForegroundColour(kGrey);
        label->SetTextColour(kGrey);
    }
    // A playback with no target draws its name in red.
    SetTextColour(resolved ? kGrey : kUnresolved);
    ApplyLabelVisibility();
}

void CBlockPlayback::ApplyLabelVisibility()
{
    // The position label shows only in name mode and the value label only in value modes, and both
    // show only while the tile itself is visible.
    m_position->SetVisible(m_visible && m_mode == kModeName);
    m_value->SetVisible(m_visible && m_mode >= kModeLevel && m_mode <= kModeAttack);
}

void CBlockPlayback::SetTextColour(const CRgba& colour)
{
    if (colour == m_textColour)
    {
        return;
    }
    m_textColour = colour;
    Invalidate();
}

void CBlockPlayback::SetVisible(bool visible)
{
    CArea::SetVisible(visible);
    // The labels are children, so they must follow the tile's visibility as well as its mode.
    ApplyLabelVisibility();
}

CRect CBlockPlayback::GetContentRect() const
{
    return SkinPictures::Box(2, 2, std::max(0, GetWidth() - 4), std::max(0, GetHeight() - 4));
}

void CBlockPlayback::Layout()
{
    CRect r = GetContentRect();
    const uint32_t side = m_mode == kModeState ? 20 : 10;
    m_stateIcon.Resize(side, side, true);
    // A bound playback with a function gets a level bar on the left. Cue lists add speed and
    // attack bars on the right, and stack lists add only a speed bar.
    if (m_playback && m_playback->GetFunction() != CPrxPlayback::kFunctionNone)
    {
        const uint32_t height = static_cast<uint32_t>(std::max(0, GetHeight() - 4));
        m_levelBar.Resize(kBarWidth, height, true);
        int32_t taken = 4;
        const uint32_t function = m_playback->GetFunction();
        if (function == CPrxPlayback::kFunctionStackList || function == CPrxPlayback::kFunctionCueList)
        {
            m_speedBar.Resize(kBarWidth, height, true);
            m_attackBar.Resize(kBarWidth, height, true);
            taken += function == CPrxPlayback::kFunctionStackList ? 4 : 8;
        }
        // The text area moves 4 pixels right and narrows by the width taken. For example, a
        // 60-pixel content width for a cue list takes 4 + 8, leaving 48.
        r = SkinPictures::Box(r.GetX() + 4, r.GetY(), std::max(0, r.GetWidth() - taken), r.GetHeight());
    }
    m_textRect = r;
    // The position text sits in the lower half.
    const int32_t half = r.GetHeight() / 2;
    m_position->SetRect(SkinPictures::Box(r.GetX(), r.GetY() + r.GetHeight() - half, r.GetWidth(), half));
    m_value->SetRect(r);
    // Bars and the icon are rebuilt after the resizes above, because resizing alone leaves them to
    // be drawn again.
    BuildBars();
    BuildStateIcon();
}

void CBlockPlayback::BuildBar(CKelmarImage& bar, float fraction)
{
    bar.Fill(CRgba(0, 0, 0, 0));
    // A zero, negative or NaN fraction leaves the bar empty, because the negated test also catches
    // NaN.
    if (!(fraction > 0.0f))
    {
        return;
    }
    // The bar fills from the bottom and the fraction is clamped at 1. For example, a height of 40
    // with a fraction of 0.33 fills 13 rows.
    const int32_t height =
        static_cast<int32_t>(static_cast<float>(bar.GetHeight()) * std::min(fraction, 1.0f));
    if (height <= 0)
    {
        return;
    }
    bar.FillRect(kGrey, SkinPictures::Box(0, bar.GetHeight() - height, bar.GetWidth(), height));
}

void CBlockPlayback::BuildBars()
{
    if (!m_playback)
    {
        return;
    }
    // While GetButtonPri is set, the level bar shows full whatever the level.
    BuildBar(m_levelBar, m_playback->GetButtonPri() ? 1.0f : m_playback->GetLevelPri());
    BuildBar(m_speedBar, m_playback->GetLevelSec());
    BuildBar(m_attackBar, m_playback->GetLevelTer());
}

void CBlockPlayback::BuildStateIcon()
{
    m_stateIcon.Fill(CRgba(0, 0, 0, 0));
    if (!m_playback)
    {
        return;
    }
    static const char* const kGlyphs[] = {"right", "pause", "down", "stop"};
    const uint32_t state = m_playback->GetState();
    // A state beyond stopped, or a missing glyph, leaves the icon transparent.
    if (state > kStateStopped)
    {
        return;
    }
    const CKelmarImage glyph = GetGlyphManager().GetGlyph("display", kGlyphs[state], 32);
    if (glyph.IsEmpty())
    {
        return;
    }
    m_stateIcon.ScaleFrom(glyph, true);
    // The glyph is tinted grey to match the bars.
    m_stateIcon.Fill(kGrey, true);
}

std::string CBlockPlayback::ShortenName(const std::string& name, int32_t room,
                                        int (*measure)(void* context, const std::string& text), void* context)
{
    std::string shown = name;
    // Each pass keeps the first n/2-2 characters and the characters from n/2+3 on, joined by
    // "...", so the name loses 2 characters. For example, 12 characters become 4 + 3 + 3 = 10.
    // Names of 6 characters or fewer are never cut.
    while (shown.size() > 6 && measure(context, shown) > room)
    {
        const size_t n = shown.size();
        shown = shown.substr(0, n / 2 - 2) + "..." + shown.substr(n / 2 + 3);
    }
    return shown;
}

std::string CBlockPlayback::GetShownName() const
{
    // The name is measured in this tile's font against the width Layout gave the text area.
    return ShortenName(m_name, m_textRect.GetWidth(), &MeasureInArea,
                       const_cast<void*>(static_cast<const void*>(static_cast<const CArea*>(this))));
}

void CBlockPlayback::Draw()
{
    // A disabled tile draws nothing at all.
    if (!m_enabled)
    {
        return;
    }
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    CRect rect = GetLocalRect();
    // A 1-pixel frame in the playback's colour surrounds the background.
    FillRect(rect, m_foregroundColour);
    rect.Shrink(1);
    FillRect(rect, m_backgroundColour);
    if (!m_playback)
    {
        return;
    }
    const uint32_t function = m_playback->GetFunction();
    if (function != CPrxPlayback::kFunctionNone)
    {
        DrawImage(CPoint(2, 2), m_levelBar);
    }
    if (function == CPrxPlayback::kFunctionCueList)
    {
        // The attack bar sits left of the speed bar with a 1-pixel gap. For a 60-pixel-wide tile,
        // the speed bar is drawn at x 55 and the attack bar at x 51.
        DrawImage(CPoint(width - m_speedBar.GetWidth() - 2, 2), m_speedBar);
        DrawImage(CPoint(width - 2 * m_attackBar.GetWidth() - 3, 2), m_attackBar);
    }
    else if (function == CPrxPlayback::kFunctionStackList)
    {
        DrawImage(CPoint(width - m_speedBar.GetWidth() - 2, 2), m_speedBar);
    }
    // The state icon is drawn centred, and only for cue and stack lists.
    if (m_mode == kModeState &&
        (function == CPrxPlayback::kFunctionCueList || function == CPrxPlayback::kFunctionStackList))
    {
        DrawImage(CPoint(width / 2 - m_stateIcon.GetWidth() / 2, height / 2 - m_stateIcon.GetHeight() / 2),
                  m_stateIcon);
    }
    if (m_mode == kModeName)
    {
        // Value modes draw no name here, because the value label shows the text instead.
        DrawText(GetShownName(), CPoint(m_textRect.Centre().x, m_textRect.GetY() + 2), 2, 3, true);
    }
}

void CBlockPlayback::OnMouseDown(const CPoint& point, int button, bool& consumed)
{
    // The press is always marked consumed, but it selects only when the tile is enabled and a
    // selection exists.
    consumed = true;
    if (m_enabled && m_selection)
    {
        m_selection->Select(m_playback, false);
    }
}

void CBlockPlayback::OnMouseUp(const CPoint& point, bool& consumed)
{
    // A release, on the tile or forwarded from a label, redoes the texts and layout.
    Refresh();
    Relayout();
    Invalidate();
    consumed = true;
}

void CBlockPlayback::OnMouseWheel(const CPoint& point, int step, bool& consumed)
{
    if (!m_enabled || !m_playback)
    {
        return;
    }
    consumed = true;
    // Each wheel step moves the secondary level by 0.025, clamped to the range 0 to 1. For
    // example, 0.99 plus one step gives 1.015, which is stored as 1.0.
    const float speed = m_playback->GetLevelSec() + 0.025f * static_cast<float>(step);
    // A mirror that holds no number yet sends none.
    if (std::isfinite(speed))
    {
        m_playback->SetLevelSec(std::min(1.0f, std::max(0.0f, speed)));
    }
}

void CBlockPlayback::OnDoubleClick(const CPoint& point, int button)
{
    if (!m_enabled)
    {
        return;
    }
    if (m_selection)
    {
        m_selection->Select(m_playback, false);
    }
    if (m_function)
    {
        // The owner's callback receives the context it registered and this tile.
        m_function(m_context, this);
    }
}

void CBlockPlayback::OnTick(float seconds)
{
    // Counted in ticks: the harness steps them and the screen's tick is
    // fixed, so no clock is read.
    if (m_ticksLeft <= 0)
    {
        SetWantsTicks(false);
        return;
    }
    // When the count reaches zero the tile returns to name mode, and the next tick then turns
    // ticks off.
    if (--m_ticksLeft <= 0)
    {
        SetMode(kModeName);
    }
}

void CBlockPlayback::Update(CSubject* subject, int code)
{
    if (subject == m_selection)
    {
        // Once the selection is released its pointer is cleared, so it is never touched again.
        if (code == NOTIFY_RELEASE)
        {
            m_selection = nullptr;
            return;
        }
        Refresh();
        return;
    }
    // Notices from anything other than the selection or the bound playback are ignored.
    if (subject != m_playback)
    {
        return;
    }
    switch (code)
    {
    case NOTIFY_RELEASE:
        m_playback = nullptr;
        Refresh();
        Invalidate();
        break;
    case NOTIFY_LIST:
    // Code 92 is handled like a list notice.
    case 92:
    case CPrxPlayback::kCodeHasTarget:
        Refresh();
        break;
    // The secondary button changes nothing shown.
    case NOTIFY_BUTTON_SEC:
        break;
    case NOTIFY_STATE:
        SetMode(kModeState);
        // The icon is built here as well, because SetMode returns early when the tile is already
        // in state mode.
        BuildStateIcon();
        Invalidate();
        break;
    case NOTIFY_FUNCTION:
        // The name and the position text change with the kind of target
        // too, not only the bars.
        Refresh();
        Relayout();
        break;
    case NOTIFY_LEVEL_PRI:
        SetMode(kModeLevel);
        // The bar is built here because SetMode returns early when the tile is already in this
        // mode. The same holds for the two level cases below.
        BuildBar(m_levelBar, m_playback->GetButtonPri() ? 1.0f : m_playback->GetLevelPri());
        Refresh();
        Invalidate();
        break;
    case NOTIFY_LEVEL_SEC:
        SetMode(kModeSpeed);
        BuildBar(m_speedBar, m_playback->GetLevelSec());
        Refresh();
        Invalidate();
        break;
    case NOTIFY_LEVEL_TER:
        SetMode(kModeAttack);
        BuildBar(m_attackBar, m_playback->GetLevelTer());
        Refresh();
        Invalidate();
        break;
    case NOTIFY_UNKNOWN:
        // A full refresh of the mirror (a show loaded, the program started)
        // is no change the operator made: the tile shows its name at once
        // rather than a value of every field that arrived.
        m_ticksLeft = 0;
        SetMode(kModeName);
        Refresh();
        BuildBars();
        BuildStateIcon();
        Invalidate();
        break;
    default:
        Refresh();
        BuildBars();
        BuildStateIcon();
        Invalidate();
        break;
    }
}

void CBlockPlayback::OnLabelRelease(void* context, CLabel* label)
{
    bool consumed = false;
    // Context is the tile given in the constructor; the label's own position is not passed on.
    static_cast<CBlockPlayback*>(context)->OnMouseUp(CPoint(), consumed);
}

void CBlockPlayback::OnLabelDoubleClick(void* context, CLabel* label)
{
    static_cast<CBlockPlayback*>(context)->OnDoubleClick(CPoint(), 0);
}
