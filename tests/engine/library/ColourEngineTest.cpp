/*
 * Tests that a stepped engine turns colour messages into answers and notifications, with its
 * colour manager holding one factory file. Each test submits one batch of macros, ticks the engine
 * once, then drains what went out through a receiver installed as the engine's proxy. The fixture
 * installs the proxy in its constructor and removes it in its destructor. Batches() keeps only
 * lists whose first macro has a class id of 2 or less, so other outgoing traffic does not disturb
 * the counts. Submit must come before Batches for the answers to be there.
 */
#include "engine/Engine.h"
#include "engine/core/EngineReceiver.h"
#include "engine/core/NotifyCode.h"
#include "engine/library/ColourItem.h"
#include "engine/library/ColourLibrary.h"
#include "engine/library/ColourManager.h"
#include "support/PersTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Keeps every dispatched list, in arrival order, until Batches() clears them.
class CBatchReceiver : public CEngineReceiver
{
public:
    void Dispatch(const CMacroList& list) override { batches.push_back(list); }
    std::vector<CMacroList> batches;
};

// A stepped engine whose colour manager holds the golden factory file; the
// interface's side is a receiver of the outgoing batches.
class ColourEngineTest : public ::testing::Test
{
protected:
    ColourEngineTest()
    {
        colours = engine.GetColourManager();
        colours->LoadFile(boost::filesystem::path(TAVRIK_TEST_DATA) / "library" / "Colours" / "Factory" /
                          "a-gels.xml");
        // Loading leaves the manager modified; clearing the flag here lets tests check that bad
        // requests leave it false.
        colours->SetModified(false);
        engine.SetProxy(&receiver);
        // Drains whatever the load queued, so a test's first Batches() call returns only replies
        // to its own Submit.
        Batches();
    }
    // The receiver is declared after the engine and is destroyed first, so the engine must drop
    // its pointer to it before that happens.
    ~ColourEngineTest() override { engine.SetProxy(nullptr); }

    // What reached the interface since the last call, colour classes only.
    std::vector<CMacroList> Batches()
    {
        receiver.batches.clear();
        engine.DeliverOutgoing(0.0f);
        std::vector<CMacroList> batches;
        for (const CMacroList& batch : receiver.batches)
        {
            // Empty lists are skipped because they have no macro 0 to read.
            if (batch.GetCount() > 0 && static_cast<int>(batch.GetMacro(0).GetClassId()) <= 2)
            {
                batches.push_back(batch);
            }
        }
        return batches;
    }

    void Submit(const std::vector<CMacro>& macros)
    {
        CMacroList batch;
        for (const CMacro& macro : macros)
        {
            batch.Add(macro);
        }
        engine.Submit(batch);
        // One tick handles the whole submitted batch, so its answers are queued before Batches()
        // delivers them.
        engine.Tick();
    }

    CCapturedLogger log;
    CEngine engine{CEngine::Stepped()};
    CColourManager* colours = nullptr;
    CBatchReceiver receiver;
};

// Indexes that are not given stay -1, and the value stays empty, which is how a request with no
// value is written.
CMacro Message(TCmdClass classId, TCmdCommand command, int index0 = -1, int index1 = -1,
               const CValue& value = CValue())
{
    CMacro macro(classId, command);
    macro.SetIndex(0, index0);
    macro.SetIndex(1, index1);
    macro.SetValue(value);
    return macro;
}
} // namespace

TEST_F(ColourEngineTest, EachRequestIsAnsweredInABatchOfItsOwn)
{
    // The last request names library 5, which does not exist, so five requests give four answers.
    Submit({Message(TCmdClass::ColourManager, TCmdCommand::GetCount),
            Message(TCmdClass::ColourLibrary, TCmdCommand::GetLabel, 1),
            Message(TCmdClass::Colour, TCmdCommand::GetLabel, 0, 3),
            Message(TCmdClass::Colour, TCmdCommand::GetColour, 1, 1),
            Message(TCmdClass::Colour, TCmdCommand::GetLabel, 5, 0)});
    const std::vector<CMacroList> batches = Batches();
    ASSERT_EQ(4u, batches.size());
    EXPECT_EQ(CValue(2u), batches[0].GetMacro(0).GetValue());
    EXPECT_EQ(CValue("Cool"), batches[1].GetMacro(0).GetValue());
    EXPECT_EQ(1, batches[1].GetMacro(0).GetIndex(0));
    EXPECT_EQ(CValue("Colour 01"), batches[2].GetMacro(0).GetValue());
    EXPECT_EQ(3, batches[2].GetMacro(0).GetIndex(1));
    EXPECT_EQ(CRgba(0xC0, 0xE0, 0xFF, 255), batches[3].GetMacro(0).GetValue().GetColourAt(0).GetRgba());
    // All five requests arrived in one batch, yet each answer goes out alone.
    for (const CMacroList& batch : batches)
    {
        EXPECT_EQ(1u, batch.GetCount());
    }
}

