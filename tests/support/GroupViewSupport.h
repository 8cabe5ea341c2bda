/*
 * Builds a show file in memory from lists of SGroupFixture and SGroupSpec, writes it into a
 * temporary folder, and boots the UI harness on it with InstallCellFixtures as the preparation
 * step, so the user manufacturer exists before the show names it. SGroupWorld then gives tests the
 * proxy's managers and selections. It reads labels back in order. It also turns a widget or a grid
 * row into a screen point for clicks and holds, each followed by a tick so the UI has reacted
 * before the test checks.
 */
#pragma once

// The group view, the member editor and the group picker in the UI harness
// over the stepped engine, on a show written for the test: fixtures of the
// factory "Generic" manufacturer or of a user manufacturer "Test" (a dimmer
// pack of four dimmer cells, an eight-cell bar), and groups with members.

#include "support/TempFolder.h"
#include "support/UiHarness.h"

#include "proxy/ProxyTavrik.h"
#include "proxy/patch/PrxFixture.h"
#include "proxy/patch/PrxFixtureManager.h"
#include "proxy/patch/PrxSelectionFixture.h"
#include "proxy/playback/PrxGroup.h"
#include "proxy/playback/PrxGroupManager.h"
#include "proxy/playback/PrxGroupMember.h"
#include "proxy/playback/PrxSelectionGroup.h"
#include "proxy/playback/PrxSelectionGroupMember.h"
#include "ui/graphics/Area.h"
#include "ui/widgets/Grid.h"

#include <boost/filesystem.hpp>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct SGroupFixture
{
    std::string manufacturer; // "Generic" or "Test" (the user one)
    std::string model;
    std::string mode;
    std::string label;
    std::string address; // "universe:channel", universe counted from 1
};

// A group and its members' labels, written as member elements in the order given; the members are
// not checked against the fixtures here.
struct SGroupSpec
{
    std::string label;
    std::vector<std::string> members;
};

// Only "Generic" is written with user="false"; any other manufacturer, "Test" included, is marked
// as a user one. Groups follow the fixtures, each member as the text of its own element, so an
// empty member list gives an empty group element.
inline std::string GroupShowText(const std::vector<SGroupFixture>& fixtures,
                                 const std::vector<SGroupSpec>& groups)
{
    std::ostringstream text;
    text << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n"
            "<show application=\"Tavrik\" version=\"1.3.96\">\n    <fixtures>\n";
    for (const SGroupFixture& fixture : fixtures)
    {
        text << "        <fixture user=\"" << (fixture.manufacturer == "Generic" ? "false" : "true")
             << "\" manufacturer=\"" << fixture.manufacturer << "\" model=\"" << fixture.model << "\" mode=\""
             << fixture.mode << "\" label=\"" << fixture.label << "\" address=\"" << fixture.address
             << "\" />\n";
    }
    text << "    </fixtures>\n    <groups>\n";
    for (const SGroupSpec& group : groups)
    {
        text << "        <group label=\"" << group.label << "\">\n";
        for (const std::string& member : group.members)
        {
            text << "            <member>" << member << "</member>\n";
        }
        text << "        </group>\n";
    }
    text << "    </groups>\n</show>\n";
    return text.str();
}

// A user manufacturer with cells: "Dimmer Pack" (class Dimmer, four dimmer
// cells) and "Octo Bar" (class Led, eight dimmer cells).
inline void InstallCellFixtures(CMirrorBenchFolders& folders)
{
    // One sub per cell, each a Dimmer part whose offset counts from 0: cells(4) gives offsets 0 to
    // 3, matching the mode's matrix_width of 4.
    auto cells = [](int count)
    {
        std::string text;
        for (int i = 0; i < count; ++i)
        {
            text += "                <sub>\n                    <part attribute=\"Dimmer\">\n"
                    "                        <range function=\"Control\" offset=\"" +
                    std::to_string(i) +
                    "\">0,255</range>\n                    </part>\n                </sub>\n";
        }
        return text;
    };
    const std::string change =
        "            <changelogs>\n                <change username=\"Tavrik\" notes=\"Test\" "
        "date=\"2026-01-01\" time=\"00-00-00-00\" />\n            </changelogs>\n";
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n<personalities>\n"
        "    <manufacturer label=\"Test\" revision=\"1\">\n"
        "        <model label=\"Dimmer Pack\" class=\"Dimmer\">\n" +
        change + "            <mode label=\"4 Channel\" matrix_width=\"4\">\n" + cells(4) +
        "            </mode>\n        </model>\n"
        "        <model label=\"Octo Bar\" class=\"Led\">\n" +
        change + "            <mode label=\"8 Channel\" matrix_width=\"8\">\n" + cells(8) +
        "            </mode>\n        </model>\n    </manufacturer>\n</personalities>\n";
    // The folder is created first; std::ofstream does not throw when it cannot open, so the file
    // would simply be missing.
    boost::filesystem::create_directories(folders.UserPersonalities());
    std::ofstream((folders.UserPersonalities() / "Test.xml").string()) << text;
}

