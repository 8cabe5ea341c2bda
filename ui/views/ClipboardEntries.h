#pragma once

#include "proxy/clipboard/ClipboardItem.h"
#include "proxy/clipboard/PrxClipboard.h"

#include <cstdint>
#include <vector>

// The clipboard as the list views use it for cut, copy and paste: the whole
// clipboard replaced by copies of the selected items, and the payloads of the
// one kind a view can paste, in clipboard order (other kinds are skipped).
// Both need the clipboard to exist.
template <class T>
void CopyToClipboard(const std::vector<T*>& items, CClipboardItem& (CClipboardItem::*put)(const T&))
{
    g_clipboard->Clear();
    for (T* item : items)
    {
        CClipboardItem entry;
        (entry.*put)(*item);
        g_clipboard->Append(entry);
    }
}

template <class TPayload>
std::vector<TPayload> ClipboardPayloads(int kind, TPayload (CClipboardItem::*get)() const)
{
    std::vector<TPayload> payloads;
    for (uint32_t i = 0; i < g_clipboard->GetCount(); ++i)
    {
        const CClipboardItem entry = g_clipboard->GetItem(i);
        if (entry.GetKind() == kind)
        {
            payloads.push_back((entry.*get)());
        }
    }
    return payloads;
}
