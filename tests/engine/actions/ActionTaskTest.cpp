/*
 * Tests for CActionTask and the subclasses built on it. CProbeTask lets each test pick the allowed
 * functions and the kinds of the two argument slots, so the base class's own logic is what gets
 * checked: function validation, setting arguments with change notices, and writing and reading the
 * two arguments as XML. Written prints a task's XML as one line of text. Parsed builds a document
 * whose root element a task then reads. The last two tests use the playback, special, selection
 * and trigger classes to check copying and codes that have no name.
 */
#include "engine/actions/ActionTask.h"

#include "engine/actions/ActionTaskPlayback.h"
#include "engine/actions/ActionTaskSelection.h"
#include "engine/actions/ActionTaskSpecial.h"
#include "engine/actions/ActionTrigger.h"
#include "engine/core/Observer.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <set>
#include <string>
#include <vector>

namespace
{
// A task whose allowed functions the test chooses; it keeps the argument
// kinds it is given.
class CProbeTask : public CActionTask
{
public:
    // Calls BuildFunctions itself once m_allowed is initialised, because a virtual call made
    // inside the base constructor would not reach this override, and so m_functions would not hold
    // the chosen set.
    explicit CProbeTask(std::set<uint32_t> allowed)
        : CActionTask(nullptr, tkSpecial), m_allowed(std::move(allowed))
    {
        BuildFunctions();
    }
    void Execute(const CValue&, uint32_t) override {}
    void BuildFunctions() override { m_functions = m_allowed; }
    // Counts each call so a test can check how often the base reconfigures the argument slots; the
    // first test expects exactly one after construction plus one SetFunction.
    void ConfigureArguments() override { ++configured; }
    // Resets both slots to the given kinds, which decides how many argument children WriteXml
    // emits and what ReadXml parses text into.
    void SetArgumentKinds(TValueType first, TValueType second)
    {
        m_arguments[0].Reset(first);
        m_arguments[1].Reset(second);
    }

    int configured = 0;

private:
    // The function codes BuildFunctions copies into the base's m_functions; an empty set leaves
    // the task no valid function.
    std::set<uint32_t> m_allowed;
};

// Records every notification code in arrival order, so a test can assert both which notices were
// sent and their sequence.
class CCodes : public CObserver
{
public:
    void Update(CSubject*, int code) override { codes.push_back(code); }
    std::vector<int> codes;
};

// Stream printing puts the element on a single line with no indentation, so the expected strings
// can be compared exactly.
std::string Written(CActionTask& task)
{
    TiXmlElement element("task");
    task.WriteXml(&element);
    TiXmlPrinter printer;
    printer.SetStreamPrinting();
    element.Accept(&printer);
    return printer.CStr();
}

TiXmlDocument Parsed(const std::string& xml)
{
    TiXmlDocument document;
    document.Parse(xml.c_str());
    return document;
}
} // namespace

// The probe starts at tfSet although tfSet is not allowed, so neither construction nor SetFunction
// validates. CheckFunction keeps an allowed code; otherwise, with allowed {tfControl, tfPulse},
// tfToggle becomes tfControl. With nothing allowed the result is tfUnknown.
TEST(ActionTask, CheckFunctionKeepsAnAllowedFunctionOrTakesTheLowest)
{
    CProbeTask task({tfControl, tfPulse});
    EXPECT_EQ(tfSet, task.GetFunction());
    // Setting does not check.
    task.SetFunction(tfToggle);
    EXPECT_EQ(tfToggle, task.GetFunction());
    EXPECT_EQ(1, task.configured);
    task.CheckFunction();
    EXPECT_EQ(tfControl, task.GetFunction());
    task.SetFunction(tfPulse);
    task.CheckFunction();
    EXPECT_EQ(tfPulse, task.GetFunction());

    CProbeTask none({});
    none.CheckFunction();
    EXPECT_EQ(tfUnknown, none.GetFunction());
}

