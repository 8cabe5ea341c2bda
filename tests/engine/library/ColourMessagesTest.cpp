/*
 * Tests how CColourManager::HandleMacro answers, edits and ignores messages, on two families built
 * in code under a recording parent. Answers arrive in the parent's posted list and changes in its
 * notified list. Send builds each message from a class, command and index path and always sets a
 * second value. This lets tests check that answers do not carry that second value over. Some cases
 * build a fresh manager so that removals do not build up from one case to the next.
 */
#include "engine/core/NotifyCode.h"
#include "engine/library/ColourItem.h"
#include "engine/library/ColourLibrary.h"
#include "engine/library/ColourManager.h"
#include "support/PersTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Two families, "Warm" (Amber, Fire) and "Cool" (Ice), under a recording
// parent; messages go straight to the manager.
class ColourMessagesTest : public ::testing::Test
{
protected:
    // Empty paths mean no files are read. AddLibrary names the families Library01 and Library02,
    // not Warm and Cool.
    ColourMessagesTest() : manager(nullptr, boost::filesystem::path(), boost::filesystem::path())
    {
        manager.SetParent(&parent);
        CColourLibrary* warm = manager.AddLibrary();
        warm->AddItem("Amber", CRgba(255, 191, 0, 255), true);
        warm->AddItem("Fire", CRgba(232, 23, 12, 255), true);
        CColourLibrary* cool = manager.AddLibrary();
        cool->AddItem("Ice", CRgba(192, 224, 255, 255), true);
        // Clearing the flags and the recorder means each test sees only what its own messages
        // publish.
        manager.SetModified(false);
        parent.Reset();
    }

    void Send(TCmdClass classId, TCmdCommand command, std::initializer_list<int> path,
              const CValue& value = CValue())
    {
        CMacro macro = MakeMessage(classId, command, path);
        macro.SetValue(value);
        macro.SetSecondValue(CValue(7u));
        manager.HandleMacro(macro);
    }

    // Returns an empty value when nothing was posted, so a missing answer shows as a mismatch.
    CValue Answer() const { return parent.posted.empty() ? CValue() : parent.posted.back().GetValue(); }

    // The parent outlives the manager, which says goodbye to it.
    CRecordingParent parent;
    CColourManager manager;
};
} // namespace

TEST_F(ColourMessagesTest, QuestionsAreAnsweredWithACopyOfTheRequest)
{
    struct Case
    {
        TCmdClass classId;
        TCmdCommand command;
        std::vector<int> path;
        std::string answer;
    } cases[] = {
        {TCmdClass::ColourManager, TCmdCommand::GetCount, {}, "2"},
        {TCmdClass::ColourLibrary, TCmdCommand::GetCount, {0}, "2"},
        {TCmdClass::ColourLibrary, TCmdCommand::GetLabel, {1}, "Library02"},
        {TCmdClass::Colour, TCmdCommand::GetLabel, {0, 1}, "Fire"},
        {TCmdClass::Colour, TCmdCommand::GetLabel, {1, 0}, "Ice"},
    };
    for (const Case& c : cases)
    {
        parent.Reset();
        CMacro request(c.classId, c.command);
        for (size_t level = 0; level < c.path.size(); ++level)
        {
            request.SetIndex(static_cast<int>(level), c.path[level]);
        }
        request.SetSecondValue(CValue(9u));
        manager.HandleMacro(request);
        // Each answer is posted in a batch of its own.
        ASSERT_EQ(1, parent.batches);
        ASSERT_EQ(1u, parent.posted.size());
        const CMacro& answer = parent.posted[0];
        EXPECT_EQ(c.classId, answer.GetClassId());
        EXPECT_EQ(c.command, answer.GetCommand());
        // Levels beyond the request's path come back as -1.
        for (int level = 0; level < CMacro::kLevels; ++level)
        {
            const int expected =
                level < static_cast<int>(c.path.size()) ? c.path[static_cast<size_t>(level)] : -1;
            EXPECT_EQ(expected, answer.GetIndex(level));
        }
        EXPECT_EQ(c.answer, answer.GetValue().GetDisplayText());
        // The request's second value, 9, is not copied into the answer.
        EXPECT_EQ(CValue(), answer.GetSecondValue());
    }
}

TEST_F(ColourMessagesTest, GetColourAnswersAColourValue)
{
    Send(TCmdClass::Colour, TCmdCommand::GetColour, {0, 1});
    ASSERT_EQ(1u, parent.posted.size());
    EXPECT_EQ(vtColour, Answer().GetType());
    EXPECT_EQ(CRgba(232, 23, 12, 255), Answer().GetColourAt(0).GetRgba());
}

