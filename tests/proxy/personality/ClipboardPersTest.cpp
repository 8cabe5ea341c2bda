/*
 * Tests the clipboard copies of personality objects, from ranges and wheels up to modes, models
 * and manufacturers. Each copy takes its values from a proxy with Set and replays them as macros
 * through Apply calls, given the indices of the place to write to. The fixture builds one
 * manufacturer with two models on a personality bench and fills the first with a colour wheel, two
 * cells with a dimmer wheel each, a mode and a change entry, so Set has known content. The tests
 * compare the replayed command and class sequences, the indices the macros carry, and which values
 * are left out because a freshly created object already holds them.
 */
#include "proxy/personality/ClipboardPersManufacturer.h"

#include "engine/personality/ChannelFunction.h"
#include "proxy/personality/ClipboardPersChange.h"
#include "proxy/personality/ClipboardPersMode.h"
#include "proxy/personality/ClipboardPersModel.h"
#include "proxy/personality/ClipboardPersRange.h"
#include "proxy/personality/ClipboardPersSlot.h"
#include "proxy/personality/ClipboardPersSub.h"
#include "proxy/personality/ClipboardPersWheel.h"
#include "proxy/personality/PrxPersRange.h"
#include "support/PersProxyTestSupport.h"
#include "util/Colour16.h"

#include <gtest/gtest.h>

namespace
{
using Bench = CPersProxyBench;

// Lists the command of each macro in list order, so a whole replay can be compared with one
// expected vector.
std::vector<int> CommandsOf(const CMacroList& list)
{
    std::vector<int> commands;
    for (unsigned int i = 0; i < list.GetCount(); ++i)
    {
        commands.push_back(static_cast<int>(list.GetMacro(i).GetCommand()));
    }
    return commands;
}

// Same walk as CommandsOf but for class ids, which tell the level each macro writes to.
std::vector<int> ClassesOf(const CMacroList& list)
{
    std::vector<int> classes;
    for (unsigned int i = 0; i < list.GetCount(); ++i)
    {
        classes.push_back(static_cast<int>(list.GetMacro(i).GetClassId()));
    }
    return classes;
}

// Acme's model "Spot" ([0, 0]): one own wheel (a colour wheel with one slot
// of two colours and one range, and one range of its own), two own cells
// with a dimmer wheel each, one mode, one change-log entry.
class ClipboardPersTest : public ::testing::Test
{
protected:
    // Paths give one index per level: {0, 0} is model 0 of manufacturer 0, a third index picks a
    // wheel or mode, a fourth a slot or range.
    ClipboardPersTest()
    {
        bench.AddManufacturers({"Acme"});
        bench.AddModels(0, {"Spot", "Bar"});
        bench.AddWheels(TCmdClass::PersModel, {0, 0}, {ucColourFix});
        Deliver(TCmdClass::PersModelWheel, TCmdCommand::GetLabel, {0, 0, 0}, CValue("Colours"));
        Deliver(TCmdClass::PersModelWheel, TCmdCommand::ccGetTime, {0, 0, 0}, CValue(2.5f));
        Deliver(TCmdClass::PersModelWheel, TCmdCommand::ccGetCountSlot, {0, 0, 0}, CValue(1u));
        Deliver(TCmdClass::PersModelWheel, TCmdCommand::ccGetCountRange, {0, 0, 0}, CValue(1u));
        // Delivers 3 and the scroll function for command 459 to the wheel's own range; the
        // function is read back later from the replay.
        Deliver(TCmdClass::PersModelRange, static_cast<TCmdCommand>(459), {0, 0, 0, 0}, CValue(3u),
                CValue(static_cast<uint32_t>(cfScroll)));
        Deliver(TCmdClass::PersModelRange, TCmdCommand::ccGetMinMax, {0, 0, 0, 0}, CValue(10u), CValue(20u));
        Deliver(TCmdClass::PersModelSlot, TCmdCommand::GetCount, {0, 0, 0, 0}, CValue(2u));
        Deliver(TCmdClass::PersModelSlot, TCmdCommand::ccGetCountRange, {0, 0, 0, 0}, CValue(1u));
        // Colour 0 is RGBA(255, 0, 0, 255) labelled "Red", colour 1 is RGBA(255, 1, 0, 255)
        // labelled "Redder"; the slot count of 2 is delivered first so both have a place.
        for (int c = 0; c < 2; ++c)
        {
            CValue colour(vtColour);
            colour.AddColour(CColour16(CRgba(255, static_cast<uint8_t>(c), 0, 255)));
            Deliver(TCmdClass::PersModelSlotColour, TCmdCommand::GetValue, {0, 0, 0, 0, c}, colour,
                    CValue(c == 0 ? "Red" : "Redder"));
        }
        Deliver(TCmdClass::PersModel, TCmdCommand::GetCountSub, {0, 0}, CValue(2u));
        bench.AddWheels(TCmdClass::PersModelSub, {0, 0, 0}, {ucDimmer});
        bench.AddWheels(TCmdClass::PersModelSub, {0, 0, 1}, {ucDimmer});
        Deliver(TCmdClass::PersModel, TCmdCommand::GetCountMode, {0, 0}, CValue(1u));
        Deliver(TCmdClass::PersMode, TCmdCommand::GetLabel, {0, 0, 0}, CValue("16ch"));
        Deliver(TCmdClass::PersModel, TCmdCommand::ccGetCountChange, {0, 0}, CValue(1u));
        Deliver(TCmdClass::PersChange, TCmdCommand::GetUser, {0, 0, 0}, CValue("ann"));
        // The model pointer is taken only after Done, once the bench has finished building the
        // proxies.
        bench.Done();
        spot = bench.Manager().GetManufacturer(0)->GetModel(0);
    }

