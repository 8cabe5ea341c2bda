/*
 * Keeps a family's or palette's label, palette flag and list of item pointers, all under the
 * manager's recursive list lock. The library owns the items and deletes them on removal and in its
 * destructor. Add and remove change the list under the lock, then notify with the family's index
 * after the lock is released. The family counts as modified when its own flag or any item's is
 * set, and clearing it clears the items too. Messages for a colour are passed to the item at index
 * 1.
 */
#include "engine/library/ColourLibrary.h"

#include "engine/library/ColourItem.h"
#include "engine/library/ColourManager.h"
#include "util/ItemList.h"
#include "util/Paths.h"

#include <algorithm>
#include <cstdio>

CColourLibrary::CColourLibrary(CColourManager* manager, const std::string& label)
    : CEnginePart(manager, TCmdClass::ColourLibrary), m_manager(manager), m_label(label)
{
}

CColourLibrary::~CColourLibrary()
{
    // Items are popped one at a time under the lock and deleted outside it, so no other thread
    // finds a deleted item in the list and no item destructor runs with the lock held.
    while (true)
    {
        CColourItem* item = nullptr;
        {
            auto lock = CColourManager::LockLists(m_manager);
            if (m_colours.empty())
            {
                break;
            }
            item = m_colours.back();
            m_colours.pop_back();
        }
        delete item;
    }
    Notify(NOTIFY_RELEASE);
}

std::string CColourLibrary::GetLabel() const
{
    auto lock = CColourManager::LockLists(m_manager);
    return m_label;
}

bool CColourLibrary::IsPalette() const
{
    auto lock = CColourManager::LockLists(m_manager);
    return m_palette;
}

void CColourLibrary::SetPalette(bool palette)
{
    {
        auto lock = CColourManager::LockLists(m_manager);
        if (palette == m_palette)
        {
            return;
        }
        m_palette = palette;
    }
    SetModified(true);
}

uint32_t CColourLibrary::GetCountItem() const
{
    auto lock = CColourManager::LockLists(m_manager);
    return static_cast<uint32_t>(m_colours.size());
}

CColourItem* CColourLibrary::GetItem(int index) const
{
    auto lock = CColourManager::LockLists(m_manager);
    // Out-of-range indexes, negative ones included, give nullptr.
    if (index < 0 || static_cast<size_t>(index) >= m_colours.size())
    {
        return nullptr;
    }
    return m_colours[static_cast<size_t>(index)];
}

CColourItem* CColourLibrary::FindItem(const std::string& label) const
{
    auto lock = CColourManager::LockLists(m_manager);
    for (CColourItem* item : m_colours)
    {
        // item->GetLabel takes the same lock again, which the recursive mutex allows.
        if (CompareNoCase(item->GetLabel(), label) == 0)
        {
            return item;
        }
    }
    return nullptr;
}

int CColourLibrary::IndexOfItem(const CColourItem* item) const
{
    auto lock = CColourManager::LockLists(m_manager);
    return ::IndexOfItem(m_colours, item);
}

int CColourLibrary::GetIndex() const
{
    return m_manager ? m_manager->IndexOfLibrary(this) : -1;
}

std::string CColourLibrary::MakeDefaultLabel() const
{
    for (int number = 1;; ++number)
    {
        char label[32];
        // Tries "Colour 01", "Colour 02" and so on, case ignored. With the first two taken it
        // returns "Colour 03"; from 100 on the number has three digits.
        std::snprintf(label, sizeof(label), "%s %02i", "Colour", number);
        if (!FindItem(label))
        {
            return label;
        }
    }
}

CColourItem* CColourLibrary::AddItem(const std::string& label, const CRgba& colour, bool silent)
{
    CColourItem* item = new CColourItem(this);
    {
        auto lock = CColourManager::LockLists(m_manager);
        // Both are set silently so that building the item sends nothing. MakeDefaultLabel runs
        // with the lock held, so no other add can take the same label between the search and the
        // push.
        item->SetColour(colour, true);
        item->SetLabel(label.empty() ? MakeDefaultLabel() : label, true);
        m_colours.push_back(item);
    }
    if (silent)
    {
        Invalidate();
        return item;
    }
    Notify(NOTIFY_LIST);
    SetModified(true);
    return item;
}

void CColourLibrary::RemoveItem(CColourItem* item)
{
    {
        auto lock = CColourManager::LockLists(m_manager);
        const auto found = std::find(m_colours.begin(), m_colours.end(), item);
        // An item not in this family, or nullptr from a failed lookup, is ignored and not deleted.
        if (found == m_colours.end())
        {
            return;
        }
        m_colours.erase(found);
    }
    delete item;
    Notify(NOTIFY_LIST);
    SetModified(true);
}

std::vector<CColourItem*> CColourLibrary::CopyItems() const
{
    auto lock = CColourManager::LockLists(m_manager);
    // Copies only the pointers, so callers can walk the items without holding the lock.
    return m_colours;
}

bool CColourLibrary::IsModified() const
{
    return m_modified || AnyModified(CopyItems());
}

void CColourLibrary::SetModified(bool modified)
{
    // Setting true while the family or an item is already modified sends nothing. Setting false
    // always clears every item and notifies.
    const bool wasModified = IsModified();
    m_modified = modified;
    if (modified && wasModified)
    {
        return;
    }
    if (!modified)
    {
        ClearModified(CopyItems());
    }
    Notify(NOTIFY_MODIFIED);
}

void CColourLibrary::Notify(TNotifyCode code)
{
    CMacro macro = MakeNotification(code);
    macro.SetIndex(0, GetIndex());
    CEnginePart::Notify(macro);
}

CDigest CColourLibrary::ComputeDigest()
{
    CDigestBuilder builder;
    builder.AddString(GetLabel());
    builder.AddDigests(CopyItems());
    return builder.GetDigest();
}

void CColourLibrary::HandleMacro(const CMacro& macro)
{
    // Colour messages go to the item at index 1; an unknown index drops the message.
    if (macro.GetClassId() == TCmdClass::Colour)
    {
        if (CColourItem* item = GetItem(macro.GetIndex(1)))
        {
            item->HandleMacro(macro);
        }
        return;
    }
    if (macro.GetClassId() != TCmdClass::ColourLibrary)
    {
        return;
    }
    switch (macro.GetCommand())
    {
    case TCmdCommand::GetCount:
        PostAnswer(macro, CValue(GetCountItem()));
        break;
    case TCmdCommand::GetLabel:
        PostAnswer(macro, CValue(GetLabel()));
        break;
    case TCmdCommand::Add:
        // Add makes an opaque black colour with the next default label and publishes it.
        AddItem(std::string(), CRgba(0, 0, 0, 255), false);
        break;
    case TCmdCommand::Remove:
    {
        const CValue value = macro.GetValue();
        if (value.GetType() == vtUnsigned)
        {
            const uint32_t index = value.GetUnsigned();
            // Values above INT32_MAX are dropped so they cannot turn negative in the cast to int.
            if (index <= static_cast<uint32_t>(INT32_MAX))
            {
                RemoveItem(GetItem(static_cast<int>(index)));
            }
        }
        else if (value.GetType() == vtString)
        {
            RemoveItem(FindItem(value.GetString()));
        }
        break;
    }
    case TCmdCommand::ccDigest:
        AnswerDigest(macro);
        break;
    default:
        break;
    }
}