TEST_F(ColourMessagesTest, DigestsAreAnsweredAtEveryLevel)
{
    Send(TCmdClass::ColourManager, TCmdCommand::ccDigest, {});
    EXPECT_EQ(CValue(manager.GetDigest()), Answer());
    Send(TCmdClass::ColourLibrary, TCmdCommand::ccDigest, {1});
    EXPECT_EQ(CValue(manager.GetLibrary(1)->GetDigest()), Answer());
    Send(TCmdClass::Colour, TCmdCommand::ccDigest, {0, 0});
    EXPECT_EQ(CValue(manager.GetLibrary(0)->GetItem(0)->GetDigest()), Answer());
    EXPECT_EQ(3u, parent.posted.size());
}

TEST_F(ColourMessagesTest, IndexesOutOfRangeOrNegativeAreDropped)
{
    // The paths include library 2 of two, colour 2 of two, negative indexes, and the int extremes.
    const std::vector<std::vector<int>> paths = {
        {2, 0}, {-1, 0}, {0, 2}, {0, -1}, {-2147483647 - 1, 0}, {2147483647, 0}, {0, 2147483647}};
    for (const std::vector<int>& path : paths)
    {
        CMacro label(TCmdClass::Colour, TCmdCommand::GetLabel);
        CMacro count(TCmdClass::ColourLibrary, TCmdCommand::GetCount);
        for (size_t level = 0; level < path.size(); ++level)
        {
            label.SetIndex(static_cast<int>(level), path[level]);
        }
        count.SetIndex(0, path[0]);
        manager.HandleMacro(label);
        // The count request goes out only for an invalid library, since library 0 or 1 would
        // rightly answer.
        if (path[0] < 0 || path[0] >= 2)
        {
            manager.HandleMacro(count);
        }
    }
    EXPECT_TRUE(parent.posted.empty());
    EXPECT_TRUE(parent.notified.empty());
}

TEST_F(ColourMessagesTest, CommandsNotListedAreIgnored)
{
    Send(TCmdClass::ColourManager, TCmdCommand::GetLabel, {});
    // Families cannot be renamed by message.
    Send(TCmdClass::ColourLibrary, TCmdCommand::SetLabel, {0}, CValue("Renamed"));
    Send(TCmdClass::ColourLibrary, TCmdCommand::SetColour, {0}, CValue(CColour16(CRgba(1, 2, 3, 255))));
    Send(TCmdClass::Colour, TCmdCommand::GetCount, {0, 0});
    Send(TCmdClass::Colour, TCmdCommand::Remove, {0, 0}, CValue(0u));
    Send(TCmdClass::PersManager, TCmdCommand::GetCount, {});
    EXPECT_TRUE(parent.posted.empty());
    EXPECT_TRUE(parent.notified.empty());
    // Removing a colour by the colour class leaves all three colours in place.
    EXPECT_EQ(3u, manager.GetCountItem());
    EXPECT_EQ("Library01", manager.GetLibrary(0)->GetLabel());
}

TEST_F(ColourMessagesTest, SetLabelAndSetColourPublishOnlyAChange)
{
    Send(TCmdClass::Colour, TCmdCommand::SetLabel, {0, 1}, CValue("Fire"));
    Send(TCmdClass::Colour, TCmdCommand::SetColour, {0, 1}, CValue(CColour16(CRgba(232, 23, 12, 255))));
    // Setting the same label and colour publishes nothing.
    EXPECT_TRUE(parent.notified.empty());

    Send(TCmdClass::Colour, TCmdCommand::SetLabel, {0, 1}, CValue("Flame & <Fire> \"é\""));
    EXPECT_EQ("Flame & <Fire> \"é\"", manager.GetLibrary(0)->GetItem(1)->GetLabel());
    Send(TCmdClass::Colour, TCmdCommand::SetColour, {0, 1}, CValue(CColour16(CRgba(10, 20, 30, 255))));
    EXPECT_EQ(CRgba(10, 20, 30, 255), manager.GetLibrary(0)->GetItem(1)->GetColour());
    // The label change gives the label code plus the modified flag. The colour change then gives
    // only its own code, because the flag is already set.
    EXPECT_EQ((std::vector<uint32_t>{NOTIFY_LABEL, NOTIFY_MODIFIED, NOTIFY_COLOUR1}), parent.NotifyCodes());
    for (const CMacro& notification : parent.notified)
    {
        EXPECT_EQ(TCmdClass::Colour, notification.GetClassId());
        EXPECT_EQ(0, notification.GetIndex(0));
        EXPECT_EQ(1, notification.GetIndex(1));
    }
    EXPECT_TRUE(manager.IsModified());
}

