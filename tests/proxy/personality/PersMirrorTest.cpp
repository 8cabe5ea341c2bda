/*
 * End-to-end tests of the personality library mirror against a running engine on a mirror bench
 * that loads an idle show and, in most tests, a user manufacturer file written into the user
 * personality folder. A mirror check with the registered adapters compares the proxy tree with the
 * engine's library. The tests check that the factory library and the user manufacturer come over
 * equal, that missing gobos do not block confirmation, that the first fill asks each object once,
 * that fixture personality references rebind when the manufacturers shift, that undoable edits
 * round-trip through undo and redo, and that edits without undo clear the history. The user
 * manufacturer is loaded only on request, so LoadUser must follow Start before any user model is
 * read.
 */
#include "support/MirrorAdapters.h"
#include "support/MirrorBench.h"
#include "support/MirrorCheck.h"
#include "support/MirrorRoundTrip.h"

#include "engine/patch/Fixture.h"
#include "engine/patch/FixtureManager.h"
#include "engine/personality/PersManager.h"
#include "engine/personality/PersManufacturer.h"
#include "engine/personality/PersModel.h"
#include "engine/personality/PersRef.h"
#include "proxy/library/PrxGobo.h"
#include "proxy/library/PrxGoboManager.h"
#include "proxy/personality/ClipboardPersMode.h"
#include "proxy/personality/ClipboardPersModel.h"
#include "proxy/personality/ClipboardPersWheel.h"
#include "proxy/personality/PrxPersManager.h"
#include "proxy/personality/PrxPersManufacturer.h"
#include "proxy/personality/PrxPersModel.h"
#include "proxy/personality/PrxPersRange.h"
#include "proxy/personality/PrxPersRef.h"
#include "proxy/personality/PrxPersSlot.h"
#include "proxy/personality/PrxPersWheel.h"

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <boost/filesystem.hpp>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <tuple>

namespace
{
namespace fs = boost::filesystem;

// The idle show is read from the source tree's tools folder, not from a copy.
fs::path IdleShow()
{
    return fs::path(TAVRIK_SOURCE_DIR) / "tools" / "idle-show.xml";
}

// A user manufacturer whose models use every level of the library: modes
// with cells, own cells, colour, gobo (one gobo the libraries lack) and
// prism wheels, ranges of wheels and slots, a change log.
const char* const kUserFile = R"(<?xml version="1.0" encoding="UTF-8" standalone="no" ?>
<personalities>
    <manufacturer label="Kelmar Test" revision="1">
        <model label="Bright Spot" class="Yoke spot" alias="bright" angle_pan="540" angle_tilt="270">
            <changelogs>
                <change username="ann" notes="First" date="2026-01-02" time="10-00-00-00" />
                <change username="bob" notes="Gobos" date="2026-02-03" time="11-30-00-00" />
            </changelogs>
            <part attribute="Position">
                <range function="Pan" offset="0">0,255</range>
                <range function="Tilt" offset="1">0,255</range>
            </part>
            <part attribute="Dimmer">
                <range function="Control" offset="2">0,255</range>
            </part>
            <part attribute="Colour" label="Wheel">
                <range function="Scroll" offset="3">128,255</range>
                <slot>
                    <colour>0xFFFFFF</colour>
                    <range function="On" offset="3">0,15</range>
                </slot>
                <slot>
                    <colour>0xFF0000</colour>
                    <colour>0x00FF00</colour>
                    <range function="On" offset="3">16,31</range>
                </slot>
            </part>
            <part attribute="Gobo">
                <slot>
                    <gobo>STANDARD_OPEN</gobo>
                    <range function="On" offset="4">0,15</range>
                </slot>
                <slot>
                    <gobo>STANDARD_STAR</gobo>
                    <range function="On" offset="4">16,31</range>
                    <range function="Shake" offset="4">32,63</range>
                </slot>
                <slot>
                    <gobo>STANDARD_NOSUCH</gobo>
                    <range function="On" offset="4">64,79</range>
                </slot>
            </part>
            <part attribute="Prism">
                <slot>
                    <prism>3</prism>
                    <range function="On" offset="5">0,127</range>
                </slot>
            </part>
            <part attribute="Lamp" time="5.0">
                <range function="On" offset="6">200,255</range>
            </part>
            <mode label="Basic">
                <part attribute="Zoom">
                    <range function="Control" offset="7">0,255</range>
                </part>
            </mode>
            <mode label="Extended" matrix_width="2" matrix_mapping="hrvt">
                <part attribute="Focus">
                    <range function="Control" offset="7">0,255</range>
                </part>
                <sub>
                    <part attribute="Colour RGB">
                        <range function="Red" offset="8">0,255</range>
                        <range function="Green" offset="9">0,255</range>
                    </part>
                </sub>
                <sub>
                    <part attribute="Colour RGB">
                        <range function="Red" offset="10">0,255</range>
                    </part>
                </sub>
            </mode>
        </model>
        <model label="Quad Bar" class="Led">
            <sub>
                <part attribute="Dimmer"><range function="Control" offset="0">0,255</range></part>
            </sub>
            <sub>
                <part attribute="Dimmer"><range function="Control" offset="1">0,255</range></part>
            </sub>
            <sub>
                <part attribute="Dimmer"><range function="Control" offset="2">0,255</range></part>
            </sub>
        </model>
    </manufacturer>
</personalities>
)";

