/*
 * Tests CPersLoader, which reads one manufacturer's models from a personality file on a worker
 * thread named "pers-loader" and hands them over through TakeModels after WaitDone. It also tests
 * the manufacturer loading built on it. Load messages start a worker without blocking the tick,
 * and a later engine tick installs the parsed models and raises list, state and progress
 * notifications. EnsureLoaded returns with the models in place, and models taken from a loader
 * belong to the caller.
 */
#include "engine/personality/PersLoader.h"

#include "engine/library/ColourLibrary.h"
#include "engine/personality/PersModel.h"
#include "engine/personality/PersSlot.h"
#include "engine/personality/PersSlotColour.h"
#include "engine/personality/PersWheel.h"
#include "support/PersLibraryTestSupport.h"
#include "support/ThreadNames.h"
#include "support/XmlFileTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

namespace
{
// Generous: the worker parses a file of test size in far less.
const uint32_t kWaitMs = 60000;

std::string CellModel(const std::string& label, int cells)
{
    // Builds a model with the given number of cells, each a dimmer on its own channel. With 11
    // cells it draws the log line checked below.
    std::string text = "<model label=\"" + label + "\">";
    for (int i = 0; i < cells; ++i)
    {
        text += "<sub><part attribute=\"Dimmer\"><range function=\"Control\" offset=\"" + std::to_string(i) +
                "\">0,255</range></part></sub>";
    }
    return text + "</model>\n";
}
} // namespace

TEST(PersLoader, ParsesTheFirstElementOfTheLabelIgnoringCaseAndKeepsCellHeavyModels)
{
    CTempFolder temp;
    CCapturedLogger log;
    CPersLibraries libraries;
    const boost::filesystem::path path = temp.Path() / "Acme.xml";
    // The name "acme" picks only the first manufacturer element that matches it regardless of
    // case, "ACME". The later "Acme" and "Other" add nothing, and the fixture element is read as
    // model "Odd".
    WriteText(path, PersonalityFile({ManufacturerElement("Other", DimmerModel("Wrong")),
                                     ManufacturerElement("ACME", DimmerModel("Zed") + CellModel("Ten", 10) +
                                                                     CellModel("Eleven", 11) +
                                                                     "<fixture label=\"Odd\"/>\n"),
                                     ManufacturerElement("Acme", DimmerModel("Second"))}));

    CPersLoader loader(&libraries.colours, &libraries.gobos, path, "acme");
    ASSERT_TRUE(loader.WaitDone(kWaitMs));
    EXPECT_EQ(1.0f, loader.GetProgress());
    std::vector<CPersModel*> models = loader.TakeModels();
    std::vector<std::string> labels;
    for (CPersModel* model : models)
    {
        labels.push_back(model->GetLabel());
        // No manufacturer has taken these models yet, so none of them has a parent.
        EXPECT_EQ(nullptr, model->GetParent());
    }
    // In file order; the manufacturer sorts them when it takes them.
    EXPECT_EQ((std::vector<std::string>{"Zed", "Ten", "Eleven", "Odd"}), labels);
    // The 11-cell model is kept whole even though the loader logs its cell count.
    EXPECT_EQ(11u, models[2]->GetSubCount(nullptr));
    const std::vector<std::string> texts = log.Texts();
    EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(),
                                     "PersonalityManufacturer: Model \"Eleven\" of \"acme\" has 11 cells"));
    // TakeModels hands ownership over, so the test deletes each model itself.
    for (CPersModel* model : models)
    {
        delete model;
    }
}

