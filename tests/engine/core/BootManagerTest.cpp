/*
 * Tests CBootManager, which keeps an ordered list of CBootItem labels, under a fake engine root
 * that records every batch posted and every notification sent. Requests go in through HandleMacro.
 * Ask expects exactly one batch of one macro in reply, and Unanswered expects no batch at all. The
 * tests cover the count, the done flag set by Complete, label lookup by index, digests built from
 * labels in order, and the notifications for adding, completing and destruction.
 */
#include "engine/core/BootItem.h"
#include "engine/core/BootManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// Expected digest text for a list with no items, compared against ToText.
const char* kEmptyDigest = "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709";

// Stands in for the engine root: keeps every batch and notification that
// climbs up to it.
class CFakeEngine : public CEnginePart
{
public:
    CFakeEngine() : CEnginePart(nullptr, TCmdClass::Engine) {}
    void HandleMacro(const CMacro&) override {}
    void Post(const CMacroList& list) override { m_posted.push_back(list); }
    void Notify(const CMacro& macro) override { m_notified.push_back(macro); }
    void Invalidate() override {}

    // Values of one class's notifications in the order sent; GetUnsigned is read without checking
    // the type, which the tests check separately.
    std::vector<uint32_t> Codes(TCmdClass classId) const
    {
        std::vector<uint32_t> codes;
        for (const CMacro& macro : m_notified)
        {
            if (macro.GetClassId() == classId)
            {
                codes.push_back(macro.GetValue().GetUnsigned());
            }
        }
        return codes;
    }

    std::vector<CMacroList> m_posted;
    std::vector<CMacro> m_notified;
};

// The default index0 of -1 is the no-index case.
CMacro Request(TCmdClass classId, TCmdCommand command, int32_t index0 = -1)
{
    CMacro macro(classId, command);
    macro.SetIndex0(index0);
    return macro;
}

class BootManagerTest : public ::testing::Test
{
protected:
    // Sends one request and returns the single answer, failing when the
    // request was not answered by exactly one batch of one macro.
    CMacro Ask(const CMacro& request)
    {
        size_t before = engine.m_posted.size();
        boot->HandleMacro(request);
        EXPECT_EQ(before + 1, engine.m_posted.size());
        // Returns an empty macro when the answer is missing, so the caller does not read back()
        // from an older batch.
        if (engine.m_posted.size() != before + 1)
        {
            return CMacro();
        }
        const CMacroList& list = engine.m_posted.back();
        EXPECT_EQ(1u, list.GetCount());
        return list.GetMacro(0);
    }

    bool Unanswered(const CMacro& request)
    {
        size_t before = engine.m_posted.size();
        boot->HandleMacro(request);
        return engine.m_posted.size() == before;
    }

    CFakeEngine engine;
    // Held by pointer so a test can destroy it with reset and watch the release notifications.
    std::unique_ptr<CBootManager> boot = std::make_unique<CBootManager>(&engine);
};
} // namespace

TEST_F(BootManagerTest, CountAndDoneFlagBeforeAndAfterCompletion)
{
    CMacro count = Ask(Request(TCmdClass::BootManager, TCmdCommand::GetCount));
    EXPECT_EQ(vtUnsigned, count.GetValue().GetType());
    // With no items the count is 0, as an unsigned value, and the answer keeps the request's
    // command and class.
    EXPECT_EQ(0u, count.GetValue().GetUnsigned());
    EXPECT_EQ(TCmdCommand::GetCount, count.GetCommand());
    EXPECT_EQ(TCmdClass::BootManager, count.GetClassId());

    CMacro done = Ask(Request(TCmdClass::BootManager, TCmdCommand::GetValue));
    EXPECT_EQ(vtBool, done.GetValue().GetType());
    EXPECT_FALSE(done.GetValue().GetBool());

    boot->AddItem("Loading languages...");
    boot->AddItem("Loading show...");
    // Complete adds a third item, "Please wait.", at index 2 and sets the done flag.
    boot->Complete();

    EXPECT_EQ(3u, Ask(Request(TCmdClass::BootManager, TCmdCommand::GetCount)).GetValue().GetUnsigned());
    EXPECT_TRUE(Ask(Request(TCmdClass::BootManager, TCmdCommand::GetValue)).GetValue().GetBool());
    CMacro last = Ask(Request(TCmdClass::BootItem, TCmdCommand::GetLabel, 2));
    EXPECT_EQ(vtString, last.GetValue().GetType());
    EXPECT_EQ("Please wait.", last.GetValue().GetString());
    EXPECT_EQ(2, last.GetIndex0());
}

TEST_F(BootManagerTest, NotificationsOfAddAndComplete)
{
    boot->AddItem("Loading colours...");
    boot->Complete();
    boot->Complete();

    // Adding sends 3. The first Complete sends 3 for its own item and then 84. The second Complete
    // sends nothing and adds no item, leaving two.
    EXPECT_EQ((std::vector<uint32_t>{3, 3, 84}), engine.Codes(TCmdClass::BootManager));
    EXPECT_EQ(2u, boot->GetCount());
    for (const CMacro& macro : engine.m_notified)
    {
        EXPECT_EQ(TCmdCommand::Notify, macro.GetCommand());
        EXPECT_EQ(vtUnsigned, macro.GetValue().GetType());
        // Notifications from the list itself carry no index.
        EXPECT_EQ(-1, macro.GetIndex0());
    }
}

