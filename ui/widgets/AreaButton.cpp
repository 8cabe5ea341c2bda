/*
 * Implements a push button whose skin style picks, from one table, the up and down faces, the
 * press and release sounds and the caption's font size. A mouse-down arms the button, presses it
 * and asks for ticks. Each tick adds to the held time, fires the hold callback once after
 * kHoldSeconds and, with auto-repeat, repeats the click at shorter and shorter intervals. The
 * matching mouse-up disarms the button, restores its look, plays the release sound and, if
 * enabled, calls release and then click, unless a hold fired. Press, Release and a release over
 * the caption label all go through these same mouse handlers.
 */
#include "ui/widgets/AreaButton.h"

#include "ui/graphics/AudioManager.h"
#include "ui/graphics/SkinManager.h"
#include "ui/widgets/Label.h"

namespace
{
// The size asked of the skin manager for every face.
constexpr int32_t kSkinSize = 32;
// Applied only to skin style 3: a 40-pixel-wide face becomes 44.5, truncated to 44.
constexpr float kEnlarge = 1.1125f;

// The release sound comes before the press sound here, the reverse of the face order.
struct SkinRow
{
    const char* down;
    const char* up;
    const char* releaseSound;
    const char* pressSound;
    int32_t fontSize;
};

// Indexed by skin style; SetSkin leaves every style outside 0 to 13, kNoSkin included, without
// table values.
const SkinRow kSkinTable[14] = {
    {"button_down", "button_up", "real_up", "real_down", 10},
    {"button_down", "button_up", "hw_up", "hw_down", 10},
    {"button_down_xga", "button_up_xga", "hw_up", "hw_down", 9},
    {"button_down_xga", "button_up_xga", "hw_up", "hw_down", 10},
    {"button_down_wsvga", "button_up_wsvga", "hw_up", "hw_down", 8},
    {"button_large_down", "button_large_up", "hw_up", "hw_down", 10},
    {"button_large_off_down_xga", "button_large_off_down_xga", "hw_up", "hw_down", 9},
    {"copy_off_down", "copy_off_down", "hw_up", "hw_down", 9},
    {"copy_off_down", "copy_off_down", "hw_up", "hw_down", 9},
    {"copy_off_down", "copy_off_down", "hw_up", "hw_down", 9},
    {"copy_off_down", "copy_off_down", "hw_up", "hw_down", 9},
    {"copy_off_down", "copy_off_down", "hw_up", "hw_down", 9},
    {"copy_off_down", "copy_off_down", "hw_up", "hw_down", 9},
    {"copy_off_down", "copy_off_down", "hw_up", "hw_down", 9},
};

// Nothing plays without an audio manager or with an empty name.
void Play(const std::string& name)
{
    if (g_audioManager && !name.empty())
    {
        g_audioManager->Play(name);
    }
}

// The picture enlarged by the XGA+ factor, each side truncated.
void Enlarge(CKelmarImage& target, const CKelmarImage& source)
{
    target.Resize(static_cast<uint32_t>(source.GetWidth() * kEnlarge),
                  static_cast<uint32_t>(source.GetHeight() * kEnlarge), true);
    target.ScaleFrom(source, true);
}
} // namespace

// The label must exist before SetSkin, which sets its font size. m_skinStyle starts at kNoSkin, so
// constructing with kNoSkin returns from SetSkin early and sets no size.
CAreaButton::CAreaButton(CArea* parent, int32_t labelStyle, int32_t skinStyle, int32_t mode)
    : CArea(parent), m_mode(mode), m_labelStyle(labelStyle)
{
    SetName("CAreaButton");
    m_label = new CLabel(this, labelStyle);
    m_label->SetReleaseCallback(this, &CAreaButton::OnLabelRelease);
    m_label->SetMultiline(false);
    m_label->SetAlignment(2);
    AddChild(m_label);
    SetSkin(skinStyle);
}

void CAreaButton::SetIcon(const CKelmarImage& icon)
{
    if (icon != m_icon)
    {
        m_icon = icon;
        Invalidate();
    }
}

// The point is ignored by OnMouseUp, and the release does nothing unless a press armed the button.
void CAreaButton::OnLabelRelease(void* context, CLabel*)
{
    bool consumed = false;
    static_cast<CAreaButton*>(context)->OnMouseUp(CPoint(0, 0), consumed);
}

