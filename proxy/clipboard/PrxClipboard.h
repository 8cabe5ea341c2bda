#pragma once

#include "engine/core/Subject.h"
#include "proxy/clipboard/ClipboardItem.h"

#include <cstdint>
#include <vector>

// The interface's one clipboard: plain copies of mirrored objects, pasted
// back as message batches by the proxies' paste operations. It sends
// nothing and changes no proxy; Clear and Append each notify code 0, and
// engine messages, undo and redo never touch it. The proxy root creates
// it, publishes it through g_clipboard and deletes it at its own end.
class CPrxClipboard : public CSubject
{
public:
    CPrxClipboard() = default;
    ~CPrxClipboard() override = default;
    CPrxClipboard(const CPrxClipboard&) = delete;
    CPrxClipboard& operator=(const CPrxClipboard&) = delete;

    uint32_t GetCount() const { return static_cast<uint32_t>(m_items.size()); }
    // A copy; at or beyond the end an empty item (kind 19).
    CClipboardItem GetItem(uint32_t index) const;
    // Both notify, also on an empty clipboard.
    void Clear();
    void Append(const CClipboardItem& item);
    // False on an empty clipboard.
    bool FrontHasKind(int kind) const;

    // The programmer screen's paste: the cue-stream payloads for a
    // selection of the given size, item i modulo the item count for entry
    // i. False, and nothing filled, when the clipboard is empty or any
    // item dealt out holds no programmer values (kind 6).
    bool DealCueStreams(uint32_t selected, std::vector<CClipboardCueStream>& streams) const;

private:
    std::vector<CClipboardItem> m_items;
};

// Null before the root exists and after it is gone.
extern CPrxClipboard* g_clipboard;