// The file is named after the manufacturer's label and written in binary mode, so its bytes reach
// the engine as they stand.
void WriteUserFile(CMirrorBenchFolders& folders)
{
    std::ofstream file((folders.UserPersonalities() / "Kelmar Test.xml").string(), std::ios::binary);
    file << kUserFile;
}

class PersMirror : public ::testing::Test
{
protected:
    // The adapters must be added before any Check, or the check has no way to compare the mirrored
    // classes.
    PersMirror() { AddMirrorAdapters(check); }

    // Loads the user manufacturer through its mirror, the way the chooser
    // does, and waits for the engine's loader.
    static void LoadUser(CMirrorBench& bench)
    {
        // ASSERTs in a helper only return from the helper, so a failed load lets the calling test
        // go on against an unloaded manufacturer.
        CPrxPersManufacturer* user = bench.root.GetPersManager()->FindUserManufacturer("Kelmar Test");
        ASSERT_NE(nullptr, user);
        // Load is asked through the proxy; the following Frame sends the request to the engine
        // before the wait starts.
        user->Load();
        bench.Frame();
        CPersManufacturer* engineUser = bench.engine.GetPersManager()->FindUserManufacturer("Kelmar Test");
        ASSERT_TRUE(engineUser->WaitLoaded(20000));
        ASSERT_TRUE(bench.Settle(400));
        // After the engine's loader and the settling, the proxy must report state 1.
        ASSERT_EQ(1u, user->GetState());
    }

    CPrxPersModel* Model(CMirrorBench& bench, const std::string& manufacturer, const std::string& model)
    {
        CPrxPersManager* manager = bench.root.GetPersManager();
        CPrxPersManufacturer* found = manager->FindManufacturer(manufacturer);
        // Yields null when the manufacturer is missing instead of dereferencing it.
        return found ? found->FindModel(model) : nullptr;
    }

    CMirrorCheck check;
};
} // namespace