// Repeating the current style does nothing, not even a resize. Any other style outside the table
// is stored, keeps the old faces, sounds and font size, and still takes the size of the current up
// face.
void CAreaButton::SetSkin(int32_t style)
{
    if (style == m_skinStyle)
    {
        return;
    }
    m_skinStyle = style;
    if (style >= 0 && style <= 13)
    {
        const SkinRow& row = kSkinTable[style];
        if (style == 3)
        {
            // The XGA faces enlarged for XGA+; a face no skin holds leaves
            // the previous load in the loading image.
            CKelmarImage loaded;
            GetSkinManager().GetImage(loaded, row.down, kSkinSize);
            Enlarge(m_downImage, loaded);
            GetSkinManager().GetImage(loaded, row.up, kSkinSize);
            Enlarge(m_upImage, loaded);
        }
        else
        {
            GetSkinManager().GetImage(m_downImage, row.down, kSkinSize);
            GetSkinManager().GetImage(m_upImage, row.up, kSkinSize);
        }
        // Sounds are taken only from the table, so an out-of-range style keeps the previous ones.
        m_releaseSound = row.releaseSound;
        m_pressSound = row.pressSound;
        m_label->SetFontSize(row.fontSize);
    }
    // The button's size is its up face's size; the down face is assumed to match.
    SetWidth(m_upImage.GetWidth());
    SetHeight(m_upImage.GetHeight());
}

void CAreaButton::SetText(const std::string& text, bool translate, bool upperCase)
{
    m_label->SetText(text, translate, upperCase);
    if (!m_label->IsMultiline())
    {
        // A direct label draws without a background: the face under it is
        // painted again.
        Invalidate();
    }
}

std::string CAreaButton::GetText() const
{
    return m_label->GetText();
}

// The label shows only while both the caption and the button are visible.
void CAreaButton::SetTextVisible(bool visible)
{
    if (visible == m_textVisible)
    {
        return;
    }
    m_textVisible = visible;
    m_label->SetVisible(m_textVisible && IsVisible());
    Relayout();
}

void CAreaButton::SetIconVisible(bool visible)
{
    if (visible == m_iconVisible)
    {
        return;
    }
    m_iconVisible = visible;
    Relayout();
    Invalidate();
}

// UpdateLook runs before the relayout so a subclass can change its look first.
void CAreaButton::SetOn(bool on)
{
    if (on == m_on)
    {
        return;
    }
    m_on = on;
    UpdateLook();
    Relayout();
    Invalidate();
}

void CAreaButton::SetAutoRepeat(bool autoRepeat)
{
    if (autoRepeat != m_autoRepeat)
    {
        m_autoRepeat = autoRepeat;
        Invalidate();
    }
}

// Click, release and hold share m_context, so each of these setters replaces the context for all
// three.
void CAreaButton::SetClickCallback(void* context, Callback function)
{
    m_context = context;
    m_clickFunction = function;
}

void CAreaButton::SetReleaseCallback(void* context, Callback function)
{
    m_context = context;
    m_releaseFunction = function;
}

void CAreaButton::SetHoldCallback(void* context, Callback function)
{
    m_context = context;
    m_holdFunction = function;
}

void CAreaButton::SetPressCallback(void* context, PressCallback function)
{
    m_pressContext = context;
    m_pressFunction = function;
}

// The press callback gets mouse button 0.
void CAreaButton::Press()
{
    bool consumed = false;
    OnMouseDown(CPoint(0, 0), 0, consumed);
}

void CAreaButton::Release()
{
    bool consumed = false;
    OnMouseUp(CPoint(0, 0), consumed);
}

// The modal child and the label follow visibility even when it is unchanged; focus release and
// OnVisibilityChanged happen only on a change.
void CAreaButton::SetVisible(bool visible)
{
    const bool changed = visible != m_visible;
    if (changed)
    {
        m_visible = visible;
        if (m_parent)
        {
            m_parent->Invalidate();
            m_parent->ReleaseFocus(this);
        }
    }
    if (m_modalChild)
    {
        m_modalChild->SetVisible(m_visible);
    }
    m_label->SetVisible(m_visible && m_textVisible);
    if (changed)
    {
        OnVisibilityChanged();
    }
}

void CAreaButton::SetFontName(const std::string& name)
{
    CArea::SetFontName(name);
    m_label->SetFontName(name);
}

void CAreaButton::SetFontSize(int32_t size)
{
    CArea::SetFontSize(size);
    m_label->SetFontSize(size);
}