TEST_F(BootManagerTest, LabelsAnsweredByIndexAndOutOfRangeDropped)
{
    boot->AddItem("Loading midimaps...");
    boot->AddItem("Loading gobos...");

    EXPECT_EQ("Loading midimaps...",
              Ask(Request(TCmdClass::BootItem, TCmdCommand::GetLabel, 0)).GetValue().GetString());
    EXPECT_EQ("Loading gobos...",
              Ask(Request(TCmdClass::BootItem, TCmdCommand::GetLabel, 1)).GetValue().GetString());

    // An index must be present and below the count, labels are asked of items and counts of the
    // list, and only known commands of the two boot classes are answered; each case here gets no
    // batch at all.
    struct Case
    {
        CMacro request;
        const char* why;
    } cases[] = {
        {Request(TCmdClass::BootItem, TCmdCommand::GetLabel, 2), "index equal to the count"},
        {Request(TCmdClass::BootItem, TCmdCommand::GetLabel, -1), "no index"},
        {Request(TCmdClass::BootManager, TCmdCommand::GetLabel, 0), "label asked of the list"},
        {Request(TCmdClass::BootItem, TCmdCommand::GetCount, 0), "count asked of an item"},
        {Request(TCmdClass::BootManager, TCmdCommand::Clear), "unknown command"},
        {Request(TCmdClass::Engine, TCmdCommand::GetCount), "foreign class"},
    };
    for (const Case& c : cases)
    {
        EXPECT_TRUE(Unanswered(c.request)) << c.why;
    }
}

TEST_F(BootManagerTest, DigestsFollowLabelsInOrder)
{
    CMacro empty = Ask(Request(TCmdClass::BootManager, TCmdCommand::ccDigest));
    EXPECT_EQ(vtDigest, empty.GetValue().GetType());
    EXPECT_EQ(kEmptyDigest, empty.GetValue().GetDigest().ToText());

    // These lists report to their own fake engine, leaving engine's records to boot alone.
    CFakeEngine otherEngine;
    CBootManager same(&otherEngine);
    CBootManager differs(&otherEngine);
    for (const char* label : {"Loading languages...", "Loading show..."})
    {
        boot->AddItem(label);
        same.AddItem(label);
    }
    differs.AddItem("Loading languages...");
    // Only the second label differs, so the list digests differ while the first items' digests
    // stay equal.
    differs.AddItem("Loading shows...");

    EXPECT_EQ(boot->GetDigest(), same.GetDigest());
    EXPECT_NE(boot->GetDigest(), differs.GetDigest());
    EXPECT_EQ(boot->GetItem(0)->GetDigest(), differs.GetItem(0)->GetDigest());
    EXPECT_NE(boot->GetItem(1)->GetDigest(), differs.GetItem(1)->GetDigest());

    // An item's digest equals that of a builder fed its label string alone.
    CDigestBuilder label;
    label.AddString("Loading show...");
    EXPECT_EQ(label.GetDigest(),
              Ask(Request(TCmdClass::BootItem, TCmdCommand::ccDigest, 1)).GetValue().GetDigest());

    // Completion adds an item and so changes the list's digest.
    CDigest before = boot->GetDigest();
    boot->Complete();
    EXPECT_NE(before, boot->GetDigest());
}

TEST_F(BootManagerTest, DestructionReleasesListFirstThenItemsWithoutIndex)
{
    boot->AddItem("Loading languages...");
    boot->AddItem("Loading show...");
    engine.m_notified.clear();

    // The list sends 6 first, then each item sends 6, the items no longer carrying an index.
    boot.reset();

    ASSERT_EQ(3u, engine.m_notified.size());
    EXPECT_EQ(TCmdClass::BootManager, engine.m_notified[0].GetClassId());
    EXPECT_EQ(6u, engine.m_notified[0].GetValue().GetUnsigned());
    for (size_t i = 1; i < 3; ++i)
    {
        EXPECT_EQ(TCmdClass::BootItem, engine.m_notified[i].GetClassId());
        EXPECT_EQ(6u, engine.m_notified[i].GetValue().GetUnsigned());
        EXPECT_EQ(-1, engine.m_notified[i].GetIndex0());
    }
}

TEST_F(BootManagerTest, ItemNotificationCarriesItsIndex)
{
    boot->AddItem("Loading colours...");
    boot->AddItem("Loading gobos...");
    // An item's index is its position in the list; an item with no list, or not in this list,
    // gives -1.
    EXPECT_EQ(1, boot->GetItem(1)->GetIndex());
    CBootItem orphan(nullptr, "alone");
    EXPECT_EQ(-1, orphan.GetIndex());
    EXPECT_EQ(-1, boot->IndexOf(&orphan));
}
