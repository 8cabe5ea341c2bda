#pragma once

// The play view alone on an XGA screen over the stepped engine's mirror of
// the idle show with three cue lists ("Wash up", "Chase", "Spots"), and the
// helpers its tests and the playback dialogs' tests share.

#include "engine/Engine.h"
#include "engine/playback/Playback.h"
#include "engine/playback/PlaybackManager.h"
#include "proxy/ProxyTavrik.h"
#include "proxy/playback/PrxPlayback.h"
#include "proxy/playback/PrxPlaybackManager.h"
#include "proxy/playback/PrxSelectionPlayback.h"
#include "support/CueMirrorSupport.h"
#include "support/UiHarness.h"
#include "ui/main/AreaViewPlay.h"
#include "ui/main/AreaViewPlayback.h"
#include "ui/widgets/SkinPictures.h"
#include "ui/widgets/AreaButton.h"

#include <string>
#include <vector>

// The play view alone on an XGA screen over the stepped engine's mirror of
// the idle show with three cue lists.
struct SPlayView
{
    SPlayView() : ui(CUiHarness::Setup().WithEngine(CueMirrorIdleShow()))
    {
        EXPECT_TRUE(ui.Start());
        for (const char* label : {"Wash up", "Chase", "Spots"})
        {
            BuildCueList(ui.Bench().engine, label, 2, 3);
        }
        EXPECT_TRUE(ui.Settle());
        view = ui.Add<CAreaViewPlay>(ui.Proxy());
        view->SetRect(SkinPictures::Box(0, 0, 1000, 700));
        ui.Capture();
    }
    CPrxPlaybackManager* Manager() { return ui.Proxy()->GetPlaybackManager(); }
    CPrxSelectionPlayback* Selection() { return ui.Proxy()->GetSelectionPlayback(); }
    CPrxPlayback* Playback(uint32_t index) { return Manager()->GetPlayback(view->GetKind(), index); }
    CPlayback* Engine(int kind, int index)
    {
        return ui.Bench().engine.GetPlaybackManager()->GetPlayback(kind, index);
    }
    // The indexes of the selected playbacks, in selection order.
    std::vector<int> Selected()
    {
        std::vector<int> indexes;
        for (CPrxPlayback* playback : Selection()->GetItems())
        {
            indexes.push_back(Manager()->IndexOfPlayback(playback->GetKind(), playback));
        }
        return indexes;
    }
    CPoint CellCentre(int index) const
    {
        const CRect rect = view->GetCells()[static_cast<size_t>(index)]->GetScreenRect();
        return CPoint(rect.GetX() + rect.GetWidth() / 2, rect.GetY() + rect.GetHeight() / 2);
    }
    void Press(CAreaButton* button)
    {
        const CRect rect = button->GetScreenRect();
        ui.Click(rect.GetX() + rect.GetWidth() / 2, rect.GetY() + rect.GetHeight() / 2);
    }
    void Assign(int kind, int index, const std::string& label, uint32_t bundle = 0)
    {
        CPlayback* playback = Engine(kind, index);
        playback->SetFunction(CPrxPlayback::kFunctionCueList);
        playback->SetLabel(label);
        playback->SetBundle(bundle);
    }

    CUiHarness ui;
    CAreaViewPlay* view = nullptr;
};