    // Both values default to empty CValues, so most deliveries pass just one.
    void Deliver(TCmdClass classId, TCmdCommand command, std::initializer_list<int> path,
                 const CValue& value = CValue(), const CValue& second = CValue())
    {
        bench.Deliver(Bench::At(classId, command, path, value, second));
    }

    Bench bench;
    CPrxPersModel* spot = nullptr;
};
} // namespace

TEST_F(ClipboardPersTest, RangesSendOnlyWhatDiffersFromANewRange)
{
    CClipboardPersRange plain;
    CMacroList list;
    // A new range replays a single macro carrying 0; the four indices fill levels 0 to 3, so level
    // 4 stays -1.
    plain.ApplyModel(list, 1, 2, 3, 4);
    EXPECT_EQ((std::vector<int>{245}), CommandsOf(list));
    EXPECT_EQ(0u, list.GetMacro(0).GetValue().GetUnsigned());
    EXPECT_EQ(4, list.GetMacro(0).GetIndex3());
    EXPECT_EQ(-1, list.GetMacro(0).GetIndex4());
    EXPECT_EQ(static_cast<uint32_t>(cfControl), plain.GetFunction());

    CClipboardPersRange range;
    // The copy takes 10 and 20 as minimum and maximum, which differ from a new range and so are
    // sent after the first macro.
    range.Set(*spot->GetWheelByIndex(0)->GetRange(0));
    CMacroList full;
    // Seven indices fill levels 0 to 6 of a mode's cell slot range, the last (7) landing at level
    // 6.
    range.ApplyModeSubSlot(full, 1, 2, 3, 4, 5, 6, 7);
    EXPECT_EQ((std::vector<int>{245, 239, 241}), CommandsOf(full));
    EXPECT_EQ(TCmdClass::PersModeSubSlotRange, full.GetMacro(0).GetClassId());
    EXPECT_EQ(7, full.GetMacro(0).GetIndex6());
    EXPECT_EQ(10u, full.GetMacro(1).GetValue().GetUnsigned());
    EXPECT_EQ(20u, full.GetMacro(2).GetValue().GetUnsigned());
}