// n Generic Dimmers "D1".."Dn" at 1:1, 1:2 ...
inline std::vector<SGroupFixture> GroupDimmers(int count)
{
    // For count 3 this gives D1 at 1:1, D2 at 1:2 and D3 at 1:3; count 0 gives no fixtures.
    std::vector<SGroupFixture> fixtures;
    for (int i = 0; i < count; ++i)
    {
        fixtures.push_back(
            {"Generic", "Dimmer", "-", "D" + std::to_string(i + 1), "1:" + std::to_string(i + 1)});
    }
    return fixtures;
}

// The harness over the stepped engine booted on such a show, mirrored and
// settled; the user manufacturer is always installed.
struct SGroupWorld
{
    // show is written before ui is built, which relies on folder, show and ui being declared in
    // that order. A failed start is recorded by EXPECT_TRUE but does not stop the construction, so
    // later calls run on a harness that did not start.
    SGroupWorld(const std::vector<SGroupFixture>& fixtures, const std::vector<SGroupSpec>& groups)
        : show(folder.Write("show.xml", GroupShowText(fixtures, groups))),
          ui(CUiHarness::Setup().WithEngine(show).Prepare(&InstallCellFixtures))
    {
        EXPECT_TRUE(ui.Start());
    }
    CProxyTavrik& Proxy() { return *ui.Proxy(); }
    CPrxFixtureManager& Patch() { return *ui.Proxy()->GetFixtureManager(); }
    CPrxGroupManager& Groups() { return *ui.Proxy()->GetGroupManager(); }
    CPrxSelectionGroup& GroupSelection() { return *ui.Proxy()->GetSelectionGroup(); }
    CPrxSelectionGroupMember& MemberSelection() { return *ui.Proxy()->GetSelectionGroupMember(); }
    CPrxSelectionFixture& FixtureSelection() { return *ui.Proxy()->GetSelectionFixture(); }
    CPrxGroup* Group(uint32_t index) { return Groups().GetGroup(index); }
    ::testing::AssertionResult Settle() { return ui.Bench().Settle(400); }

    // Group labels in order.
    std::vector<std::string> GroupLabels()
    {
        std::vector<std::string> labels;
        for (uint32_t i = 0; i < Groups().GetCountGroup(); ++i)
        {
            labels.push_back(Group(i)->GetLabel());
        }
        return labels;
    }
    static std::vector<std::string> MemberLabels(const CPrxGroup* group)
    {
        std::vector<std::string> labels;
        // A null group gives an empty list instead of a dereference.
        for (uint32_t i = 0; group && i < group->GetCountMember(); ++i)
        {
            labels.push_back(group->GetMember(i)->GetLabel());
        }
        return labels;
    }
    // The display names of the patch's flat list: every fixture followed by
    // its cells.
    std::vector<std::string> FlatLabels(bool fixtures, bool cells)
    {
        std::vector<std::string> labels;
        for (uint32_t i = 0; i < Patch().GetCountFlatSub(); ++i)
        {
            CPrxFixtureSub* entry = Patch().GetSubByFlatIndex(i);
            // An entry with a parent is a cell; with both flags false the list is empty.
            const bool isCell = entry->GetParent() != nullptr;
            if ((isCell && cells) || (!isCell && fixtures))
            {
                labels.push_back(entry->GetLabel());
            }
        }
        return labels;
    }

    static CPoint Centre(const CArea* area)
    {
        const CRect rect = area->GetScreenRect();
        // Halves are integer divisions: a rect at (10,20) sized 101 by 50 gives (60,45).
        return CPoint(rect.GetX() + rect.GetWidth() / 2, rect.GetY() + rect.GetHeight() / 2);
    }
    static CPoint Cell(const CGrid* grid, uint32_t row)
    {
        const CRect rect = grid->GetScreenRect();
        // The cell rect is taken in column 0 and is relative to the grid, so the grid's screen
        // origin is added: a grid at (100,200) with a cell at (0,40) sized 300 by 20 gives
        // (250,250).
        const CRect cell = grid->GetCellRect(0, static_cast<int32_t>(row));
        return CPoint(rect.GetX() + cell.GetX() + cell.GetWidth() / 2,
                      rect.GetY() + cell.GetY() + cell.GetHeight() / 2);
    }
    void Click(const CArea* area)
    {
        const CPoint point = Centre(area);
        ui.Click(point.x, point.y);
        // The one tick lets the UI handle the click before the test looks at the result.
        ui.Ticks(1);
    }
    void ClickRow(const CGrid* grid, uint32_t row)
    {
        const CPoint point = Cell(grid, row);
        ui.Click(point.x, point.y);
        ui.Ticks(1);
    }
    // Pressed for 1.1 s, then let go.
    void Hold(const CArea* area)
    {
        const CPoint point = Centre(area);
        ui.MouseDown(point.x, point.y);
        // The 22 ticks between press and release make up the hold; the tick after the release lets
        // it take effect.
        ui.Ticks(22);
        ui.MouseUp(point.x, point.y);
        ui.Ticks(1);
    }

    // Declared before show and ui so that it exists when their initialisers write into it, and is
    // destroyed after them.
    CTempFolder folder;
    boost::filesystem::path show;
    CUiHarness ui;
};