TEST(PersLoader, MissingBrokenAndForeignFilesGiveNoModels)
{
    CTempFolder temp;
    CPersLibraries libraries;
    // Each of these must end with no models. One file is missing, and Broken.xml stops
    // mid-element. Foreign.xml names a manufacturer other than its stem. Old.fxt matches its stem
    // and differs only in its extension.
    WriteText(temp.Path() / "Broken.xml", "<personalities><manufacturer label=\"Broken\">");
    WriteText(temp.Path() / "Foreign.xml",
              PersonalityFile({ManufacturerElement("Else", DimmerModel("Par"))}));
    WriteText(temp.Path() / "Old.fxt", PersonalityFile({ManufacturerElement("Old", DimmerModel("Par"))}));
    // Cut short inside a character: the worker must not read past the end.
    WriteText(temp.Path() / "Cut.xml", ReadGolden("personality/truncated-personality.xml"));
    const char* const files[] = {"Missing.xml", "Broken.xml", "Foreign.xml", "Old.fxt", "Cut.xml"};
    for (const char* file : files)
    {
        CPersLoader loader(&libraries.colours, &libraries.gobos, temp.Path() / file,
                           boost::filesystem::path(file).stem().string());
        // Even failing inputs must let the worker finish within the wait.
        ASSERT_TRUE(loader.WaitDone(kWaitMs)) << file;
        EXPECT_TRUE(loader.TakeModels().empty()) << file;
    }
}

TEST(PersLoader, DestroyingALoaderWhileItParsesLeavesNothingBehind)
{
    CTempFolder temp;
    CPersLibraries libraries;
    std::string models;
    // 2000 models make it likely that the worker is still parsing when the scope ends.
    for (int i = 0; i < 2000; ++i)
    {
        models += DimmerModel("Model " + std::to_string(i), 4);
    }
    WriteText(temp.Path() / "Big.xml", PersonalityFile({ManufacturerElement("Big", models)}));
    // The destructor stops and joins the worker and deletes what it parsed;
    // a sanitiser run or a leak checker sees the rest.
    {
        CPersLoader loader(&libraries.colours, &libraries.gobos, temp.Path() / "Big.xml", "Big");
    }
    // Reaching this line without a crash or a hang is the check.
    SUCCEED();
}

TEST_F(PersLibraryTest, LoadStartsAWorkerAndTheTickKeepsRunningUntilItInstalls)
{
    std::string models;
    const int count = 4000;
    // Labels are written from Model 3999 down to Model 0000, so the first and last labels checked
    // after install show that the models were sorted.
    for (int i = count - 1; i >= 0; --i)
    {
        char label[16];
        std::snprintf(label, sizeof(label), "Model %04d", i);
        models += DimmerModel(label, 1 + i % 8);
    }
    WriteText(Factory() / "Big.xml", PersonalityFile({ManufacturerElement("Big", models)}));
    manager->LoadAll();
    CPersManufacturer* big = manager->FindFactoryManufacturer("Big");
    ASSERT_NE(nullptr, big);
    // Clears the notifications raised so far, so the later check sees only those from the loading
    // below.
    TakeNotifications(TCmdClass::PersManufacturer);

    Send(MakeMessage(TCmdClass::PersManufacturer, TCmdCommand::Load, {0}));
    Send(MakeMessage(TCmdClass::PersManufacturer, TCmdCommand::Load, {0}));
    // The ticks that sent the messages returned while the worker parses.
    EXPECT_EQ(0u, big->GetState());
    EXPECT_TRUE(big->IsLoading());
    // GetState answers 0 while the worker is still parsing.
    Send(MakeMessage(TCmdClass::PersManufacturer, TCmdCommand::GetState, {0}));
    std::vector<CMacro> answers = TakeAnswers();
    ASSERT_EQ(1u, answers.size());
    EXPECT_EQ(0u, answers[0].GetValue().GetUnsigned());

    ASSERT_TRUE(big->WaitLoaded(kWaitMs));
    // WaitLoaded only waits for the worker; this tick is what installs the models and raises the
    // notifications.
    engine.Tick();

    EXPECT_EQ(1u, big->GetState());
    EXPECT_FALSE(big->IsLoading());
    ASSERT_EQ(uint32_t(count), big->GetCountModel());
    EXPECT_EQ("Model 0000", big->GetModelAt(0)->GetLabel());
    EXPECT_EQ("Model 3999", big->GetModelAt(count - 1)->GetLabel());
    // Installed models get the manufacturer as their parent, unlike freshly taken ones.
    EXPECT_EQ(big, big->GetModelAt(0)->GetParent());
    EXPECT_EQ(1.0f, big->GetProgress());
    const std::vector<uint32_t> codes = TakeNotifications(TCmdClass::PersManufacturer);
    const auto list = std::find(codes.begin(), codes.end(), uint32_t(NOTIFY_LIST));
    const auto state = std::find(codes.begin(), codes.end(), uint32_t(NOTIFY_STATE));
    ASSERT_NE(codes.end(), list);
    ASSERT_NE(codes.end(), state);
    EXPECT_LT(list, state);
    EXPECT_NE(codes.end(), std::find(codes.begin(), codes.end(), uint32_t(NOTIFY_PROGRESS)));

    // Loaded: a further Load and EnsureLoaded do nothing and raise nothing.
    Send(MakeMessage(TCmdClass::PersManufacturer, TCmdCommand::Load, {0}));
    big->EnsureLoaded();
    EXPECT_TRUE(TakeNotifications(TCmdClass::PersManufacturer).empty());
}