TEST_F(ClipboardPersTest, AWheelReplaysItsSlotsBeforeItsRanges)
{
    CClipboardPersWheel empty;
    EXPECT_EQ(static_cast<uint32_t>(ucParked), empty.GetType());
    CMacroList list;
    // Only command 339 is sent, carrying -1.0, with no label, slots or ranges.
    empty.ApplyModel(list, 0, 1, 2);
    EXPECT_EQ((std::vector<int>{339}), CommandsOf(list));
    EXPECT_EQ(-1.0f, list.GetMacro(0).GetValue().GetFloat());

    CClipboardPersWheel wheel;
    wheel.Set(*spot->GetWheelByIndex(0));
    EXPECT_EQ(static_cast<uint32_t>(ucColourFix), wheel.GetType());
    EXPECT_EQ(2.5f, wheel.GetTime());
    CMacroList replay;
    // The copied wheel with time 2.5 replays eleven macros across wheel, slot, slot colour and
    // range classes.
    wheel.ApplyMode(replay, 0, 1, 2, 3);
    // Time, label, the slot (its two colours, its range), then the range.
    EXPECT_EQ((std::vector<int>{339, 14, 77, 83, 83, 81, 245, 81, 245, 239, 241}), CommandsOf(replay));
    EXPECT_EQ((std::vector<int>{10, 10, 10, 11, 11, 11, 27, 10, 23, 23, 23}), ClassesOf(replay));
    EXPECT_FALSE(replay.GetMacro(2).GetValue().GetBool());
    // The colour labels travel as the second value of their colour macros, at colour indices 0 and
    // 1.
    EXPECT_EQ("Red", replay.GetMacro(3).GetSecondValue().GetString());
    EXPECT_EQ("Redder", replay.GetMacro(4).GetSecondValue().GetString());
    EXPECT_EQ(0, replay.GetMacro(3).GetIndex4());
    EXPECT_EQ(0, replay.GetMacro(6).GetIndex5());
    EXPECT_EQ(static_cast<uint32_t>(cfScroll), replay.GetMacro(7).GetValue().GetUnsigned());
    // A slot without a gobo and with one facet sends neither.
    for (unsigned int i = 0; i < replay.GetCount(); ++i)
    {
        EXPECT_NE(TCmdCommand::ccSetGobo, replay.GetMacro(i).GetCommand());
        EXPECT_NE(TCmdCommand::ccSetFacet, replay.GetMacro(i).GetCommand());
    }
    // Past-the-end indices return an empty slot and a default range with the control function
    // rather than failing.
    EXPECT_EQ(0u, wheel.GetSlot(4).GetCountRange());
    EXPECT_EQ(static_cast<uint32_t>(cfControl), wheel.GetRange(9).GetFunction());
}

TEST_F(ClipboardPersTest, ModesAndCellsReplayTheirWheels)
{
    CClipboardPersMode mode;
    mode.Set(*spot->GetMode(0));
    CMacroList bare;
    mode.Apply(bare, 0, 1, 2);
    // A mode with no cells or wheels replays only two settings, with the values 0 and 9.
    EXPECT_EQ((std::vector<int>{345, 343}), CommandsOf(bare));
    EXPECT_EQ((std::vector<int>{7, 7}), ClassesOf(bare));
    EXPECT_EQ(0u, bare.GetMacro(0).GetValue().GetUnsigned());
    EXPECT_EQ(9u, bare.GetMacro(1).GetValue().GetUnsigned());

    CClipboardPersSub cell;
    cell.Set(*spot->GetSub(1));
    CMacroList cellList;
    // A cell's own replay sends its creation without a second value at level 3 (-1); its dimmer
    // wheel macro lands at level 3 index 0.
    cell.ApplyModel(cellList, 0, 1, 2);
    EXPECT_EQ((std::vector<int>{26, 339}), CommandsOf(cellList));
    EXPECT_EQ(vtUnknown, cellList.GetMacro(0).GetSecondValue().GetType());
    EXPECT_EQ(-1, cellList.GetMacro(0).GetIndex3());
    EXPECT_EQ(0, cellList.GetMacro(1).GetIndex3());

    // The model as its own mode: two cells and its wheel.
    CClipboardPersMode asMode;
    // Set from a model copies its cells and wheels into the mode copy.
    asMode.Set(*spot);
    CMacroList list;
    asMode.Apply(list, 0, 1, 2);
    const std::vector<int> commands = CommandsOf(list);
    // Each of the two cells replays 17, 26 and 339, and the model's own wheel follows with 26;
    // only the first seven commands are fixed here.
    EXPECT_EQ((std::vector<int>{17, 26, 339, 17, 26, 339, 26}),
              std::vector<int>(commands.begin(), commands.begin() + 7));
    // Macro 4 belongs to the second cell, so its level-3 index is 1.
    EXPECT_EQ(1, list.GetMacro(4).GetIndex3());
    EXPECT_FALSE(list.GetMacro(6).GetSecondValue().GetBool());
    EXPECT_EQ(vtBool, list.GetMacro(6).GetSecondValue().GetType());
    EXPECT_EQ(345, commands[commands.size() - 2]);
    // Index 5 is past the two cells and gives an empty cell with no wheels.
    EXPECT_EQ(0u, asMode.GetSub(5).GetCountWheel());
    // A new Set leaves only the new content.
    asMode.Set(*spot->GetMode(0));
    EXPECT_EQ(0u, asMode.GetCountSub());
    EXPECT_EQ(0u, asMode.GetCountWheel());
}