TEST(ActionTask, SettingAnEqualArgumentChangesAndNotifiesNothing)
{
    CProbeTask task({tfSet});
    CCodes observer;
    observer.Observe(&task);
    // Argument 0 already holds a default CValue, so this call is equal to the stored value and
    // sends no notice.
    task.SetArgument(0, CValue());
    EXPECT_TRUE(observer.codes.empty());
    EXPECT_FALSE(task.IsModified());
    task.SetArgument(1, CValue(0.25f));
    EXPECT_TRUE(task.IsModified());
    EXPECT_EQ(CValue(0.25f), task.GetArgument(1));
    EXPECT_EQ(CValue(), task.GetArgument(0));
    // Modified (4) once, then the change (0).
    EXPECT_EQ((std::vector<int>{4, 0}), observer.codes);
    // Any index but 0 is the second argument.
    task.SetArgument(7, CValue(0.5f));
    EXPECT_EQ(CValue(0.5f), task.GetArgument(1));
    // SetArgumentText always targets argument 0 and stores the text as a string value.
    task.SetArgumentText("hello");
    EXPECT_EQ(CValue("hello"), task.GetArgument(0));
    observer.Unobserve(&task);
}

TEST(ActionTask, ATaskWithoutArgumentsWritesNoChildren)
{
    CProbeTask task({tfSet});
    // With both slots at their default kind, only the type and function attributes are written,
    // with no argument children.
    EXPECT_EQ("<task type=\"Special\" function=\"Set\" />", Written(task));
}

// An empty first argument is still written as an Unknown-typed child, so that on reading the float
// lands in slot 1 and not slot 0. Floats are written with four decimals, so 0.75 becomes 0.7500.
TEST(ActionTask, ALoneSecondArgumentKeepsItsPlace)
{
    CProbeTask task({tfSet, tfToggle});
    task.SetArgumentKinds(vtUnknown, vtFloat);
    task.SetArgument(1, CValue(0.75f));
    const std::string xml = Written(task);
    EXPECT_EQ("<task type=\"Special\" function=\"Set\"><argument type=\"Unknown\" />"
              "<argument type=\"Float\">0.7500</argument></task>",
              xml);

    CProbeTask read({tfSet, tfToggle});
    TiXmlDocument document = Parsed(xml);
    read.ReadXml(document.RootElement());
    EXPECT_EQ(vtUnknown, read.GetArgument(0).GetType());
    EXPECT_EQ(CValue(0.75f), read.GetArgument(1));
}

// The function attribute matches regardless of case ("toggle"). Non-argument children such as
// <other/> are skipped, and only the first two argument elements are used, so the Bool one changes
// nothing.
TEST(ActionTask, ReadsTwoArgumentsAndIgnoresTheThird)
{
    CProbeTask task({tfSet, tfToggle});
    TiXmlDocument document = Parsed(
        "<task type=\"Special\" function=\"toggle\"><argument type=\"Float\">0.2</argument>"
        "<other/><argument type=\"Unsigned\">7</argument><argument type=\"Bool\">on</argument></task>");
    task.ReadXml(document.RootElement());
    EXPECT_EQ(tfToggle, task.GetFunction());
    EXPECT_EQ(CValue(0.2f), task.GetArgument(0));
    EXPECT_EQ(CValue(7u), task.GetArgument(1));
}

// Text that will not parse as a float leaves argument 0 at 0.5 but does not shift the next element
// into slot 0, and a missing function attribute keeps tfSet.
TEST(ActionTask, ABrokenArgumentKeepsItsValueAndItsPlace)
{
    CProbeTask task({tfSet});
    task.SetArgumentKinds(vtFloat, vtUnsigned);
    task.SetArgument(0, CValue(0.5f));
    TiXmlDocument document = Parsed("<task><argument type=\"Float\">not a number</argument>"
                                    "<argument type=\"Unsigned\">9</argument></task>");
    task.ReadXml(document.RootElement());
    EXPECT_EQ(CValue(0.5f), task.GetArgument(0));
    EXPECT_EQ(CValue(9u), task.GetArgument(1));
    EXPECT_EQ(tfSet, task.GetFunction());
}

