/*
 * Tests the channel-code export. A model is read from XML, WriteChannelCodeXml writes one
 * two-digit hex code per channel into a model element, and IsMatrixOnly says whether the model has
 * anything to export. The cases cover gaps, falling ranges, clashes on one channel, modes with
 * cells and the channel limit.
 */
#include "engine/personality/PersChannelCodes.h"

#include "engine/personality/PersModel.h"
#include "support/PersTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
std::unique_ptr<CPersModel> ReadModel(CPersLibraries& libraries, const std::string& xml)
{
    // The model is built on the libraries' colour and gobo collections, so each case creates the
    // libraries first and keeps them while exporting.
    std::unique_ptr<CPersModel> model(new CPersModel(&libraries.colours, &libraries.gobos));
    const TiXmlElement element = ParseXml(xml);
    model->ReadXml(&element);
    return model;
}

std::string Export(CPersModel& model)
{
    TiXmlElement element("model");
    // The model's label lands on the element, and its codes or mode children are added inside it.
    WriteChannelCodeXml(model, &element);
    return PrintXml(element);
}
} // namespace

TEST(PersChannelCodes, ModelsWithoutModesGiveOneCodePerChannel)
{
    struct SCase
    {
        const char* name;
        std::string parts;
        std::string codes;
    };
    // Worked codes: pan and tilt on channels 0 and 1 give 02 and 03. A dimmer only on channel 2
    // leaves channels 0 and 1 as 80 before its own 01, and the same dimmer falling gives 41. When
    // shutter and dimmer share channel 0, only the shutter's 0C is kept. Three parked values give
    // three codes, 14, 15 and 16.
    const SCase cases[] = {
        {"empty", "", ""},
        {"pan and tilt",
         "<part attribute=\"Position\"><range function=\"Pan\" offset=\"0\">0,255</range>"
         "<range function=\"Tilt\" offset=\"1\">0,255</range></part>",
         "0203"},
        {"falling dimmer",
         "<part attribute=\"Dimmer\"><range function=\"Control\" offset=\"0\">255,0</range></part>", "41"},
        {"falling gobo rotation",
         "<part attribute=\"Gobo\"><range function=\"Rotate CW\" offset=\"0\">255,0</range></part>", "0B"},
        {"uncovered channel",
         "<part attribute=\"Dimmer\"><range function=\"Control\" offset=\"2\">0,255</range></part>",
         "808001"},
        {"lamp and falling lamp",
         "<part attribute=\"Lamp\"><range function=\"On\" offset=\"0\">0,9</range></part>"
         "<part attribute=\"Lamp\"/><part attribute=\"Colour\"/>"
         "<part attribute=\"Fog\"><range function=\"Control\" offset=\"1\">0,255</range></part>",
         "8001"},
        {"first code of a channel stays",
         "<part attribute=\"Shutter\"><range function=\"Closed\" offset=\"0\">0,9</range></part>"
         "<part attribute=\"Dimmer\"><range function=\"Control\" offset=\"0\">0,255</range></part>",
         "0C"},
        {"custom then custom",
         "<part attribute=\"Custom\"><range function=\"Control\" offset=\"0\">0,255</range></part>"
         "<part attribute=\"Custom\"><range function=\"Control\" offset=\"1\">0,255</range></part>",
         "1213"},
        {"parked by value",
         "<part attribute=\"Parked\"><range function=\"On\" offset=\"0\">10,10</range></part>"
         "<part attribute=\"Parked\"><range function=\"On\" offset=\"1\">100,100</range></part>"
         "<part attribute=\"Parked\"><range function=\"On\" offset=\"2\">200,200</range></part>",
         "141516"},
        {"colour mix and slots",
         "<part attribute=\"Colour RGB\"><range function=\"Cyan\" offset=\"0\">0,255</range>"
         "<range function=\"White\" offset=\"1\">0,255</range><range function=\"UV\" "
         "offset=\"2\">0,255</range></part>"
         "<part attribute=\"Colour\"><slot><colour>0xFF0000</colour><range function=\"On\" "
         "offset=\"3\">0,9</range></slot></part>",
         "44088009"},
    };
    for (const SCase& entry : cases)
    {
        CPersLibraries libraries;
        std::unique_ptr<CPersModel> model =
            ReadModel(libraries, "<model label=\"M\">" + entry.parts + "</model>");
        // None of these models has cells, so each one is exported.
        EXPECT_FALSE(IsMatrixOnly(*model)) << entry.name;
        // PrintXml ends the element with a newline, and an empty model still gets its element.
        EXPECT_EQ("<model label=\"M\">" + entry.codes + "</model>\n", Export(*model)) << entry.name;
    }
}