TEST_F(PersLibraryTest, ModelsAddedBeforeTheFirstLoadAreKept)
{
    WriteText(Factory() / "Acme.xml",
              PersonalityFile({ManufacturerElement("Acme", DimmerModel("Spot") + DimmerModel("Par"))}));
    manager->LoadAll();
    CPersManufacturer* acme = manager->FindFactoryManufacturer("Acme");
    // Two models are added before any load, and the second reuses a label the file also holds.
    acme->AddModel("Mine", -1, false);
    acme->AddModel("Spot", -1, false);
    EXPECT_EQ(2u, acme->GetCountModel());

    acme->EnsureLoaded();

    std::vector<std::string> labels;
    for (uint32_t i = 0; i < acme->GetCountModel(); ++i)
    {
        labels.push_back(acme->GetModelAt(static_cast<int>(i))->GetLabel());
    }
    // Loaded models come first in sorted order, then the added ones in the order they were added,
    // with the clashing Spot renamed with " - Copy".
    EXPECT_EQ((std::vector<std::string>{"Par", "Spot", "Mine", "Spot - Copy"}), labels);
}

TEST_F(PersLibraryTest, EnsureLoadedOfAManufacturerWithoutFileEndsLoadedAndEmpty)
{
    WriteText(Factory() / "Acme.xml", PersonalityFile({ManufacturerElement("Acme", DimmerModel("Par"))}));
    manager->LoadAll();
    // The file is removed after LoadAll has listed it, so the later load finds nothing to read.
    boost::filesystem::remove(Factory() / "Acme.xml");
    CPersManufacturer* acme = manager->FindFactoryManufacturer("Acme");

    // Looking up a model here loads the manufacturer, and with its file gone it ends in state 1
    // with no models.
    EXPECT_EQ(nullptr, acme->FindModelLoaded("Par"));
    EXPECT_EQ(1u, acme->GetState());
    EXPECT_EQ(0u, acme->GetCountModel());
}

TEST_F(PersLibraryTest, ShutdownWhileAWorkerParsesJoinsIt)
{
    std::string models;
    for (int i = 0; i < 3000; ++i)
    {
        models += DimmerModel("Model " + std::to_string(i), 2);
    }
    WriteText(Factory() / "Big.xml", PersonalityFile({ManufacturerElement("Big", models)}));
    manager->LoadAll();
    // Unbind runs while the worker may still be parsing and must join it before the manufacturers
    // are dropped.
    manager->FindFactoryManufacturer("Big")->StartLoading();
    manager->Unbind();
    EXPECT_EQ(0u, manager->GetCountManufacturer());
}

