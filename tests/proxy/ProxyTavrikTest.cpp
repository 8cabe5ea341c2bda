/*
 * Tests how the root proxy routes what the engine sends and what it sends back. A CProxyRootBench
 * wraps the root: Deliver hands it incoming macros and Sent returns the batches it sent.
 * ForgetRequests is called between checks so that each check sees only the requests it sets off.
 * The tests cover the class routing table, batches, the engine's own messages, the record-method
 * answer, the start-up request order and the order of teardown.
 */
#include "proxy/ProxyTavrik.h"

#include "engine/core/NotifyCode.h"
#include "proxy/clipboard/PrxClipboard.h"
#include "proxy/core/PrxBeatSynthesiser.h"
#include "proxy/core/PrxOptions.h"
#include "proxy/cues/PrxCueListManager.h"
#include "proxy/cues/PrxSelectionCueList.h"
#include "proxy/cues/PrxSelectionStackItem.h"
#include "proxy/cues/PrxStackListManager.h"
#include "proxy/library/PrxColourManager.h"
#include "proxy/personality/PrxPersManager.h"
#include "proxy/system/PrxBootItem.h"
#include "proxy/system/PrxBootManager.h"
#include "proxy/system/PrxDeviceManager.h"
#include "proxy/system/PrxFile.h"
#include "proxy/system/PrxFileBrowser.h"
#include "proxy/system/PrxFileManager.h"
#include "proxy/system/PrxUniverse.h"
#include "proxy/system/PrxUniverseManager.h"
#include "support/ProxyTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Bench = CProxyRootBench;

// Builds a batch with no undo part, keeping the macros in the order given.
CMacroList Batch(std::initializer_list<CMacro> macros)
{
    CMacroList list;
    for (const CMacro& macro : macros)
    {
        list.Add(macro);
    }
    return list;
}
} // namespace

// Which proxy a class reaches: the notice 0 of the class makes exactly that
// proxy ask for its state, or nothing at all.
TEST(ProxyTavrik, EachClassReachesTheProxyOfItsTable)
{
    Bench bench;
    // Children to reach: two entries, one universe, one boot item, one device.
    bench.Deliver(Bench::Macro(TCmdClass::FileBrowser, TCmdCommand::GetCount, CValue(2u)));
    bench.Deliver(Bench::Macro(TCmdClass::UniverseManager, TCmdCommand::GetCount, CValue(1u)));
    bench.Deliver(Bench::Macro(TCmdClass::BootManager, TCmdCommand::GetCount, CValue(1u)));
    bench.Deliver(Bench::Macro(TCmdClass::DeviceManager, TCmdCommand::GetCount, CValue(1u)));
    // The requests these counts set off are taken and forgotten, so the first row sees only its
    // own.
    bench.Sent();
    bench.ForgetRequests();
    struct SRow
    {
        int classId;
        std::vector<int> requests;
    };
    // Each row gives a class id and the commands its notice 0 must request, in order and with
    // repeats; an empty list means no proxy asks for anything.
    const SRow rows[] = {
        {5, {1, 222, 223}},             // file browser
        {37, {13, 184, 186, 190, 232}}, // an entry, through the browser
        {36, {222}},                    // file manager
        {38, {1}},                      // universe manager
        {39, {111}},                    // a universe
        {34, {1, 111}},                 // boot manager
        {35, {13}},                     // a boot item
        {43, {1}},                      // device manager
        {44, {248, 319, 209, 255, 279, 114, 115}},
        {19, {1}},                                                                     // fixture manager
        {70, {1}},                                                                     // fixture selection
        {40, {1, 48, 48}},                                                             // group manager
        {59, {1, 264, 266}},                                                           // playback manager
        {61, {234, 13, 116, 52, 137, 139, 144, 146, 124, 126, 128, 169, 1, 246, 236}}, // a fader
        {63, {234, 13, 116, 52, 137, 139, 144, 146, 124, 126, 128, 169, 1, 246, 236}}, // a global
        {65, {2, 3, 4, 181, 182, 183, 149}},                                           // MIDI manager
        {72, {1, 306}},                                                                // sync client
        {45, {1}},                                                                     // cue-list manager
        {46, {}},                                                                      // no cue list yet
        {51, {}}, // the global lists are never mirrored
        {55, {}},
        {74, {1}}, // stack-list manager
        {75, {}},  // no stack list yet
        {78, {}},  // 78 and above: dropped
        {93, {}},
        {105, {}},
        {-3, {}},
    };
    for (const SRow& row : rows)
    {
        // Notice 0 with zero indices.
        bench.Deliver(Bench::Notice(static_cast<TCmdClass>(row.classId), 0, 0, 0));
        const std::vector<CMacro> sent = Bench::Macros(bench.Sent());
        std::vector<int> commands;
        for (const CMacro& macro : sent)
        {
            commands.push_back(static_cast<int>(macro.GetCommand()));
            // A request in another class would mean the notice reached the wrong proxy.
            EXPECT_EQ(row.classId, static_cast<int>(macro.GetClassId()));
        }
        EXPECT_EQ(row.requests, commands) << "class " << row.classId;
        bench.ForgetRequests();
    }
    // Class 60 is the options', though 59 and 61 would be the playbacks'.
    bench.Deliver(Bench::Notice(TCmdClass::Options, 10));
    EXPECT_EQ(1u, Bench::Macros(bench.Sent()).size());
}

