/*
 * Builds the shared list controls and routes keyboard input to them. AddListButtons creates the
 * command buttons and the two arrow buttons, all reporting clicks through the static OnButtonClick
 * trampoline to the subclass's OnButton. OnKeyDown and OnKeyUp press and release the same button
 * that ButtonForKey maps a key to, so a key acts like a held-then-released click.
 */
#include "ui/views/AreaViewListManager.h"

#include "ui/graphics/GlyphManager.h"
#include "ui/widgets/ViewButton.h"

namespace
{
const int kKeyReturn = 13;
const int kKeyEscape = 27;
const int kKeyDelete = 127;
const int kKeyUp = 273;
const int kKeyDown = 274;
const int kKeyInsert = 277;
const int kKeyF2 = 283;
} // namespace

CAreaViewListManager::CAreaViewListManager(CArea* parent, int32_t width, int32_t height)
    : CWindow(parent, width, height)
{
}

void CAreaViewListManager::AddListButtons(CViewButton** extra)
{
    // Each entry is the address of a member pointer, so the loop can fill the member in place;
    // `extra` is the only entry that can be null.
    for (CViewButton** button : {&m_add, &m_remove, &m_rename, &m_edit, extra})
    {
        if (!button)
        {
            continue;
        }
        *button = new CViewButton(this, 0);
        (*button)->SetClickCallback(this, &CAreaViewListManager::OnButtonClick);
        AddChild(*button);
    }
    // Only "Remove" gets a hold callback, so a long press on any other button does nothing extra.
    m_remove->SetHoldCallback(this, &CAreaViewListManager::OnRemoveHoldCallback);
    const char* glyphs[] = {"up", "down"};
    CViewButton** arrows[] = {&m_up, &m_down};
    // The arrows show only a tinted icon and no text, and their clicks reach OnButton like any
    // other button.
    for (int i = 0; i < 2; ++i)
    {
        CViewButton* button = new CViewButton(this, 0);
        button->SetIcon(GetGlyphManager().GetGlyph("display", glyphs[i], 32));
        button->SetTintIcon(true);
        button->SetIconVisible(true);
        button->SetTextVisible(false);
        button->SetClickCallback(this, &CAreaViewListManager::OnButtonClick);
        AddChild(button);
        *arrows[i] = button;
    }
}

void CAreaViewListManager::OnButtonClick(void* context, CAreaButton* button)
{
    static_cast<CAreaViewListManager*>(context)->OnButton(button);
}

void CAreaViewListManager::OnRemoveHoldCallback(void* context, CAreaButton*)
{
    static_cast<CAreaViewListManager*>(context)->OnRemoveHold();
}

CAreaButton* CAreaViewListManager::ButtonForKey(int key) const
{
    switch (key)
    {
    case kKeyReturn:
        return m_edit;
    case kKeyDelete:
        return m_remove;
    case kKeyInsert:
        return m_add;
    case kKeyF2:
        return m_rename;
    default:
        return nullptr;
    }
}

void CAreaViewListManager::OnKeyDown(int key, bool& consumed)
{
    // Every key is marked consumed, even one with no mapping.
    consumed = true;
    if (key == kKeyEscape)
    {
        OnEscape();
        return;
    }
    if (key == kKeyUp || key == kKeyDown)
    {
        // The view scrolls only when the step actually moved the selection, which it cannot do
        // without one.
        if (StepSelection(key == kKeyUp))
        {
            ScrollToSelection();
        }
        return;
    }
    if (CAreaButton* button = ButtonForKey(key))
    {
        button->Press();
    }
}

void CAreaViewListManager::OnKeyUp(int key, bool& consumed)
{
    consumed = true;
    // Each mapped key's release pairs with the Press in OnKeyDown, so the button's click fires the
    // same way as with the mouse.
    if (CAreaButton* button = ButtonForKey(key))
    {
        button->Release();
    }
}