// The factory library and a user manufacturer come over digest-equal, and
// every manufacturer and model is confirmed within 5 s.
TEST_F(PersMirror, TheFactoryAndAUserManufacturerMirrorDigestEqual)
{
    CMirrorBench bench(IdleShow(), WriteUserFile);
    ASSERT_TRUE(bench.Start());
    LoadUser(bench);
    // Checked once at once after loading and again after 5 seconds, so the equality must hold
    // before and after any resync polls.
    EXPECT_TRUE(check.Check(bench.root, bench.engine));
    bench.Seconds(5.0f);
    EXPECT_EQ(0u, bench.root.GetPersManager()->GetCountResyncPending());
    EXPECT_TRUE(check.Check(bench.root, bench.engine));
    EXPECT_FALSE(bench.log.Mentions("Proxy", "Resync of"));

    CPrxPersModel* spot = Model(bench, "Kelmar Test", "Bright Spot");
    ASSERT_NE(nullptr, spot);
    // The model has two modes, and the extended one has two cells.
    EXPECT_EQ(2u, spot->GetCountMode());
    EXPECT_EQ(2u, spot->GetMode(1)->GetCountSub());
    EXPECT_EQ(static_cast<uint32_t>(fcYokeSpot), spot->GetFixtureClass());
    // The extended mode uses offsets 0 to 10, so 11 channels; the basic mode ends at the zoom's
    // offset 7, so 8 channels, which is the minimum.
    EXPECT_EQ(11u, spot->GetFootprint(spot->GetMode(1)));
    EXPECT_EQ(8u, spot->GetMinFootprint());
    EXPECT_EQ(11u, spot->GetMaxFootprint());
    const CPrxPersWheel* gobos = spot->GetWheel(ucGobo, 0);
    ASSERT_NE(nullptr, gobos);
    EXPECT_EQ("STANDARD_STAR", gobos->GetSlot(1)->GetGoboId());
    ASSERT_NE(nullptr, gobos->GetSlot(1)->GetGobo());
    EXPECT_EQ("Star", gobos->GetSlot(1)->GetGobo()->GetStem());
    // The second gobo slot holds a Shake range, which is what makes the wheel report shake.
    EXPECT_TRUE(gobos->HasShake());
    // The engine does not know the third gobo either: no identifier.
    EXPECT_EQ("", gobos->GetSlot(2)->GetGoboId());
    EXPECT_EQ(3u, spot->GetWheel(ucPrism, 0)->GetSlot(0)->GetFacet());
    EXPECT_EQ(5.0f, spot->GetWheel(ucLamp, 0)->GetTime());
    EXPECT_EQ(2u, spot->GetCountChange());
}

// The interface's own gobo folders lack a gobo the engine has (and hold a
// version-control folder): the slot keeps the engine's identifier, so the
// model is confirmed all the same.
TEST_F(PersMirror, AGoboTheInterfaceLacksDoesNotKeepTheModelUnconfirmed)
{
    CMirrorBench bench(IdleShow(), WriteUserFile);
    const fs::path folder = bench.folders.temp.Path() / "gobo";
    fs::create_directories(folder / "Standard");
    fs::create_directories(folder / ".svn");
    // Every gobo image of the built Standard library is copied except Star.bmp, once into a
    // Standard folder and once into a hidden folder.
    const fs::path built = fs::path(TAVRIK_EXE).parent_path() / "glyphs" / "gobo" / "Standard";
    for (fs::directory_iterator it(built), end; it != end; ++it)
    {
        if (it->path().filename() != "Star.bmp")
        {
            fs::copy_file(it->path(), folder / "Standard" / it->path().filename());
            fs::copy_file(it->path(), folder / ".svn" / it->path().filename());
        }
    }
    bench.root.GetGoboManager()->Load(folder);
    // Only one library is counted, so the hidden folder is not taken as a gobo library.
    ASSERT_EQ(1u, bench.root.GetGoboManager()->GetCountLibrary());
    ASSERT_TRUE(bench.Start());
    LoadUser(bench);
    bench.Seconds(5.0f);
    EXPECT_EQ(0u, bench.root.GetPersManager()->GetCountResyncPending());
    EXPECT_TRUE(check.Check(bench.root, bench.engine));
    CPrxPersModel* spot = Model(bench, "Kelmar Test", "Bright Spot");
    // The slot still names the star gobo though the interface has no image for it: the identifier
    // stays and only the gobo object is null.
    const CPrxPersSlot* star = spot->GetWheel(ucGobo, 0)->GetSlot(1);
    EXPECT_EQ("STANDARD_STAR", star->GetGoboId());
    EXPECT_EQ(nullptr, star->GetGobo());
    EXPECT_EQ("STANDARD_STAR", star->GetValue().GetString());
    EXPECT_FALSE(bench.log.Mentions("Proxy", "Resync of"));
}