TEST(PersChannelCodes, FallingLampRangeIsMarked)
{
    CPersLibraries libraries;
    std::unique_ptr<CPersModel> model = ReadModel(
        libraries,
        "<model label=\"M\"><part attribute=\"Lamp\"><range function=\"Off\" offset=\"0\">9,0</range>"
        "</part><part attribute=\"Reset\"><range function=\"Reserved\" "
        "offset=\"1\">9,0</range></part></model>");
    // Off runs in no direction; a falling Reserved range does.
    EXPECT_EQ("<model label=\"M\">80C0</model>\n", Export(*model));
}

TEST(PersChannelCodes, ModesWithCellsAreLeftOutAndMatrixModelsAreNotExported)
{
    CPersLibraries libraries;
    std::unique_ptr<CPersModel> model = ReadModel(
        libraries, "<model label=\"Bar\"><part attribute=\"Dimmer\"><range function=\"Control\" "
                   "offset=\"0\">0,255</range></part>"
                   "<mode label=\"Pixels\"><sub><part attribute=\"Colour RGB\"><range function=\"Red\" "
                   "offset=\"1\">0,255</range>"
                   "</part></sub></mode>"
                   "<mode label=\"Plain\"><part attribute=\"Colour RGB\"><range function=\"Red\" "
                   "offset=\"1\">0,255</range>"
                   "<range function=\"Green LSB\" offset=\"2\">0,255</range></part></mode></model>");
    EXPECT_FALSE(IsMatrixOnly(*model));
    // Only Plain is written, as a nested mode element. Its 01 comes from the model-level dimmer on
    // channel 0, followed by 04 for Red and 25 for Green LSB. Pixels is dropped because it holds a
    // cell.
    EXPECT_EQ("<model label=\"Bar\">\n    <mode label=\"Plain\">010425</mode>\n</model>\n", Export(*model));

    std::unique_ptr<CPersModel> cells = ReadModel(
        libraries,
        "<model label=\"Cells\"><sub><part attribute=\"Dimmer\"><range function=\"Control\" offset=\"0\">"
        "0,255</range></part></sub></model>");
    // A model whose only content is a cell is matrix-only, as is one whose every mode holds a
    // cell, even an empty one.
    EXPECT_TRUE(IsMatrixOnly(*cells));
    std::unique_ptr<CPersModel> allModes = ReadModel(
        libraries,
        "<model label=\"All\"><mode label=\"A\"><sub/></mode><mode label=\"B\"><sub/></mode></model>");
    EXPECT_TRUE(IsMatrixOnly(*allModes));
}

TEST(PersChannelCodes, OnlyTheFirst32ChannelsAreDescribed)
{
    CPersLibraries libraries;
    std::unique_ptr<CPersModel> model = ReadModel(
        libraries,
        "<model label=\"Wide\"><part attribute=\"Dimmer\"><range function=\"Control\" offset=\"40\">"
        "0,255</range></part><part attribute=\"Zoom\"><range function=\"Control\" offset=\"31\">0,255"
        "</range></part></model>");
    // Zoom on offset 31 is the 32nd channel and closes the string after 31 fillers of 80. The
    // dimmer on offset 40 lies past the limit and is dropped.
    const std::string text = Export(*model);
    std::string expected;
    for (int i = 0; i < 31; ++i)
    {
        expected += "80";
    }
    EXPECT_EQ("<model label=\"Wide\">" + expected + "11</model>\n", text);
}
