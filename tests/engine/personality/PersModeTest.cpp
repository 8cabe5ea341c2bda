/*
 * Tests a single personality mode inside a model whose parent is a CTestManufacturer that records
 * posted answers, notification codes, batches and modified calls. The fixture adds the modes
 * "First" and "Second" and addresses messages with the path {3, 0, 1, ...}, whose third index, 1,
 * picks "Second"; the model routes each message to the mode, its subs or its wheels. The tests
 * cover the new mode's digest, adding subs with a cap, labels, matrix values, wheels in the mode
 * and in subs, footprint, XML reading and writing, and how the modified flag travels up and down.
 */
#include "engine/personality/PersMode.h"

#include "engine/personality/PersModel.h"
#include "engine/personality/PersValues.h"
#include "engine/personality/PersWheel.h"
#include "support/PersTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// A range over the full 0..255 at the given channel offset.
CDmxFunction Range(ChannelFunction function, uint32_t offset)
{
    CDmxFunction value;
    value.Set(function, offset, 0, 255);
    return value;
}

class PersModeTest : public ::testing::Test
{
protected:
    // The model is built on the libraries' colours and gobos with the test manufacturer as parent.
    // Reset drops whatever the setup recorded, so each test starts with empty records.
    PersModeTest() : model(&libraries.colours, &libraries.gobos, &maker)
    {
        maker.models.push_back(&model);
        model.AddMode("First", -1, true);
        mode = model.AddMode("Second", -1, true);
        maker.Reset();
    }

    void Send(TCmdCommand command, const CValue& first = CValue(), int position = -1)
    {
        // The position goes into the fourth index of the path; the default -1 is passed through as
        // it is.
        CMacro macro = MakeMessage(TCmdClass::PersMode, command, {3, 0, 1, position});
        macro.SetValue(first);
        model.HandleMacro(macro);
    }

    CPersLibraries libraries;
    CTestManufacturer maker;
    CPersModel model;
    CPersMode* mode = nullptr;
};
} // namespace

TEST_F(PersModeTest, NewModeHasOnlyItsLabel)
{
    EXPECT_EQ(0u, mode->GetFootprint());
    CDigestBuilder builder;
    // A mode with nothing in it hashes like a builder fed the int 9, the unsigned 0 and its label.
    builder.AddInt(9);
    builder.AddUnsigned(0);
    builder.AddString("Second");
    EXPECT_EQ(builder.GetDigest(), mode->GetDigest());
    Send(TCmdCommand::ccGetInitialInfo);
    // Initial info for an empty mode is a single label answer, sent in one batch.
    ASSERT_EQ(1u, maker.posted.size());
    EXPECT_EQ(TCmdCommand::GetLabel, maker.posted[0].GetCommand());
    EXPECT_EQ("Second", maker.posted[0].GetValue().GetString());
    EXPECT_EQ(1, maker.batches);
    EXPECT_EQ(&model, mode->GetModel());
    EXPECT_EQ(1, mode->GetIndex());
}

TEST_F(PersModeTest, AddSubCountsAndPositions)
{
    // Value 0 still adds one sub. Value 3 at position 0 then adds three before it, so the count
    // goes from 1 to 4 and the first sub moves to index 3.
    Send(TCmdCommand::AddSub, CValue(0u));
    EXPECT_EQ(1u, mode->GetCountSub());
    CPersSub* former = mode->GetSub(0);
    Send(TCmdCommand::AddSub, CValue(3u), 0);
    EXPECT_EQ(4u, mode->GetCountSub());
    EXPECT_EQ(3, former->GetIndex());
    EXPECT_EQ(TCmdClass::PersModeSub, mode->GetSub(0)->GetClassId());
    // One notification is recorded per sub added, and the last one is addressed to the mode's own
    // path.
    EXPECT_EQ((std::vector<uint32_t>{145, 145, 145, 145}), maker.NotifyCodes());
    const CMacro& note = maker.notified.back();
    EXPECT_EQ(TCmdClass::PersMode, note.GetClassId());
    EXPECT_EQ(3, note.GetIndex0());
    EXPECT_EQ(0, note.GetIndex1());
    EXPECT_EQ(1, note.GetIndex2());
    EXPECT_EQ(mode, mode->AddSub(TCmdClass::PersModeSub, 99, true)->GetOwner());
    EXPECT_EQ(5u, mode->GetCountSub());
    // A count far beyond any fixture is capped instead of exhausting memory.
    Send(TCmdCommand::AddSub, CValue(4000000000u));
    EXPECT_EQ(5u + CPersMode::kMaxSubsPerMessage, mode->GetCountSub());
    maker.Reset();
    // An index equal to the count is one past the last sub, so nothing is removed or notified.
    Send(TCmdCommand::ccRemoveSub, CValue(mode->GetCountSub()));
    EXPECT_TRUE(maker.notified.empty());
}

