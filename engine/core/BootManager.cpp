/*
 * Owns the list of boot items: it creates one per AddItem, deletes them all on destruction, and
 * routes BootItem macros to the item at the macro's first index. Each addition is notified with
 * code 3. Complete marks the boot done only once, adding a final item and notifying code 84.
 */
#include "engine/core/BootManager.h"

#include "engine/core/BootItem.h"

#include <algorithm>

namespace
{
const uint32_t kNotifyList = 3;
const uint32_t kNotifyRelease = 6;
const uint32_t kNotifyBootComplete = 84;
} // namespace

CBootManager::CBootManager(CEnginePart* engine) : CEnginePart(engine, TCmdClass::BootManager) {}

CBootManager::~CBootManager()
{
    // The release is notified before any item goes.
    NotifyCode(kNotifyRelease);
    while (!m_items.empty())
    {
        CBootItem* item = m_items.back();
        // The item leaves the list before it is deleted, so its destructor finds index -1 and
        // notifies its release with that index.
        m_items.erase(std::remove(m_items.begin(), m_items.end(), item), m_items.end());
        delete item;
    }
}

void CBootManager::AddItem(const std::string& label)
{
    m_items.push_back(new CBootItem(this, label));
    // Notified after the push, so the new item already holds its index, the last one.
    NotifyCode(kNotifyList);
}

void CBootManager::Complete()
{
    // A second Complete adds no second item and sends nothing.
    if (m_done)
    {
        return;
    }
    m_done = true;
    AddItem("Please wait.");
    NotifyCode(kNotifyBootComplete);
}

int CBootManager::IndexOf(const CBootItem* item) const
{
    auto it = std::find(m_items.begin(), m_items.end(), item);
    return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
}

CBootItem* CBootManager::GetItem(unsigned int index) const
{
    return index < m_items.size() ? m_items[index] : nullptr;
}

void CBootManager::HandleMacro(const CMacro& macro)
{
    switch (macro.GetClassId())
    {
    case TCmdClass::BootManager:
        HandleOwn(macro);
        break;
    case TCmdClass::BootItem:
    {
        int32_t index = macro.GetIndex0();
        // A negative or too-large index drops the macro.
        if (index >= 0 && static_cast<size_t>(index) < m_items.size())
        {
            m_items[index]->HandleMacro(macro);
        }
        break;
    }
    default:
        break;
    }
}

void CBootManager::HandleOwn(const CMacro& macro)
{
    if (AnswerDigest(macro))
    {
        return;
    }
    CMacro answer(macro);
    switch (macro.GetCommand())
    {
    case TCmdCommand::GetCount:
        answer.SetValue(CValue(GetCount()));
        break;
    case TCmdCommand::GetValue:
        answer.SetValue(CValue(m_done));
        break;
    default:
        // Other commands get no answer at all.
        return;
    }
    CMacroList list;
    list.Add(answer);
    Post(list);
}

CDigest CBootManager::ComputeDigest()
{
    CDigestBuilder builder;
    // Built from the items' own digests, in list order.
    builder.AddDigests(m_items);
    return builder.GetDigest();
}