TEST(PersLoader, ReadsLatin1TextAsUtf8)
{
    CTempFolder temp;
    CPersLibraries libraries;
    const boost::filesystem::path path = temp.Path() / "Lumiere.xml";
    WriteText(path, ReadGolden("personality/latin1-personality.xml"));
    // The manufacturer name is given in UTF-8 while the file is Latin-1, so both name matching and
    // labels go through conversion.
    CPersLoader loader(&libraries.colours, &libraries.gobos, path, "Lumi\xC3\xA8re");
    ASSERT_TRUE(loader.WaitDone(kWaitMs));
    std::vector<CPersModel*> models = loader.TakeModels();
    std::vector<std::string> labels;
    for (CPersModel* model : models)
    {
        labels.push_back(model->GetLabel());
        delete model;
    }
    // The literal is split because a \x escape takes every following hex digit, so \xAB56 would be
    // read as one escape.
    EXPECT_EQ((std::vector<std::string>{"Par \xC2\xAB"
                                        "56\xC2\xBB",
                                        "B\xC3\xBChne"}),
              labels);
}

TEST(PersLoader, TheWorkerCarriesItsNameWhileItReadsAndTakesColoursFromTheLibrary)
{
    CTempFolder temp;
    CPersLibraries libraries;
    const CRgba deepRed(0x8B, 0x00, 0x10, 255);
    const CRgba steel(0x4F, 0x8F, 0xBF, 255);
    CColourLibrary* family = libraries.colours.AddLibrary();
    family->AddItem("Deep Red", deepRed, true);
    family->AddItem("Steel Blue", steel, true);
    // A pipe holds the worker in its read until the test writes the file.
    const boost::filesystem::path path = temp.Path() / "Pipe.xml";
    // mkfifo makes a named pipe, and opening it to read blocks until a writer opens it. That keeps
    // the worker running while its name and done state are checked.
    ASSERT_EQ(0, mkfifo(path.string().c_str(), 0600));

    CPersLoader loader(&libraries.colours, &libraries.gobos, path, "Pipe");
    const bool named = WaitForThreadName("pers-loader", 10000);
    const int count = CountThreadsNamed("pers-loader");
    const bool doneEarly = loader.IsDone();
    {
        // Closing the stream at the end of this scope gives the worker end of file.
        std::ofstream pipe(path.string(), std::ios::binary);
        pipe << PersonalityFile({ManufacturerElement(
            "Pipe", "<model label=\"Wash\"><part attribute=\"Colour\">"
                    "<slot><colour>deep red</colour><range function=\"On\" offset=\"0\">0,9</range></slot>"
                    "<slot><colour>Steel Blue</colour><colour>0x00FF00</colour>"
                    "<range function=\"On\" offset=\"0\">10,19</range></slot>"
                    "</part></model>\n")});
    }
    EXPECT_TRUE(named);
    EXPECT_EQ(1, count);
    EXPECT_FALSE(doneEarly);
    ASSERT_TRUE(loader.WaitDone(kWaitMs));
    EXPECT_TRUE(WaitForThreadNameGone("pers-loader", 10000)) << "the worker ends once it is done";

    std::vector<CPersModel*> models = loader.TakeModels();
    ASSERT_EQ(1u, models.size());
    const CPersWheel* wheel = models[0]->FindWheel(utColour1);
    ASSERT_NE(nullptr, wheel);
    ASSERT_EQ(2u, wheel->GetCountSlot());
    const CPersSlot* first = wheel->GetSlot(0);
    const CPersSlot* second = wheel->GetSlot(1);
    ASSERT_EQ(1u, first->GetCountColour());
    // The colour named "deep red" is found in the library regardless of case and takes the
    // library's value, but keeps the label as written in the file.
    EXPECT_EQ(deepRed, first->GetColour(0)->GetColour());
    EXPECT_EQ("deep red", first->GetColour(0)->GetLabel());
    ASSERT_EQ(2u, second->GetCountColour());
    EXPECT_EQ(steel, second->GetColour(0)->GetColour());
    // A slot can hold a library name and a hex literal together, and the literal is read as a
    // colour of its own.
    EXPECT_EQ(CRgba(0, 255, 0, 255), second->GetColour(1)->GetColour());
    for (CPersModel* model : models)
    {
        delete model;
    }
}