TEST_F(PersModeTest, LabelMatrixAndMessagesToChildren)
{
    // Setting the label it already has sends no notification and leaves the mode unmodified.
    Send(TCmdCommand::SetLabel, CValue(std::string("Second")));
    EXPECT_TRUE(maker.notified.empty());
    EXPECT_FALSE(mode->IsModified());
    Send(TCmdCommand::SetLabel, CValue(std::string("Extended")));
    EXPECT_EQ("Extended", mode->GetLabel());
    Send(static_cast<TCmdCommand>(343), CValue(4u));
    Send(static_cast<TCmdCommand>(345), CValue(8u));
    EXPECT_EQ((std::vector<uint32_t>{289, 181, 182}), maker.NotifyCodes());
    Send(TCmdCommand::ccGetMatrix);
    ASSERT_EQ(1u, maker.posted.size());
    // One answer carrying the two values, 4 and 8, sent just before.
    EXPECT_EQ(4u, maker.posted[0].GetValue().GetUnsigned());
    EXPECT_EQ(8u, maker.posted[0].GetSecondValue().GetUnsigned());
    // The manufacturer is told only once that something changed, despite several changes.
    EXPECT_EQ(std::vector<bool>{true}, maker.modifiedCalls);

    Send(TCmdCommand::ccAddWheel, CValue(static_cast<uint32_t>(ucDimmer)));
    ASSERT_EQ(1u, mode->GetCountWheel());
    EXPECT_EQ(TCmdClass::PersModeWheel, mode->GetWheelByIndex(0)->GetClassId());
    // A fourth path index reaches the mode's wheel 0, and the notification carries that index in
    // index 3.
    CMacro wheelLabel = MakeMessage(TCmdClass::PersModeWheel, TCmdCommand::SetLabel, {3, 0, 1, 0});
    wheelLabel.SetValue(CValue(std::string("Dim")));
    model.HandleMacro(wheelLabel);
    EXPECT_EQ("Dim", mode->GetWheelByIndex(0)->GetLabel());
    EXPECT_EQ(0, maker.notified.back().GetIndex3());

    mode->AddSub(TCmdClass::PersModeSub, -1, true);
    // Five indices reach wheel level inside sub 0; the notification comes from the sub class, with
    // the mode in index 2 and the sub in index 3.
    CMacro subWheel = MakeMessage(TCmdClass::PersModeSub, TCmdCommand::ccAddWheel, {3, 0, 1, 0, 0});
    subWheel.SetValue(CValue(static_cast<uint32_t>(ucShutter)));
    model.HandleMacro(subWheel);
    ASSERT_EQ(1u, mode->GetSub(0)->GetCountWheel());
    EXPECT_EQ(TCmdClass::PersModeSubWheel, mode->GetSub(0)->GetWheelByIndex(0)->GetClassId());
    const CMacro& note = maker.notified.back();
    EXPECT_EQ(TCmdClass::PersModeSub, note.GetClassId());
    EXPECT_EQ(1, note.GetIndex2());
    EXPECT_EQ(0, note.GetIndex3());
}