TEST(ProxyTavrik, ABatchIsRoutedMacroByMacroInOrder)
{
    Bench bench;
    // The undoable batch gives the history an entry, so the engine's Clear below has something to
    // empty.
    bench.root.Send(Batch({Bench::Macro(TCmdClass::Options, TCmdCommand::ccSetLanguage, CValue("x"))}));
    CMacroList undoable;
    undoable.Add(Bench::Macro(TCmdClass::Options, TCmdCommand::ccSetLanguage, CValue("y")));
    undoable.AddUndo(Bench::Macro(TCmdClass::Options, TCmdCommand::ccSetLanguage, CValue("z")));
    bench.root.Send(undoable);
    bench.Sent();
    ASSERT_TRUE(bench.root.CanUndo());
    // A universe count, the engine's clear and a path, in one batch.
    bench.root.Dispatch(
        Batch({Bench::Macro(TCmdClass::UniverseManager, TCmdCommand::GetCount, CValue(1u)),
               CMacro(TCmdClass::Engine, TCmdCommand::Clear),
               Bench::Macro(TCmdClass::FileManager, TCmdCommand::ccGetPath, CValue("/s.xml"))}));
    // Each macro of the batch took effect: the count made one universe, Clear emptied both
    // histories, and the path reached the file manager.
    EXPECT_EQ(1u, bench.root.GetUniverseManager()->GetCountUniverse());
    EXPECT_FALSE(bench.root.CanUndo());
    EXPECT_FALSE(bench.root.CanRedo());
    EXPECT_EQ("/s.xml", bench.root.GetFileManager()->GetPath());
    // Received counts dispatched batches, not macros: the three-macro batch and this empty one
    // make 2.
    bench.root.Dispatch(CMacroList());
    EXPECT_EQ(2u, bench.root.GetCountReceived()) << "an empty batch still counts";
}

