/*
 * Tests CActionTaskSelection, which turns an action value into a call on a selection chosen by its
 * command; a recording selection logs those calls. Run builds a fresh task for each call, with
 * argument 0 set to true. The All, Clear, Next and Previous commands act on any value, the
 * highlight and wiggle buttons follow the function, a task without a selection does nothing, and
 * the command is written to XML as the feature attribute.
 */
#include "engine/actions/ActionTaskSelection.h"

#include "support/ActionTestSupport.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

namespace
{
class ActionTaskSelection : public ::testing::Test
{
protected:
    ActionLog Run(uint32_t command, uint32_t function, const CValue& value)
    {
        CActionTaskSelection task(nullptr, &selection);
        task.SetCommand(command);
        task.SetFunction(function);
        // Wiggle under Set sends this argument, which is why it logs "on" for an unrelated value.
        task.SetArgument(0, CValue(true));
        log.clear();
        task.Execute(value, 1);
        return log;
    }

    ActionLog log;
    // Declared after log so that the reference it takes is to a constructed object.
    CRecordingSelection selection{log};
};
} // namespace

TEST_F(ActionTaskSelection, StartsWithoutFunctionOrArguments)
{
    CActionTaskSelection task(nullptr, &selection);
    EXPECT_EQ(tfUnknown, task.GetFunction());
    EXPECT_EQ(scSet, task.GetCommand());
    EXPECT_TRUE(task.GetFunctions().empty());
    EXPECT_EQ(vtUnknown, task.GetArgument(0).GetType());
    EXPECT_EQ(tkSelection, task.GetType());
}

TEST_F(ActionTaskSelection, CommandsActOnEveryValue)
{
    struct Case
    {
        uint32_t command;
        const char* call;
    };
    const Case cases[] = {
        {scAll, "SelectAll"}, {scClear, "Clear"}, {scNext, "SelectNext"}, {scPrevious, "SelectPrevious"}};
    for (const Case& c : cases)
    {
        // A press and a release both act.
        EXPECT_EQ(ActionLog{c.call}, Run(c.command, tfUnknown, CValue(1.0f)));
        EXPECT_EQ(ActionLog{c.call}, Run(c.command, tfUnknown, CValue(0.0f)));
    }
    // These commands, including the out-of-range 40, log nothing under tfUnknown.
    const uint32_t idle[] = {scSet, scToggle, scOdd, scEven, scInvert, scUnknown, 40u};
    for (uint32_t command : idle)
    {
        EXPECT_TRUE(Run(command, tfUnknown, CValue(1.0f)).empty()) << command;
    }
}

TEST_F(ActionTaskSelection, HighlightAndWiggleButtons)
{
    // Highlight presses only above one half. Inverted control flips the result, so true releases
    // and 0.2 presses, and Control ignores an Unsigned value.
    EXPECT_EQ(ActionLog{"SetHighlightButton off"}, Run(scHighlight, tfUnknown, CValue(0.5f)));
    EXPECT_EQ(ActionLog{"SetHighlightButton on"}, Run(scHighlight, tfUnknown, CValue(0.6f)));
    EXPECT_EQ(ActionLog{"SetHighlightButton off"}, Run(scHighlight, tfInvertedControl, CValue(true)));
    EXPECT_EQ(ActionLog{"SetHighlightButton on"}, Run(scHighlight, tfInvertedControl, CValue(0.2f)));
    EXPECT_TRUE(Run(scHighlight, tfControl, CValue(3u)).empty());
    // Set takes the first argument, whatever the value.
    EXPECT_EQ(ActionLog{"SetWiggleButton on"}, Run(scWiggle, tfSet, CValue(3u)));
    EXPECT_EQ(ActionLog{"SetWiggleButton on"}, Run(scWiggle, tfControl, CValue(true)));
}

TEST_F(ActionTaskSelection, WithoutSelectionNothingHappens)
{
    for (uint32_t command = 0; command <= scUnknown; ++command)
    {
        CActionTaskSelection task(nullptr, nullptr);
        task.SetCommand(command);
        task.Execute(CValue(1.0f), 1);
    }
    EXPECT_TRUE(log.empty());
}

TEST_F(ActionTaskSelection, TheCommandRoundTripsAsFeature)
{
    CActionTaskSelection task(nullptr, &selection);
    task.SetCommand(scWiggle);
    TiXmlElement element("task");
    task.WriteXml(&element);
    // The command is written under "feature", and the function, never set, is written as
    // "Unknown".
    EXPECT_STREQ("Wiggle", element.Attribute("feature"));
    EXPECT_STREQ("Unknown", element.Attribute("function"));
    CActionTaskSelection read(nullptr, &selection);
    read.ReadXml(&element);
    EXPECT_EQ(scWiggle, read.GetCommand());

    TiXmlElement bare("task");
    CActionTaskSelection plain(nullptr, &selection);
    plain.SetCommand(scClear);
    CActionTaskSelection fromBare(nullptr, &selection);
    fromBare.ReadXml(&bare);
    // An element without a feature attribute leaves the default Set command.
    EXPECT_EQ(scSet, fromBare.GetCommand());
}