// The first fill asks every object for its state once: no request leaves
// twice for the same object.
TEST_F(PersMirror, TheFirstFillAsksEachObjectOnce)
{
    CMirrorBench bench(IdleShow(), WriteUserFile);
    // Keys hold class, command and every level index, so the same command sent to two different
    // objects counts twice under two keys, not once under one.
    std::map<std::tuple<int, int, std::vector<int>>, int> asked;
    uint64_t total = 0;
    // Pops every list the interface sent, counts its library requests, and only then submits the
    // list so the engine still answers it.
    const auto countOutgoing = [&]()
    {
        std::vector<CMacroList> sent;
        while (!bench.engine.IsIncomingEmpty())
        {
            sent.push_back(bench.engine.PopIncoming());
        }
        for (const CMacroList& list : sent)
        {
            for (unsigned int i = 0; i < list.GetCount(); ++i)
            {
                const CMacro macro = list.GetMacro(i);
                const int classId = static_cast<int>(macro.GetClassId());
                const int command = static_cast<int>(macro.GetCommand());
                // The library's classes; polls and their confirmations are
                // counted by the resync tests.
                if (classId > 33 || command == 175 || command == 445)
                {
                    continue;
                }
                std::vector<int> path;
                for (int level = 0; level < CMacro::kLevels; ++level)
                {
                    path.push_back(macro.GetIndex(level));
                }
                ++asked[std::make_tuple(classId, command, path)];
                ++total;
            }
            bench.engine.Submit(list);
        }
    };
    // The whole tree is requested before the first frame; each frame gives the engine two ticks
    // before its answers are delivered and the interface ticks.
    bench.root.RequestAll();
    for (int frame = 0; frame < 200; ++frame)
    {
        countOutgoing();
        bench.engine.Tick();
        bench.engine.Tick();
        bench.engine.DeliverOutgoing(CMirrorBench::kFrameSeconds);
        bench.root.Tick(CMirrorBench::kFrameSeconds);
    }
    // Counts what the last frame sent, so no request goes uncounted.
    countOutgoing();
    ASSERT_TRUE(check.Check(bench.root, bench.engine));
    int twice = 0;
    for (const auto& entry : asked)
    {
        if (entry.second > 1)
        {
            ++twice;
            // Each object asked more than once is reported by class, command and count.
            ADD_FAILURE() << "class " << std::get<0>(entry.first) << " command " << std::get<1>(entry.first)
                          << " asked " << entry.second << " times";
        }
    }
    EXPECT_EQ(0, twice);
    // Printed for information only; the totals are not asserted.
    std::printf("first fill of the factory library and the colours: %llu requests, %zu objects asked\n",
                static_cast<unsigned long long>(total), asked.size());
}

