#pragma once

#include "engine/core/Subject.h"

// The interface's one clipboard: plain copies of mirrored objects that can
// be pasted back as messages. The proxy root creates it, publishes it
// through g_clipboard and deletes it at its own end. Its items and paste
// operations come with the clipboard's branch of the mirror.
class CPrxClipboard : public CSubject
{
public:
    CPrxClipboard() = default;
    ~CPrxClipboard() override = default;
    CPrxClipboard(const CPrxClipboard&) = delete;
    CPrxClipboard& operator=(const CPrxClipboard&) = delete;
};

// Null before the root exists and after it is gone.
extern CPrxClipboard* g_clipboard;