TEST(ProxyTavrik, TheEnginesOwnMessagesPlaySoundsAndAskTheOperator)
{
    Bench bench;
    std::vector<std::string> sounds;
    std::vector<int> events;
    // Without the hooks nothing fails; the question is logged.
    bench.root.Dispatch(Batch({CMacro(TCmdClass::Engine, TCmdCommand::ccBeepSuccess),
                               CMacro(TCmdClass::Engine, static_cast<TCmdCommand>(233))}));
    // The unanswered operator question, command 233, leaves a log line about the record method.
    EXPECT_TRUE(bench.log.Mentions("Proxy", "record method"));

    // With both hooks set, each of the four beeps plays its own sound in order, Notify and
    // GetLabel play nothing, and each 233 raises one user event.
    bench.root.SetSoundPlayer([&sounds](const std::string& sound) { sounds.push_back(sound); });
    bench.root.SetUserEventSink([&events](int code) { events.push_back(code); });
    bench.root.Dispatch(Batch({CMacro(TCmdClass::Engine, TCmdCommand::ccBeepSuccess),
                               CMacro(TCmdClass::Engine, TCmdCommand::ccBeepFailure),
                               CMacro(TCmdClass::Engine, TCmdCommand::ccBeepPositive),
                               CMacro(TCmdClass::Engine, TCmdCommand::ccBeepNegative),
                               CMacro(TCmdClass::Engine, TCmdCommand::Notify),
                               CMacro(TCmdClass::Engine, TCmdCommand::GetLabel),
                               CMacro(TCmdClass::Engine, static_cast<TCmdCommand>(233)),
                               CMacro(TCmdClass::Engine, static_cast<TCmdCommand>(233))}));
    EXPECT_EQ((std::vector<std::string>{"success", "failure", "positive", "negative"}), sounds);
    EXPECT_EQ((std::vector<int>{11, 11}), events);
    EXPECT_TRUE(bench.Sent().empty()) << "nothing is sent back";
}

TEST(ProxyTavrik, TheRecordMethodAnswerIsOneMacroOutsideTheHistory)
{
    Bench bench;
    // Methods 0 to 4 are each answered by one batch of one macro: class Engine, command 233, the
    // method as an unsigned value and no index.
    for (uint32_t method = 0; method <= 4; ++method)
    {
        bench.root.AnswerRecordMethod(method);
        const std::vector<CMacroList> sent = bench.Sent();
        ASSERT_EQ(1u, sent.size());
        EXPECT_FALSE(sent[0].IsUndoable());
        const CMacro answer = sent[0].GetMacro(0);
        EXPECT_EQ(TCmdClass::Engine, answer.GetClassId());
        EXPECT_EQ(233, static_cast<int>(answer.GetCommand()));
        EXPECT_EQ(vtUnsigned, answer.GetValue().GetType());
        EXPECT_EQ(method, answer.GetValue().GetUnsigned());
        EXPECT_EQ(-1, answer.GetIndex0());
    }
    // 5 is past the last method: nothing is sent, the log names it, and the history stays empty.
    bench.root.AnswerRecordMethod(5);
    EXPECT_TRUE(bench.Sent().empty());
    EXPECT_TRUE(bench.log.Mentions("Proxy", "record method 5"));
    EXPECT_FALSE(bench.root.CanUndo());
}

TEST(ProxyTavrik, RequestAllReachesTheTopProxiesInItsOrder)
{
    Bench bench;
    bench.root.RequestAll();
    // The options and the beat synthesiser send at once; the mirrors' merged
    // requests leave at the frame's end, one batch per proxy in the order
    // they were asked.
    const std::vector<CMacroList> sent = bench.Sent();
    // The class of each batch's first macro, in sending order, stands for that batch.
    std::vector<int> classes;
    for (const CMacroList& list : sent)
    {
        classes.push_back(static_cast<int>(list.GetMacro(0).GetClassId()));
    }
    EXPECT_EQ((std::vector<int>{64, 60, 72, 36, 5, 0, 19, 40, 45, 38, 56, 59}), classes);
    // The boot manager, the device manager and the fixture selection learn
    // from notices alone.
    for (const CMacro& macro : Bench::Macros(sent))
    {
        EXPECT_NE(TCmdClass::BootManager, macro.GetClassId());
        EXPECT_NE(TCmdClass::DeviceManager, macro.GetClassId());
        EXPECT_NE(TCmdClass::SelectionFixture, macro.GetClassId());
    }
}

TEST(ProxyTavrik, TheLocalAddressIsTakenOnceAndTheClipboardLivesWithTheRoot)
{
    Bench bench;
    // The clipboard exists while the root lives; a second address call must give the same string,
    // whether empty or not.
    EXPECT_NE(nullptr, g_clipboard);
    const std::string address = bench.root.GetLocalIpAddress();
    EXPECT_EQ(address, bench.root.GetLocalIpAddress());
}