namespace
{
// What a fixture mirror does with the offers of the library: binds its
// references late.
class CBoundRefs
{
public:
    // Builds one reference per engine fixture from its personality text, then hooks object
    // creation so references bind as the mirror builds the models they name.
    CBoundRefs(CMirrorBench& bench) : m_manager(bench.root.GetPersManager())
    {
        CFixtureManager* patch = bench.engine.GetFixtureManager();
        for (uint32_t i = 0; i < patch->GetCountFixture(); ++i)
        {
            refs.push_back(std::make_unique<CPrxPersRef>());
            refs.back()->SetFromText(patch->GetFixture(static_cast<int>(i))->GetPersonalityText(), m_manager,
                                     false);
        }
        // The lambda captures this, so the hook must be removed in the destructor before the
        // object goes.
        m_hook = m_manager->AddCreatedHook(
            [this](CPrxPersSub* object)
            {
                // Models and modes have their own calls; any other created object goes to
                // OnSubCreated.
                for (const auto& ref : refs)
                {
                    if (object->GetClassId() == TCmdClass::PersModel)
                    {
                        ref->OnModelCreated(static_cast<CPrxPersModel*>(object));
                    }
                    else if (object->GetClassId() == TCmdClass::PersMode)
                    {
                        ref->OnModeCreated(static_cast<CPrxPersMode*>(object));
                    }
                    else
                    {
                        ref->OnSubCreated(object);
                    }
                }
            });
    }
    ~CBoundRefs() { m_manager->RemoveCreatedHook(m_hook); }

    ::testing::AssertionResult AgreeWithTheEngine(CMirrorBench& bench) const
    {
        CFixtureManager* patch = bench.engine.GetFixtureManager();
        for (size_t i = 0; i < refs.size(); ++i)
        {
            CFixture* fixture = patch->GetFixture(static_cast<int>(i));
            const CPrxPersRef& ref = *refs[i];
            const CPersRef engine = fixture->GetPersRef();
            if (ref.GetText() != fixture->GetPersonalityText())
            {
                return ::testing::AssertionFailure() << "fixture " << i << ": text " << ref.GetText()
                                                     << ", engine " << fixture->GetPersonalityText();
            }
            if (!ref.IsComplete() || ref.GetModel()->GetLabel() != engine.GetModel()->GetLabel())
            {
                return ::testing::AssertionFailure()
                       << "fixture " << i << " is not bound: " << ref.GetText() << " manufacturer "
                       << (ref.GetManufacturer() ? "bound" : "none") << ", model "
                       << (ref.GetModel() ? "bound" : "none");
            }
            if (ref.GetFootprint() != engine.GetFootprint())
            {
                return ::testing::AssertionFailure()
                       << "fixture " << i << ": footprint " << ref.GetFootprint() << ", engine "
                       << engine.GetFootprint();
            }
            for (uint32_t type = 0; type < kUnitTypeCount; ++type)
            {
                if (ref.Supports(static_cast<UnitType>(type)) != engine.Supports(static_cast<UnitType>(type)))
                {
                    return ::testing::AssertionFailure() << "fixture " << i << ": support of type " << type;
                }
            }
        }
        return ::testing::AssertionSuccess();
    }

    // Held by pointer so each reference keeps its address while the vector grows and the hook
    // runs.
    std::vector<std::unique_ptr<CPrxPersRef>> refs;

private:
    CPrxPersManager* m_manager;
    int m_hook;
};
} // namespace