TEST_F(ClipboardPersTest, AModelReplaysItsPartsThenItsSettings)
{
    CClipboardPersModel empty;
    // A new model copy holds 18, 9 and 180.0 before any Set.
    EXPECT_EQ(18u, empty.GetFixtureClass());
    EXPECT_EQ(9u, empty.GetMatrixMapping());
    EXPECT_EQ(180.0f, empty.GetPanAngle());
    CMacroList bare;
    // An empty copy still sends its settings so the target model matches a new one.
    empty.Apply(bare, 1, 2);
    // The engine's own first log entry goes, as the copy has none.
    EXPECT_EQ((std::vector<int>{136, 92, 55, 345, 343}), CommandsOf(bare));
    EXPECT_EQ(18u, bare.GetMacro(2).GetValue().GetUnsigned());

    CClipboardPersModel model;
    model.Set(*spot);
    CMacroList list;
    model.Apply(list, 1, 2);
    std::vector<int> top;
    for (unsigned int i = 0; i < list.GetCount(); ++i)
    {
        // Only macros of the model class are kept, so the order of its own parts and settings can
        // be read without their contents.
        if (list.GetMacro(i).GetClassId() == TCmdClass::PersModel)
        {
            top.push_back(static_cast<int>(list.GetMacro(i).GetCommand()));
        }
    }
    // Mode, two cells, the wheel, then the settings; the first log entry
    // takes over the engine's.
    EXPECT_EQ((std::vector<int>{30, 17, 17, 26, 92, 55, 345, 343}), top);
    const std::vector<int> commands = CommandsOf(list);
    // Command 135 never appears and 185 appears once, since the copy's one change entry takes the
    // engine's first.
    EXPECT_EQ(0, std::count(commands.begin(), commands.end(), 135));
    EXPECT_EQ(1, std::count(commands.begin(), commands.end(), 185));
    // The mode's creation comes first and carries its label.
    EXPECT_EQ("16ch", list.GetMacro(0).GetValue().GetString());

    CClipboardPersManufacturer manufacturer;
    manufacturer.Set(*bench.Manager().GetManufacturer(0));
    EXPECT_EQ(2u, manufacturer.GetCountModel());
    CMacroList all;
    // The manufacturer index 3 is used as level 0; each model starts with an Add carrying its
    // label and no model index yet, and the macro after it is at model index 0.
    manufacturer.Apply(all, 3);
    EXPECT_EQ(TCmdCommand::Add, all.GetMacro(0).GetCommand());
    EXPECT_EQ("Spot", all.GetMacro(0).GetValue().GetString());
    EXPECT_EQ(3, all.GetMacro(0).GetIndex0());
    EXPECT_EQ(-1, all.GetMacro(0).GetIndex1());
    EXPECT_EQ(0, all.GetMacro(1).GetIndex1());
    std::vector<std::string> added;
    for (unsigned int i = 0; i < all.GetCount(); ++i)
    {
        if (all.GetMacro(i).GetClassId() == TCmdClass::PersManufacturer)
        {
            added.push_back(all.GetMacro(i).GetValue().GetString());
        }
    }
    EXPECT_EQ((std::vector<std::string>{"Spot", "Bar"}), added);
    EXPECT_EQ("ann", model.GetChange(0).GetUser());
    // A copy holds values only.
    CClipboardPersManufacturer copy(manufacturer);
    manufacturer.Set(*bench.Manager().GetManufacturer(0));
    EXPECT_EQ(2u, copy.GetCountModel());
}
