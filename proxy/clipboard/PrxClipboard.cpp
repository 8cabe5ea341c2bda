/*
 * Keeps copied items in order, hands them out by index and notifies observers on each clear or
 * append; pasting onto a selection cycles through the items.
 */
#include "proxy/clipboard/PrxClipboard.h"

#include "engine/core/NotifyCode.h"

CPrxClipboard* g_clipboard = nullptr;

CClipboardItem CPrxClipboard::GetItem(uint32_t index) const
{
    return index < m_items.size() ? m_items[index] : CClipboardItem();
}

void CPrxClipboard::Clear()
{
    m_items.clear();
    Notify(NOTIFY_UNKNOWN);
}

void CPrxClipboard::Append(const CClipboardItem& item)
{
    m_items.push_back(item);
    Notify(NOTIFY_UNKNOWN);
}

bool CPrxClipboard::FrontHasKind(int kind) const
{
    return !m_items.empty() && m_items.front().GetKind() == kind;
}

bool CPrxClipboard::DealCueStreams(uint32_t selected, std::vector<CClipboardCueStream>& streams) const
{
    if (m_items.empty())
    {
        return false;
    }
    std::vector<CClipboardCueStream> dealt;
    for (uint32_t i = 0; i < selected; ++i)
    {
        // Wraps around: 2 items and 5 selected give items 0, 1, 0, 1, 0.
        const CClipboardItem& item = m_items[i % m_items.size()];
        if (item.GetKind() != ckCueStream)
        {
            return false;
        }
        dealt.push_back(item.GetCueStream());
    }
    // The caller's vector is filled only after every check passes; selected 0 yields true and an
    // empty vector.
    streams.swap(dealt);
    return true;
}