// A user manufacturer added before the factory one whose models the patch
// uses: the factory mirror is rebuilt under the references, which let go
// and bind again, their texts unchanged throughout.
TEST_F(PersMirror, AManufacturerInsertedBeforeThePatchedOnesRebindsTheReferences)
{
    CMirrorBench bench(IdleShow());
    ASSERT_TRUE(bench.Start());
    bench.Seconds(3.0f);
    CBoundRefs fixtures(bench);
    // The idle show patches 48 fixtures, one reference each.
    ASSERT_EQ(48u, fixtures.refs.size());
    ASSERT_TRUE(fixtures.AgreeWithTheEngine(bench));
    CPrxPersManager* manager = bench.root.GetPersManager();
    CPrxPersManufacturer* generic = manager->GetManufacturer(0);

    // The new manufacturer goes at index 0, shifting the factory one to index 1 as the next check
    // shows.
    manager->AddManufacturer();
    bench.Frame();
    // The old models are gone, the references still read as the engine's.
    EXPECT_EQ(generic, manager->GetManufacturer(1));
    // Each reference loses its model but keeps the factory manufacturer and its text, until the
    // rebuilt models are created and the hook binds them again.
    for (const auto& ref : fixtures.refs)
    {
        EXPECT_EQ(nullptr, ref->GetModel());
        EXPECT_EQ(generic, ref->GetManufacturer());
    }
    ASSERT_TRUE(bench.Settle(400));
    bench.Seconds(3.0f);
    EXPECT_TRUE(check.Check(bench.root, bench.engine));
    EXPECT_TRUE(manager->GetManufacturer(0)->IsUser());
    EXPECT_TRUE(fixtures.AgreeWithTheEngine(bench));
    EXPECT_EQ(0u, manager->GetCountResyncPending());
    // The add is undone: the user manufacturer goes, and with the count
    // trimmed from the back, Generic's mirror goes too and is built again
    // in the place before it; the references bind to it by name.
    bench.root.Undo();
    ASSERT_TRUE(bench.Settle(400));
    bench.Seconds(3.0f);
    EXPECT_EQ(1u, manager->GetCountManufacturer());
    EXPECT_TRUE(check.Check(bench.root, bench.engine));
    EXPECT_TRUE(fixtures.AgreeWithTheEngine(bench));
}

namespace
{
CPrxPersModel* UserSpot(CMirrorBench& bench)
{
    // Null when the user manufacturer is missing, so callers can tell it has gone.
    CPrxPersManufacturer* user = bench.root.GetPersManager()->FindUserManufacturer("Kelmar Test");
    return user ? user->FindModel("Bright Spot") : nullptr;
}
} // namespace