// For style 0 with height 40: without an icon the caption gets top 20 and height 20, and with an
// icon top 32 and height 8; both then move 1 right and 2 down.
void CAreaButton::Layout()
{
    CRect rect = GetContentRect();
    const int32_t height = rect.GetHeight();
    if (m_skinStyle == 0)
    {
        // Style 0 puts its caption in the lower half, or in the lowest fifth
        // under an icon.
        int32_t top = height / 2;
        int32_t rest = height / 2;
        if (m_iconVisible)
        {
            top = static_cast<int32_t>(height * 0.8);
            rest = height - top;
        }
        rect.Set(rect.GetX(), top, rect.GetWidth(), rest);
        rect.Offset(CPoint(1, 2));
    }
    // One pixel lower while pressed, matching DrawIcon.
    if (m_pressed)
    {
        rect.Offset(CPoint(0, 1));
    }
    m_label->SetRect(rect);
}

void CAreaButton::Draw()
{
    DrawImageAtOrigin(m_pressed ? m_downImage : m_upImage);
    DrawIcon();
}

void CAreaButton::DrawIcon()
{
    if (m_iconVisible)
    {
        // A 40-wide button with a 16-wide icon draws the icon at x 12.
        DrawImage(CPoint(GetWidth() / 2 - m_icon.GetWidth() / 2,
                         GetHeight() / 2 - m_icon.GetHeight() / 2 + (m_pressed ? 1 : 0)),
                  m_icon);
    }
}

void CAreaButton::OnMouseDown(const CPoint&, int button, bool& consumed)
{
    consumed = true;
    // Disabled too: the release that ends this press repaints and sounds.
    m_armed = true;
    if (!IsEnabled())
    {
        Play(m_disabledSound);
        return;
    }
    Play(m_pressSound);
    // A toggle flips on the press, not on the release.
    if (m_mode == 2)
    {
        m_on = !m_on;
    }
    m_pressed = true;
    // Ticks measure the hold and the repeat, and only while held.
    SetWantsTicks(true);
    // With 0.1 s ticks the interval is 1.0 until the held time passes 0.5 and then 0.2, so the
    // repeat time reaches 0.6 and the first auto-repeat click comes about 0.6 s after the press.
    m_heldTime = 0.0f;
    m_repeatTime = 0.0f;
    m_repeatInterval = 1.0f;
    UpdateLook();
    Relayout();
    Invalidate();
    // The press callback needs both its context and its function, and runs after the look has
    // changed.
    if (m_pressContext && m_pressFunction)
    {
        m_pressFunction(m_pressContext, this, button);
    }
}

void CAreaButton::OnMouseUp(const CPoint&, bool& consumed)
{
    consumed = true;
    // An unarmed release still reports itself consumed.
    if (!m_armed)
    {
        return;
    }
    m_armed = false;
    m_pressed = false;
    UpdateLook();
    Relayout();
    Invalidate();
    // The release sound plays even when the button is disabled; the callbacks do not.
    Play(m_releaseSound);
    if (IsEnabled())
    {
        if (m_releaseFunction)
        {
            m_releaseFunction(m_context, this);
        }
        // A hold during this press, repeating or not, suppresses the click on release.
        if (m_clickFunction && !m_holdFired)
        {
            m_clickFunction(m_context, this);
        }
    }
    // Cleared here so the next press can fire its hold again.
    m_holdFired = false;
    consumed = true;
}

void CAreaButton::OnTick(float seconds)
{
    // Ticks stop once the button is not pressed: after a release, or after a hold without
    // auto-repeat.
    if (!m_pressed)
    {
        SetWantsTicks(false);
        return;
    }
    m_heldTime += seconds;
    // m_holdFired limits the hold to once per press.
    if (m_heldTime >= kHoldSeconds && !m_holdFired)
    {
        m_holdFired = true;
        if (m_holdFunction)
        {
            m_holdFunction(m_context, this);
        }
        // m_armed stays set, so the coming release still calls the release callback but skips the
        // click.
        if (!m_autoRepeat)
        {
            // The hold ends the press; the release that follows repaints.
            m_pressed = false;
        }
    }
    if (m_autoRepeat)
    {
        // Interval steps: 0.05 after 4 s held, 0.1 after 2 s, 0.2 after 0.5 s, otherwise 1.0 from
        // the press.
        if (m_heldTime > 4.0f)
        {
            m_repeatInterval = 0.05f;
        }
        else if (m_heldTime > 2.0f)
        {
            m_repeatInterval = 0.1f;
        }
        else if (m_heldTime > 0.5f)
        {
            m_repeatInterval = 0.2f;
        }
        m_repeatTime += seconds;
        if (m_repeatTime >= m_repeatInterval)
        {
            // Reset to zero rather than reduced, so time beyond the interval is dropped.
            m_repeatTime = 0.0f;
            if (m_clickFunction)
            {
                m_clickFunction(m_context, this);
            }
        }
    }
}