// The order in which the top proxies announce their end: each announces it
// while whole, and the options go last with the library part.
TEST(ProxyTavrik, TheRootTakesItsProxiesDownInItsOrder)
{
    std::vector<std::string> order;
    // Outlives the root, so it hears every end.
    CCodeRecorder recorder;
    {
        Bench bench;
        CProxyTavrik& root = bench.root;
        struct SWatched
        {
            CSubject* subject;
            std::string name;
        };
        // The managers of the system and library parts, the options, the beat synthesiser and the
        // shared clipboard, with the cue branch added below.
        std::vector<SWatched> watched = {
            {root.GetBootManager(), "boot"},         {root.GetFileManager(), "file manager"},
            {root.GetFileBrowser(), "file browser"}, {root.GetUniverseManager(), "universes"},
            {root.GetDeviceManager(), "devices"},    {root.GetBeatSynthesiser(), "beat"},
            {root.GetOptions(), "options"},          {g_clipboard, "clipboard"},
            {root.GetPersManager(), "personality"},  {root.GetColourManager(), "colours"}};
        const std::vector<SWatched> cueBranch = {{root.GetStackListManager(), "stack lists"},
                                                 {root.GetCueListManager(), "cue lists"},
                                                 {root.GetSelectionCueList(), "cue-list selection"},
                                                 {root.GetSelectionStackItem(), "item selection"}};
        watched.insert(watched.end(), cueBranch.begin(), cueBranch.end());
        recorder.dropOnRelease = true;
        // The list is copied into the callback because it is declared after the bench and is
        // destroyed before the bench releases its proxies; order lives outside the block.
        recorder.onUpdate = [&order, watched](CSubject* subject, int code)
        {
            // Only the release code counts; any other update during the bench's life is ignored.
            if (code != NOTIFY_RELEASE)
            {
                return;
            }
            for (const SWatched& entry : watched)
            {
                if (entry.subject == subject)
                {
                    order.push_back(entry.name);
                }
            }
        };
        for (const SWatched& entry : watched)
        {
            recorder.Observe(entry.subject);
        }
    }
    // In the expected teardown, the two cue selections and the beat synthesiser go first, the
    // options follow the boot manager, and personality and colours go last.
    EXPECT_EQ((std::vector<std::string>{"cue-list selection", "item selection", "beat", "stack lists",
                                        "cue lists", "devices", "universes", "clipboard", "file manager",
                                        "file browser", "boot", "options", "personality", "colours"}),
              order);
    // The end of the root also clears the global clipboard pointer.
    EXPECT_EQ(nullptr, g_clipboard);
}

TEST(ProxyTavrik, ProxiesAnnounceTheirEndWhileTheirMembersAreWhole)
{
    std::vector<std::string> heard;
    CCodeRecorder recorder;
    {
        Bench bench;
        // The boot manager is told of two items, and the one at index 1 gets a label.
        bench.Deliver(Bench::Macro(TCmdClass::BootManager, TCmdCommand::GetCount, CValue(2u)));
        bench.Deliver(Bench::Macro(TCmdClass::BootItem, TCmdCommand::GetLabel, CValue("Loading show..."), 1));
        CPrxBootManager* boot = bench.root.GetBootManager();
        CPrxBootItem* item = boot->GetItem(1);
        recorder.dropOnRelease = true;
        // At its release the boot manager must still count both items, and the item must still
        // hold its label, which shows that neither was emptied first.
        recorder.onUpdate = [&heard, boot, item](CSubject* subject, int code)
        {
            if (code == NOTIFY_RELEASE && subject == boot)
            {
                heard.push_back("boot of " + std::to_string(boot->GetCountItem()));
            }
            else if (code == NOTIFY_RELEASE && subject == item)
            {
                heard.push_back(item->GetLabel());
            }
        };
        recorder.Observe(boot);
        recorder.Observe(item);
    }
    // The boot manager announces its end before its item does.
    EXPECT_EQ((std::vector<std::string>{"boot of 2", "Loading show..."}), heard);
}