// Each undoable edit, its undo and its redo leave the engine's library as
// before and after, and the mirror equal to it.
TEST_F(PersMirror, UndoableEditsRoundTrip)
{
    // A change-log entry takes the clock's time: the same for the redo.
    CPersModel::SetClock([](CDate& date, CTimeValue& time)
                         { date = CDate(2026, 6, 1), time = CTimeValue(); });
    // Restores the clock when the test leaves by any path, including a failed ASSERT.
    struct SClockBack
    {
        ~SClockBack() { CPersModel::SetClock(nullptr); }
    } clockBack;
    CMirrorRoundTrip runner(check);
    using Op = std::function<void(CMirrorBench&)>;
    // Turns an edit on the user model into an operation on a bench, so every row runs the same
    // way.
    const auto spot = [](const std::function<void(CPrxPersModel&)>& edit)
    { return [edit](CMirrorBench& bench) { edit(*UserSpot(bench)); }; };
    const std::vector<std::pair<std::string, Op>> rows = {
        {"model label", spot([](CPrxPersModel& m) { m.SetLabel("Brighter <\"&'> Spot"); })},
        {"model alias", spot([](CPrxPersModel& m) { m.SetAlias("b2"); })},
        {"model class", spot([](CPrxPersModel& m) { m.SetClass(fcScanner); })},
        {"pan angle", spot([](CPrxPersModel& m) { m.SetPanAngle(360.0f); })},
        {"tilt angle", spot([](CPrxPersModel& m) { m.SetTiltAngle(180.0f); })},
        {"matrix width", spot([](CPrxPersModel& m) { m.SetMatrixWidth(3); })},
        {"matrix mapping", spot([](CPrxPersModel& m) { m.SetMatrixMapping(2); })},
        {"add mode", spot([](CPrxPersModel& m) { m.AddMode(); })},
        {"remove the first mode", spot([](CPrxPersModel& m) { m.RemoveModes({m.GetMode(0)}); })},
        {"remove every mode", spot([](CPrxPersModel& m) { m.RemoveAllModes(); })},
        {"paste a mode", spot(
                             [](CPrxPersModel& m)
                             {
                                 CClipboardPersMode mode;
                                 mode.Set(*m.GetMode(1));
                                 m.PasteMode(mode);
                             })},
        {"mode label", spot([](CPrxPersModel& m) { m.GetMode(1)->SetLabel("Full"); })},
        {"mode cells added", spot([](CPrxPersModel& m) { m.GetMode(1)->AddSub(2); })},
        {"mode cell removed",
         spot([](CPrxPersModel& m) { m.GetMode(1)->RemoveSubs({m.GetMode(1)->GetSub(0)}); })},
        {"model cells added", spot([](CPrxPersModel& m) { m.AddSub(3); })},
        {"add a wheel", spot([](CPrxPersModel& m) { m.AddWheel(ucFrost, false); })},
        {"remove wheels in the middle", spot(
                                            [](CPrxPersModel& m) {
                                                // The wheels are given at index 3 then 1, so the
                                                // removal is not given them in index order.
                                                m.RemoveWheels({m.GetWheelByIndex(3), m.GetWheelByIndex(1)});
                                            })},
        {"paste wheels", spot(
                             [](CPrxPersModel& m)
                             {
                                 CClipboardPersWheel wheel;
                                 wheel.Set(*m.GetWheel(ucColourFix, 0));
                                 m.GetMode(0)->PasteWheels({wheel});
                             })},
        {"move a wheel", spot([](CPrxPersModel& m) { m.MoveWheel(m.GetWheelByIndex(0), 2); })},
        {"change log", spot([](CPrxPersModel& m) { m.AddChange("cid", "More gobos"); })},
        {"wheel label and time",
         spot([](CPrxPersModel& m) { m.GetWheel(ucColourFix, 0)->SetLabel("Colours"); })},
        {"remove a middle slot",
         spot([](CPrxPersModel& m)
              { m.GetWheel(ucGobo, 0)->RemoveSlots({m.GetWheel(ucGobo, 0)->GetSlot(1)}); })},
        {"remove the first wheel range",
         spot([](CPrxPersModel& m)
              { m.GetWheel(ucPosition, 0)->RemoveRanges({m.GetWheel(ucPosition, 0)->GetRange(0)}); })},
        {"clear the colour wheel's slots",
         spot([](CPrxPersModel& m) { m.GetWheel(ucColourFix, 0)->ClearSlots(); })},
        {"remove a slot colour",
         spot([](CPrxPersModel& m) { m.GetWheel(ucColourFix, 0)->GetSlot(1)->RemoveColour(0); })},
        {"slot range removed",
         spot([](CPrxPersModel& m) { m.GetWheel(ucGobo, 0)->GetSlot(1)->RemoveRange(0); })},
        {"range values",
         spot([](CPrxPersModel& m) { m.GetWheel(ucDimmer, 0)->GetRange(0)->SetMinMax(5, 250); })},
        {"range flip", spot([](CPrxPersModel& m) { m.GetWheel(ucDimmer, 0)->GetRange(0)->Flip(); })},
        {"paste a model",
         [](CMirrorBench& bench)
         {
             CClipboardPersModel model;
             model.Set(*UserSpot(bench));
             bench.root.GetPersManager()->FindUserManufacturer("Kelmar Test")->PasteModel(model);
         }},
    };
    // Each row gets a fresh bench and a freshly loaded user manufacturer, so no edit sees
    // another's effects.
    for (const auto& row : rows)
    {
        CMirrorBench bench(IdleShow(), WriteUserFile);
        ASSERT_TRUE(bench.Start());
        LoadUser(bench);
        bench.Seconds(2.0f);
        EXPECT_TRUE(runner.Run(bench, {row.first, row.second, nullptr})) << row.first;
    }
}

