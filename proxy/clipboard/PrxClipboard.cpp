#include "proxy/clipboard/PrxClipboard.h"

CPrxClipboard* g_clipboard = nullptr;