TEST_F(ColourEngineTest, ChangesByMessageAreNotifiedAndAnsweredDigestsFollow)
{
    Submit({Message(TCmdClass::ColourManager, TCmdCommand::ccDigest)});
    const CValue before = Batches().at(0).GetMacro(0).GetValue();

    // The digest is asked after both edits in the same batch, so its answer already includes the
    // rename and the added colour.
    Submit({Message(TCmdClass::Colour, TCmdCommand::SetLabel, 1, 1, CValue("Frost")),
            Message(TCmdClass::ColourLibrary, TCmdCommand::Add, 1),
            Message(TCmdClass::ColourManager, TCmdCommand::ccDigest)});
    std::vector<std::vector<uint32_t>> notified;
    std::vector<CValue> answers;
    for (const CMacroList& batch : Batches())
    {
        const CMacro& macro = batch.GetMacro(0);
        if (macro.GetCommand() == TCmdCommand::Notify)
        {
            // Indexes are shifted by one so that -1 fits an unsigned entry. For example, the
            // library-level list change with index1 -1 is recorded as 0.
            notified.push_back({static_cast<uint32_t>(macro.GetClassId()), macro.GetValue().GetUnsigned(),
                                static_cast<uint32_t>(macro.GetIndex(0) + 1),
                                static_cast<uint32_t>(macro.GetIndex(1) + 1)});
        }
        else
        {
            answers.push_back(macro.GetValue());
        }
    }
    const std::vector<std::vector<uint32_t>> expected = {
        {2, NOTIFY_LABEL, 2, 2}, {2, NOTIFY_MODIFIED, 2, 2}, {1, NOTIFY_LIST, 2, 0}};
    // The family was modified already through its colour: no second flag.
    EXPECT_EQ(expected, notified);
    ASSERT_EQ(1u, answers.size());
    EXPECT_NE(before, answers[0]);
    EXPECT_EQ(CValue(colours->GetDigest()), answers[0]);
    EXPECT_EQ("Frost", colours->GetLibrary(1)->GetItem(1)->GetLabel());
    // The added colour takes the first free default name "Colour 01" and is appended after the two
    // existing colours.
    EXPECT_EQ("Colour 01", colours->GetLibrary(1)->GetItem(2)->GetLabel());
}

TEST_F(ColourEngineTest, BadRequestsChangeNothingAndAnswerNothing)
{
    // The requests are: a colour set from a text value, a negative library index, colour index 99,
    // removal of index 99, and removal by an unknown label.
    Submit({Message(TCmdClass::Colour, TCmdCommand::SetColour, 0, 0, CValue("#000000")),
            Message(TCmdClass::Colour, TCmdCommand::SetLabel, -1, 0, CValue("X")),
            Message(TCmdClass::Colour, TCmdCommand::SetLabel, 0, 99, CValue("X")),
            Message(TCmdClass::ColourLibrary, TCmdCommand::Remove, 0, -1, CValue(99u)),
            Message(TCmdClass::ColourLibrary, TCmdCommand::Remove, 0, -1, CValue("Nobody"))});
    EXPECT_TRUE(Batches().empty());
    EXPECT_EQ(CRgba(255, 191, 0, 255), colours->GetLibrary(0)->GetItem(0)->GetColour());
    EXPECT_FALSE(colours->IsModified());
}

TEST_F(ColourEngineTest, TheEngineBootsWithoutAColourFolder)
{
    // The tests' process has no common data folder: nothing is installed
    // or read, and the load says so.
    engine.SetProxy(nullptr);
    CEngine other{CEngine::Stepped()};
    // A second engine built here finds no colour folder.
    EXPECT_TRUE(other.GetColourManager()->GetFolder().empty());
    bool skipped = false;
    for (const std::string& line : log.Texts())
    {
        skipped = skipped ||
                  line == "ColourManager: Factory files not refreshed: the colour folder \"\" is unknown";
    }
    EXPECT_TRUE(skipped);
    // A load with the unknown folder still runs and leaves no families.
    other.GetColourManager()->Load();
    EXPECT_EQ(0u, other.GetColourManager()->GetCountLibrary());
}