// The edits the engine cannot take back exactly are sent without an undo
// part, and the history that indexes the library is cleared.
TEST_F(PersMirror, EditsWithoutUndoClearTheHistory)
{
    CMirrorBench bench(IdleShow(), WriteUserFile);
    ASSERT_TRUE(bench.Start());
    LoadUser(bench);
    using Op = std::function<void(CMirrorBench&)>;
    const std::vector<std::pair<std::string, Op>> rows = {
        {"remove a model",
         [](CMirrorBench& b)
         {
             CPrxPersManufacturer* user = b.root.GetPersManager()->FindUserManufacturer("Kelmar Test");
             user->RemoveModels({user->FindModel("Quad Bar")});
         }},
        {"clear a manufacturer",
         [](CMirrorBench& b) { b.root.GetPersManager()->FindUserManufacturer("Kelmar Test")->Clear(); }},
        {"remove a manufacturer",
         [](CMirrorBench& b) { b.root.GetPersManager()->RemoveUserManufacturers(); }},
    };
    for (const auto& row : rows)
    {
        // Before each row an undoable edit is made so the history is not empty: the model's alias
        // while it exists, and a new manufacturer once the clear has taken the models.
        UserSpot(bench) ? UserSpot(bench)->SetAlias("undoable " + row.first)
                        : bench.root.GetPersManager()->AddManufacturer();
        ASSERT_TRUE(bench.Settle(400));
        ASSERT_TRUE(bench.root.CanUndo()) << row.first;
        row.second(bench);
        ASSERT_TRUE(bench.Settle(400)) << row.first;
        // The edit without undo must leave nothing to undo, where the check above found an undo
        // step.
        EXPECT_FALSE(bench.root.CanUndo()) << row.first;
        bench.Seconds(2.0f);
        EXPECT_TRUE(check.Check(bench.root, bench.engine)) << row.first;
    }
    // After the last row, removing the user manufacturers, none is found by that name.
    EXPECT_EQ(nullptr, bench.root.GetPersManager()->FindUserManufacturer("Kelmar Test"));
}

// A pasted model is the copied one, written by the engine, but for the
// label the engine made unique and the alias a copy does not hold.
TEST_F(PersMirror, APastedModelIsTheCopiedOne)
{
    // The clock is fixed as in the round-trip test, so change entries written during the paste
    // carry known times.
    CPersModel::SetClock([](CDate& date, CTimeValue& time)
                         { date = CDate(2026, 6, 1), time = CTimeValue(); });
    struct SClockBack
    {
        ~SClockBack() { CPersModel::SetClock(nullptr); }
    } clockBack;
    CMirrorBench bench(IdleShow(), WriteUserFile);
    ASSERT_TRUE(bench.Start());
    LoadUser(bench);
    CPrxPersManufacturer* user = bench.root.GetPersManager()->FindUserManufacturer("Kelmar Test");
    for (const char* label : {"Bright Spot", "Quad Bar"})
    {
        CClipboardPersModel payload;
        payload.Set(*user->FindModel(label));
        user->PasteModel(payload);
        ASSERT_TRUE(bench.Settle(400));
        CPersManufacturer* engine = bench.engine.GetPersManager()->FindUserManufacturer("Kelmar Test");
        CPersModel* source = engine->FindModel(label);
        // The engine makes the label unique by adding " - Copy", which is how the pasted model is
        // found.
        CPersModel* pasted = engine->FindModel(std::string(label) + " - Copy");
        ASSERT_NE(nullptr, pasted) << label;
        TiXmlElement a("model");
        TiXmlElement b("model");
        source->WriteXml(&a);
        pasted->WriteXml(&b);
        // The alias is taken from the source and the label set back on the paste, so the two XML
        // texts differ only where the copy is allowed to.
        a.RemoveAttribute("alias");
        b.SetAttribute("label", label);
        TiXmlPrinter pa;
        TiXmlPrinter pb;
        a.Accept(&pa);
        b.Accept(&pb);
        EXPECT_EQ(std::string(pa.CStr()), std::string(pb.CStr())) << label;
    }
    EXPECT_TRUE(check.Check(bench.root, bench.engine));
}