// Writing resets the modified flag. The null calls check that ReadXml and WriteXml return without
// effect when given no element.
TEST(ActionTask, WritingClearsTheChangedFlag)
{
    CProbeTask task({tfSet});
    task.SetArgument(0, CValue(1u));
    ASSERT_TRUE(task.IsModified());
    Written(task);
    EXPECT_FALSE(task.IsModified());
    task.ReadXml(nullptr);
    task.WriteXml(nullptr);
}

// CopyFrom takes the feature, function, set of allowed functions and both arguments, and marks the
// target modified.
TEST(ActionTask, CopyTakesFunctionAllowedFunctionsAndArguments)
{
    CActionTaskPlayback source(nullptr, nullptr, 3, CActionTaskPlayback::kKindFader);
    source.SetFeature(pbfBank);
    source.SetFunction(tfToggle);
    source.SetArgument(0, CValue(2u));
    source.SetArgument(1, CValue(5u));
    CActionTaskPlayback copy(nullptr, nullptr, 3, CActionTaskPlayback::kKindFader);
    copy.CopyFrom(source);
    EXPECT_EQ(pbfBank, copy.GetFeature());
    EXPECT_EQ(tfToggle, copy.GetFunction());
    EXPECT_EQ(source.GetFunctions(), copy.GetFunctions());
    EXPECT_EQ(CValue(2u), copy.GetArgument(0));
    EXPECT_EQ(CValue(5u), copy.GetArgument(1));
    EXPECT_TRUE(copy.IsModified());
}

TEST(ActionTask, CodesWithoutANameAreWrittenAsNumbersAndReadBack)
{
    struct Case
    {
        uint32_t feature;
        const char* text;
    };
    // Each case pairs a code with the feature attribute text the test expects. Codes written as an
    // empty text or as the shared text "Unknown" must still read back as the same number, and
    // codes with no name fall back to decimal digits.
    const Case playbackCases[] = {{11, ""},        {12, "12"}, {13, "13"},
                                  {26, "Unknown"}, {27, "27"}, {5, "Play State"}};
    for (const Case& c : playbackCases)
    {
        CActionTaskPlayback task(nullptr, nullptr, 0, CActionTaskPlayback::kKindFader);
        task.SetFeature(c.feature);
        TiXmlElement element("task");
        task.WriteXml(&element);
        EXPECT_STREQ(c.text, element.Attribute("feature"));
        CActionTaskPlayback read(nullptr, nullptr, 0, CActionTaskPlayback::kKindFader);
        read.ReadXml(&element);
        EXPECT_EQ(c.feature, read.GetFeature()) << c.text;
    }

    // Special tasks with feature 50 and function 40 are written as plain digits and read back.
    // Selection commands and trigger type and specifier values round-trip the same way.
    CActionTaskSpecial special(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    special.SetFeature(50);
    special.SetFunction(40);
    TiXmlElement specialElement("task");
    special.WriteXml(&specialElement);
    EXPECT_STREQ("50", specialElement.Attribute("feature"));
    EXPECT_STREQ("40", specialElement.Attribute("function"));
    CActionTaskSpecial specialRead(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    specialRead.ReadXml(&specialElement);
    EXPECT_EQ(50u, specialRead.GetFeature());
    EXPECT_EQ(40u, specialRead.GetFunction());

    CActionTaskSelection selection(nullptr, nullptr);
    selection.SetCommand(20);
    TiXmlElement selectionElement("task");
    selection.WriteXml(&selectionElement);
    CActionTaskSelection selectionRead(nullptr, nullptr);
    selectionRead.ReadXml(&selectionElement);
    EXPECT_EQ(20u, selectionRead.GetCommand());

    CActionTrigger trigger;
    trigger.SetType(9);
    trigger.SetSpecifier(7);
    TiXmlElement triggerElement("trigger");
    trigger.WriteXml(&triggerElement);
    CActionTrigger triggerRead;
    triggerRead.ReadXml(&triggerElement);
    EXPECT_EQ(9u, triggerRead.GetType());
    EXPECT_EQ(7u, triggerRead.GetSpecifier());
}