TEST_F(ColourMessagesTest, SetColourWithAValueThatIsNoColourIsIgnored)
{
    // Only a colour value is accepted: a hex string is not parsed here, nor are numbers, booleans
    // or an empty value.
    const CValue values[] = {CValue(5u), CValue("#FF0000"), CValue(0.5f), CValue(true), CValue()};
    for (const CValue& value : values)
    {
        Send(TCmdClass::Colour, TCmdCommand::SetColour, {0, 0}, value);
    }
    EXPECT_EQ(CRgba(255, 191, 0, 255), manager.GetLibrary(0)->GetItem(0)->GetColour());
    EXPECT_TRUE(parent.notified.empty());
}

TEST_F(ColourMessagesTest, AddAppendsOpaqueBlackUnderTheFirstFreeName)
{
    manager.GetLibrary(0)->AddItem("Colour 01", CRgba(1, 1, 1, 255), true);
    manager.GetLibrary(0)->AddItem("Colour 03", CRgba(1, 1, 1, 255), true);
    parent.Reset();
    Send(TCmdClass::ColourLibrary, TCmdCommand::Add, {0}, CValue("ignored"));
    const CColourLibrary* warm = manager.GetLibrary(0);
    ASSERT_EQ(5u, warm->GetCountItem());
    // Colour 02 fills the gap in the names but is appended at position 4, after Amber, Fire,
    // Colour 01 and Colour 03.
    EXPECT_EQ("Colour 02", warm->GetItem(4)->GetLabel());
    EXPECT_EQ(CRgba(0, 0, 0, 255), warm->GetItem(4)->GetColour());
    EXPECT_EQ((std::vector<uint32_t>{NOTIFY_LIST, NOTIFY_MODIFIED}), parent.NotifyCodes());
    EXPECT_EQ(TCmdClass::ColourLibrary, parent.notified[0].GetClassId());
    EXPECT_EQ(0, parent.notified[0].GetIndex(0));
    // The list change is reported at family level, so the colour index is -1.
    EXPECT_EQ(-1, parent.notified[0].GetIndex(1));
}

TEST_F(ColourMessagesTest, RemoveTakesAnIndexOrALabel)
{
    struct Case
    {
        CValue value;
        std::vector<std::string> left;
    } cases[] = {
        {CValue(1u), {"Amber"}},
        {CValue("AMBER"), {"Fire"}},
        {CValue(2u), {"Amber", "Fire"}},
        {CValue(0xFFFFFFFFu), {"Amber", "Fire"}},
        {CValue("Ice"), {"Amber", "Fire"}},
        {CValue(1.0f), {"Amber", "Fire"}},
    };
    for (const Case& c : cases)
    {
        CRecordingParent recorder;
        CColourManager fresh(nullptr, boost::filesystem::path(), boost::filesystem::path());
        fresh.SetParent(&recorder);
        CColourLibrary* warm = fresh.AddLibrary();
        warm->AddItem("Amber", CRgba(255, 191, 0, 255), true);
        warm->AddItem("Fire", CRgba(232, 23, 12, 255), true);
        fresh.SetModified(false);
        recorder.Reset();
        CMacro remove = MakeMessage(TCmdClass::ColourLibrary, TCmdCommand::Remove, {0});
        remove.SetValue(c.value);
        fresh.HandleMacro(remove);
        std::vector<std::string> left;
        for (int i = 0; i < static_cast<int>(warm->GetCountItem()); ++i)
        {
            left.push_back(warm->GetItem(i)->GetLabel());
        }
        EXPECT_EQ(c.left, left) << c.value.GetDisplayText();
        // Exactly one label left means a removal happened, which must publish the list change and
        // then the modified flag. Every other case must publish nothing.
        const bool removed = c.left.size() == 1;
        EXPECT_EQ(removed ? (std::vector<uint32_t>{NOTIFY_LIST, NOTIFY_MODIFIED}) : std::vector<uint32_t>(),
                  recorder.NotifyCodes())
            << c.value.GetDisplayText();
    }
}

TEST_F(ColourMessagesTest, ClearAndAddOfTheManager)
{
    Send(TCmdClass::ColourManager, TCmdCommand::Add, {});
    EXPECT_EQ(3u, manager.GetCountLibrary());
    EXPECT_EQ("Library03", manager.GetLibrary(2)->GetLabel());
    // Clear empties the families, and GetCount then answers 0.
    Send(TCmdClass::ColourManager, TCmdCommand::Clear, {});
    EXPECT_EQ(0u, manager.GetCountLibrary());
    Send(TCmdClass::ColourManager, TCmdCommand::GetCount, {});
    EXPECT_EQ(CValue(0u), Answer());
}
