#pragma once

// The real main screen in the UI harness: a root area over a proxy root,
// either the mirror of the stepped engine (CUiHarness with WithEngine) or a
// quiet proxy root the test feeds by hand (CProxyRootBench), and a program
// kind and version for the duration of a test.

#include "support/ProxyTestSupport.h"
#include "support/UiHarness.h"

#include "ui/main/AreaTavrik.h"
#include "util/ApplicationKind.h"
#include "util/Version.h"

#include <SDL.h>

// Sets the running program's kind and version; the destructor forgets them.
class CScopedProgramKind
{
public:
    explicit CScopedProgramKind(ApplicationKind kind, const CVersion& version = CVersion(1, 3, 96))
    {
        SetProgramIdentity(kind, version);
    }
    ~CScopedProgramKind() { SetProgramIdentity(kApplicationUnknown, CVersion()); }
    CScopedProgramKind(const CScopedProgramKind&) = delete;
    CScopedProgramKind& operator=(const CScopedProgramKind&) = delete;
};

// A main screen over a hand-fed proxy root. The bench is built first, so
// the screen (and every observer in it) goes before the proxies.
struct SMainScreen
{
    explicit SMainScreen(uint32_t screenSize = 5) : ui(CUiHarness::Setup().Size(screenSize))
    {
        root = new CAreaTavrik(nullptr, &bench.root);
        ui.SetRoot(root);
        ui.Capture();
        // Whatever building the screen asked of the engine is forgotten.
        bench.Sent();
        bench.ForgetRequests();
        ui.sounds.clear();
    }
    // The centre of an area on the screen.
    static CPoint Centre(const CArea* area)
    {
        const CRect rect = area->GetScreenRect();
        return CPoint(rect.GetX() + rect.GetWidth() / 2, rect.GetY() + rect.GetHeight() / 2);
    }
    // A point of an area given in the area's own coordinates.
    static CPoint At(const CArea* area, int x, int y)
    {
        const CRect rect = area->GetScreenRect();
        return CPoint(rect.GetX() + x, rect.GetY() + y);
    }

    CProxyRootBench bench;
    CUiHarness ui;
    CAreaTavrik* root = nullptr;
};
