#pragma once

// The cue-list views in the UI harness over the stepped engine, on a show
// written for the test: Generic dimmers labelled F1, F2 ..., cue lists
// given as (label, loop, release time, targets, cue count) and stack lists.

#include "support/PatchViewSupport.h"

#include "proxy/cues/PrxCueList.h"
#include "proxy/cues/PrxCueListManager.h"
#include "proxy/cues/PrxSelectionCueList.h"
#include "proxy/cues/PrxSelectionStackList.h"
#include "proxy/cues/PrxStackList.h"
#include "proxy/cues/PrxStackListManager.h"
#include "ui/widgets/SkinPictures.h"
#include "ui/widgets/Grid.h"

#include <sstream>
#include <string>
#include <vector>

struct SShowCueList
{
    std::string label;
    bool loop;
    std::string releaseTime; // "hh-mm-ss-cc"
    std::vector<std::string> targets;
    int cues;
};

// A stack list of plain stacks "S1", "S2" ... (condition Halt, no delay),
// each given by the labels of the cue lists its items start ("label#n":
// from cue n).
struct SShowStackList
{
    std::string label;
    bool loop;
    std::vector<std::vector<std::string>> stacks;
};

inline std::string CueShowText(const std::vector<SPatchedFixture>& fixtures,
                               const std::vector<SShowCueList>& lists,
                               const std::vector<SShowStackList>& stackLists = {})
{
    std::string text = PatchShowText(fixtures);
    text.erase(text.rfind("</show>"));
    std::ostringstream section;
    section << "    <cuelists>\n";
    for (const SShowCueList& list : lists)
    {
        section << "        <cuelist label=\"" << list.label << "\" loop=\"" << (list.loop ? "true" : "false")
                << "\" chase=\"false\" release_time=\"" << list.releaseTime << "\">\n            <targets>\n";
        for (const std::string& target : list.targets)
        {
            section << "                <target>" << target << "</target>\n";
        }
        section << "            </targets>\n            <cues>\n";
        for (int i = 0; i < list.cues; ++i)
        {
            section << "                <cue label=\"C" << (i + 1)
                    << "\" condition=\"Halt\" wait=\"00-00-00-00\" delay=\"00-00-00-00\" "
                       "fade_in=\"00-00-01-00\" fade_out=\"00-00-01-00\">\n";
            for (size_t t = 0; t < list.targets.size(); ++t)
            {
                section
                    << "                    <stream>\n                        <change attribute=\"Dimmer\">\n"
                       "                            <argument type=\"Float\">1.0000</argument>\n"
                       "                        </change>\n                    </stream>\n";
            }
            section << "                </cue>\n";
        }
        section << "            </cues>\n        </cuelist>\n";
    }
    section << "    </cuelists>\n    <stacklists>\n";
    for (const SShowStackList& list : stackLists)
    {
        section << "        <stacklist label=\"" << list.label << "\" loop=\""
                << (list.loop ? "true" : "false") << "\" speed=\"1.000000\">\n";
        int n = 1;
        for (const std::vector<std::string>& items : list.stacks)
        {
            section << "            <stack label=\"S" << n++
                    << "\" condition=\"Halt\" delay=\"00-00-00-00\">\n";
            for (const std::string& item : items)
            {
                // "label#n" starts the list from cue n (counted from 0).
                const size_t hash = item.find('#');
                const std::string cue = hash == std::string::npos ? "-1" : item.substr(hash + 1);
                section << "                <item cue=\"" << cue << "\" level=\"1.000000\">"
                        << item.substr(0, hash) << "</item>\n";
            }
            section << "            </stack>\n";
        }
        section << "        </stacklist>\n";
    }
    section << "    </stacklists>\n</show>\n";
    return text + section.str();
}

// n plain lists "L1", "L2" ... without targets or cues.
inline std::vector<SShowCueList> PlainCueLists(int count)
{
    std::vector<SShowCueList> lists;
    for (int i = 0; i < count; ++i)
    {
        lists.push_back({"L" + std::to_string(i + 1), true, "00-00-00-00", {}, 0});
    }
    return lists;
}

// A harness over the stepped engine booted on a show of those fixtures and
// cue lists, mirrored and settled, with one view of type T filling most of
// the XGA screen.
template <typename T> struct SCueView
{
    SCueView(const std::vector<SPatchedFixture>& fixtures, const std::vector<SShowCueList>& lists,
             const std::vector<SShowStackList>& stackLists = {})
        : show(folder.Write("show.xml", CueShowText(fixtures, lists, stackLists))),
          ui(CUiHarness::Setup().WithEngine(show))
    {
        EXPECT_TRUE(ui.Start());
        view = ui.Add<T>(ui.Proxy());
        view->SetRect(SkinPictures::Box(0, 0, 1024, 600));
        ui.Capture();
        EXPECT_TRUE(Settle());
        ui.Capture();
    }
    CProxyTavrik& Proxy() { return *ui.Proxy(); }
    CPrxCueListManager& Lists() { return *ui.Proxy()->GetCueListManager(); }
    CPrxSelectionCueList& Selection() { return *ui.Proxy()->GetSelectionCueList(); }
    CPrxCueList* List(uint32_t index) { return Lists().GetCueList(index); }
    CPrxStackListManager& StackLists() { return *ui.Proxy()->GetStackListManager(); }
    CPrxSelectionStackList& StackSelection() { return *ui.Proxy()->GetSelectionStackList(); }
    CPrxStackList* StackList(uint32_t index) { return StackLists().GetStackList(index); }
    ::testing::AssertionResult Settle() { return ui.Bench().Settle(400); }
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
    CPoint Cell(const CGrid* grid, uint32_t column, uint32_t row) const
    {
        const CRect rect = grid->GetScreenRect();
        const CRect cell = grid->GetCellRect(column, static_cast<int32_t>(row));
        return CPoint(rect.GetX() + cell.GetX() + cell.GetWidth() / 2,
                      rect.GetY() + cell.GetY() + cell.GetHeight() / 2);
    }
    // The labels of the selected lists, in selection order.
    std::vector<std::string> Selected()
    {
        std::vector<std::string> labels;
        for (CPrxCueList* list : Selection().GetItems())
        {
            labels.push_back(list->GetLabel());
        }
        return labels;
    }

    CTempFolder folder;
    boost::filesystem::path show;
    CUiHarness ui;
    T* view = nullptr;
};
