#pragma once

// The patch view and the options window in the UI harness over the stepped
// engine, on a show written for the test: fixtures given as (model, mode,
// address) of the factory "Generic" manufacturer.

#include "support/CapturedLog.h"
#include "support/TempFolder.h"
#include "support/UiHarness.h"

#include "proxy/ProxyTavrik.h"
#include "proxy/patch/PrxFixture.h"
#include "proxy/patch/PrxFixtureManager.h"
#include "proxy/patch/PrxSelectionFixture.h"

#include <boost/filesystem.hpp>

#include <sstream>
#include <string>
#include <vector>

struct SPatchedFixture
{
    std::string model;
    std::string mode;
    std::string address; // "universe:channel", universe counted from 1
    std::string options; // extra attributes, e.g. invert_pan="true"
};

inline std::string PatchShowText(const std::vector<SPatchedFixture>& fixtures)
{
    std::ostringstream text;
    text << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n<show application=\"Tavrik\" version=\"1.3.96\">\n    <fixtures>\n";
    int n = 1;
    for (const SPatchedFixture& fixture : fixtures)
    {
        text << "        <fixture user=\"false\" manufacturer=\"Generic\" model=\"" << fixture.model
             << "\" mode=\"" << fixture.mode << "\" label=\"F" << n++ << "\" address=\"" << fixture.address
             << "\" " << fixture.options << " />\n";
    }
    text << "    </fixtures>\n</show>\n";
    return text.str();
}

// n Generic Dimmers at 1:1, 1:2 ...
inline std::vector<SPatchedFixture> Dimmers(int count)
{
    std::vector<SPatchedFixture> fixtures;
    for (int i = 0; i < count; ++i)
    {
        fixtures.push_back({"Dimmer", "-", "1:" + std::to_string(i + 1), ""});
    }
    return fixtures;
}

// A harness over the stepped engine booted on a show of those fixtures,
// mirrored and settled.
struct SPatchWorld
{
    explicit SPatchWorld(const std::vector<SPatchedFixture>& fixtures,
                         const std::function<void(CMirrorBenchFolders&)>& prepare = nullptr)
        : show(folder.Write("show.xml", PatchShowText(fixtures))),
          ui(CUiHarness::Setup().WithEngine(show).Prepare(prepare))
    {
    }
    CProxyTavrik& Proxy() { return *ui.Proxy(); }
    CPrxFixtureManager& Patch() { return *ui.Proxy()->GetFixtureManager(); }
    CPrxSelectionFixture& Selection() { return *ui.Proxy()->GetSelectionFixture(); }
    // Frames until the mirror has answered everything.
    ::testing::AssertionResult Settle() { return ui.Bench().Settle(400); }
    uint64_t Sent(TCmdClass classId, TCmdCommand command)
    {
        ui.Bench().CountOutgoing();
        return ui.Bench().counters.out.Macros(classId, command);
    }
    uint64_t SentBatches()
    {
        ui.Bench().CountOutgoing();
        return ui.Bench().counters.out.batches;
    }
    static CPoint Centre(const CArea* area)
    {
        const CRect rect = area->GetScreenRect();
        return CPoint(rect.GetX() + rect.GetWidth() / 2, rect.GetY() + rect.GetHeight() / 2);
    }
    void Click(const CArea* area)
    {
        const CPoint point = Centre(area);
        ui.Click(point.x, point.y);
    }

    CTempFolder folder;
    boost::filesystem::path show;
    CUiHarness ui;
};