TEST_F(PersModeTest, FootprintOfCellsAndWheels)
{
    CPersSub* cell = mode->AddSub(TCmdClass::PersModeSub, -1, true);
    cell->AddWheel(ucDimmer, -1, true)->AddRange(Range(cfControl, 3), true);
    CPersWheel* wheel = mode->AddWheel(ucShutter, -1, true);
    wheel->AddRange(Range(cfClosed, 7), true);
    // Ranges at offsets 3 (in the sub) and 7 (in the mode) give 8; with only offset 3 left, the
    // footprint is 4.
    EXPECT_EQ(8u, mode->GetFootprint());
    EXPECT_EQ(8u, model.GetFootprint(mode));
    // A null mode has a footprint of 0.
    EXPECT_EQ(0u, model.GetFootprint(nullptr));
    mode->RemoveWheel(wheel, true);
    EXPECT_EQ(4u, model.GetFootprint(mode));
}

TEST_F(PersModeTest, ReadingAndWriting)
{
    CCapturedLogger log;
    // The mapping "HLVT" reads as 0, the part becomes a wheel and the sub a sub, and the unknown
    // <other/> is skipped without logging.
    const TiXmlElement good = ParseXml(
        "<mode label=\"Pixel\" matrix_width=\"4\" matrix_mapping=\"HLVT\">"
        "<part attribute=\"Dimmer\"><range function=\"Control\" offset=\"0\">0,255</range></part>"
        "<sub><part attribute=\"Colour RGB\"><range function=\"Red\" offset=\"1\">0,255</range></part></sub>"
        "<other/></mode>");
    mode->ReadXml(&good);
    EXPECT_EQ("Pixel", mode->GetLabel());
    EXPECT_EQ(4, mode->GetMatrixWidth());
    EXPECT_EQ(0, mode->GetMatrixMapping());
    EXPECT_EQ(1u, mode->GetCountSub());
    EXPECT_EQ(1u, mode->GetCountWheel());
    EXPECT_FALSE(mode->IsModified());
    EXPECT_TRUE(log.Texts().empty());

    // A missing label reads as empty, the mapping "abc" is logged and reads as 0, and the bad
    // width leaves the earlier 4 in place.
    const TiXmlElement bad = ParseXml("<mode matrix_mapping=\"abc\" matrix_width=\"x\"/>");
    mode->ReadXml(&bad);
    EXPECT_EQ("", mode->GetLabel());
    EXPECT_EQ(0, mode->GetMatrixMapping());
    EXPECT_EQ(4, mode->GetMatrixWidth());
    ASSERT_EQ(1u, log.Texts().size());
    EXPECT_EQ("Model: ERROR: Invalide matrix mapping \"abc\".", log.Texts()[0]);

    CPersMode* plain = model.GetMode(0);
    plain->AddWheel(ucDimmer, -1, true);
    plain->AddSub(TCmdClass::PersModeSub, -1, true);
    TiXmlElement out("mode");
    plain->WriteXml(&out);
    // A mode without matrix settings writes only its label, an empty part for the bare wheel and
    // an empty sub.
    EXPECT_EQ("<mode label=\"First\">\n    <part attribute=\"Dimmer\" />\n    <sub />\n</mode>\n",
              PrintXml(out));
}

TEST_F(PersModeTest, ModifiedFlagRunsDownAndReportsOnce)
{
    CPersSub* cell = mode->AddSub(TCmdClass::PersModeSub, -1, true);
    CPersWheel* wheel = cell->AddWheel(ucDimmer, -1, true);
    wheel->SetLabel("x", false);
    // Changing a wheel's label marks the sub and the mode as modified too.
    EXPECT_TRUE(cell->IsModified());
    EXPECT_TRUE(mode->IsModified());
    EXPECT_EQ(std::vector<bool>{true}, maker.modifiedCalls);
    // Clearing the flag on the mode also clears it on the sub and the wheel below.
    mode->SetModified(false);
    EXPECT_FALSE(wheel->IsModified());
    EXPECT_FALSE(cell->IsModified());
    wheel->SetLabel("y", false);
    EXPECT_TRUE(mode->IsModified());
    // The model had not been cleared, so the maker hears nothing new.
    EXPECT_EQ(std::vector<bool>{true}, maker.modifiedCalls);
}
