/*
 * Checks that a manufacturer's user file survives save and reload: older files with Latin-1 text,
 * labels full of markup and stray bytes, a save that would not read back, a truncated file, and
 * shutter and strobe ranges. PersManufacturerFileTest adds Restart, which rebuilds the library
 * from disk and loads one user manufacturer. Several tests save, restart twice, and compare the
 * digest and the file bytes each time to show that reading and writing are stable. RangesOf and
 * Count turn a wheel's ranges and a saved text into values that are easy to compare.
 */
#include "engine/personality/PersManufacturer.h"

#include "engine/personality/PersChange.h"
#include "engine/personality/PersManager.h"
#include "engine/personality/PersModel.h"
#include "engine/personality/PersRange.h"
#include "engine/personality/PersWheel.h"
#include "support/PersLibraryTestSupport.h"
#include "support/XmlFileTestSupport.h"
#include "util/Utf8.h"

#include <gtest/gtest.h>

namespace fs = boost::filesystem;

namespace
{
// The functions and values of a wheel's own ranges, in order.
std::vector<std::string> RangesOf(const CPersWheel* wheel)
{
    std::vector<std::string> ranges;
    // A null wheel gives an empty list; each entry reads "Function offset:from..to", for example
    // "Linear 1:20..119".
    for (uint32_t i = 0; wheel && i < wheel->GetCountRange(); ++i)
    {
        const CPersRange* range = wheel->GetRange(static_cast<int>(i));
        ranges.push_back(GetChannelFunctionName(range->GetFunction()) + " " +
                         std::to_string(range->GetOffset()) + ":" + std::to_string(range->GetFrom()) + ".." +
                         std::to_string(range->GetTo()));
    }
    return ranges;
}

size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    // The search resumes one character past each match, so overlapping matches count: Count("aaa",
    // "aa") is 2.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    {
        ++count;
    }
    return count;
}

class PersManufacturerFileTest : public PersLibraryTest
{
protected:
    // A fresh start of the library: every manufacturer read again from its
    // file, the named one loaded.
    CPersManufacturer* Restart(const std::string& label)
    {
        // Unbind and LoadAll rebuild the library from disk with every manufacturer listed but
        // unloaded. Only the named user manufacturer is loaded, and null comes back if no user
        // manufacturer has that label.
        manager->Unbind();
        manager->LoadAll();
        CPersManufacturer* manufacturer = manager->FindUserManufacturer(label);
        if (manufacturer)
        {
            manufacturer->EnsureLoaded();
        }
        return manufacturer;
    }
};
} // namespace

TEST_F(PersManufacturerFileTest, AnOlderFileWithLatin1TextLoadsAndSavesAsUtf8)
{
    CScopedWhiteSpaceKept whiteSpace;
    // The label is UTF-8, while the golden file holds Latin-1 text that must come back converted,
    // for example "B\xC3\xBChne".
    const std::string label = "Lumi\xC3\xA8re";
    WriteText(User() / (label + ".xml"), ReadGolden("personality/latin1-personality.xml"));
    CPersManufacturer* lumiere = Restart(label);
    ASSERT_NE(nullptr, lumiere);
    EXPECT_EQ(label, lumiere->GetLabel());
    EXPECT_EQ(3u, lumiere->GetRevision());
    ASSERT_EQ(2u, lumiere->GetCountModel());
    // The literal is split so "56" is not read as more hex digits of the \xAB escape; the split at
    // 524 keeps "c" out of \xA9 for the same reason.
    const CPersModel* par = lumiere->FindModel("Par \xC2\xAB"
                                               "56\xC2\xBB");
    ASSERT_NE(nullptr, par);
    ASSERT_NE(nullptr, lumiere->FindModel("B\xC3\xBChne"));
    EXPECT_EQ("Jos\xC3\xA9", par->GetChange(0)->GetUsername());
    EXPECT_EQ("Premi\xC3\xA8re version & essai", par->GetChange(0)->GetNotes());
    EXPECT_EQ("Effet sp\xC3\xA9"
              "cial",
              par->FindWheel(utCustom1)->GetLabel());
    // The digest is taken before any save, so the restarts below must reproduce exactly what the
    // Latin-1 file produced.
    const CDigest digest = lumiere->GetDigest();

    ASSERT_TRUE(lumiere->Save());
    const std::string saved = ReadText(User() / (label + ".xml"));
    EXPECT_TRUE(IsValidUtf8(saved));
    // find returning 0 means the UTF-8 declaration is the very first bytes of the saved file.
    EXPECT_EQ(0u, saved.find("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n"));

    // Every later start reads the same manufacturer and writes the same file.
    for (int start = 0; start < 2; ++start)
    {
        CPersManufacturer* again = Restart(label);
        ASSERT_NE(nullptr, again) << start;
        EXPECT_EQ(digest, again->GetDigest()) << start;
        ASSERT_TRUE(again->Save()) << start;
        EXPECT_EQ(saved, ReadText(User() / (label + ".xml"))) << start;
    }
}

TEST_F(PersManufacturerFileTest, HostileTextRoundTripsThroughTheUserFile)
{
    CScopedWhiteSpaceKept whiteSpace;
    // A label that came by message with a Latin-1 byte in it: its file is
    // named after the label as it reads back, so the next start finds it.
    const std::string label = "Caf\xE9 & <b> \"q\" 'a'";
    CPersManufacturer* maker = manager->AddManufacturer(label, true, true);
    maker->SetState(1);
    const std::string hostile = HostileText();
    CPersModel* model = maker->AddModel(hostile, -1, true);
    ASSERT_NE(nullptr, model);
    // The user name starts with a lone Latin-1 byte, so the change's text also needs converting on
    // save.
    model->AddChange("\xE9" + hostile, hostile + " notes", -1, true);
    model->AddWheel(ucCustom, -1, true)->SetLabel(hostile, true);
    model->AddWheel(ucDimmer, -1, true);
    ASSERT_TRUE(maker->Save());
    EXPECT_TRUE(IsValidUtf8(ReadText(maker->GetPath("xml"))));

    // The file is found under the converted label, which is what the manufacturer reads back as.
    CPersManufacturer* again = Restart(ToValidUtf8(label));
    ASSERT_NE(nullptr, again);
    ASSERT_EQ(1u, again->GetCountModel());
    const CPersModel* read = again->GetModelAt(0);
    EXPECT_EQ(ToValidUtf8(hostile), read->GetLabel());
    EXPECT_EQ(ToValidUtf8("\xE9" + hostile), read->GetChange(0)->GetUsername());
    EXPECT_EQ(ToValidUtf8(hostile + " notes"), read->GetChange(0)->GetNotes());
    EXPECT_EQ(ToValidUtf8(hostile), read->FindWheel(utCustom1)->GetLabel());
}

TEST_F(PersManufacturerFileTest, ASaveThatWouldNotReadBackKeepsTheFileAndTheModifiedFlag)
{
    WriteText(User() / "Acme.xml", PersonalityFile({ManufacturerElement("Acme", DimmerModel("Par"))}));
    CPersManufacturer* acme = Restart("Acme");
    ASSERT_NE(nullptr, acme);
    const std::string before = ReadText(User() / "Acme.xml");
    // A 3000-character model label makes the saved file far longer than the one on disk.
    acme->AddModel(std::string(3000, 'x'), -1, false);
    ASSERT_TRUE(acme->IsModified());
    {
        // The limit is the old size plus 1000, below what the new file needs, so Save must fail
        // while it is in scope. It leaves the old file, removes its temporary file and keeps the
        // modified flag.
        CScopedXmlLimit limit(before.size() + 1000);
        EXPECT_FALSE(acme->Save());
    }
    EXPECT_TRUE(Logged("PersonalityManufacturer: Failed to save " + (User() / "Acme.xml").string()));
    EXPECT_TRUE(LoggedContaining("does not read back"));
    EXPECT_TRUE(acme->IsModified());
    EXPECT_EQ(before, ReadText(User() / "Acme.xml"));
    EXPECT_FALSE(fs::exists(User() / "Acme.xml.tmp"));

    // Once the limit is gone, the retry saves the long label and clears the flag.
    manager->SaveModifiedUser();
    EXPECT_FALSE(acme->IsModified());
    EXPECT_NE(std::string::npos, ReadText(User() / "Acme.xml").find(std::string(3000, 'x')));
}

TEST_F(PersManufacturerFileTest, AFileCutShortInsideACharacterIsLoggedAndSkipped)
{
    fs::create_directories(User());
    WriteText(Factory() / "Cut.xml", ReadGolden("personality/truncated-personality.xml"));
    WriteText(Factory() / "Good.xml", PersonalityFile({ManufacturerElement("Good", DimmerModel("Par"))}));
    manager->LoadAll();
    EXPECT_EQ((std::vector<std::string>{"F:Good"}), Labels());
    // The file cut short is skipped with the loader's error logged, while Good still loads.
    EXPECT_TRUE(
        LoggedContaining("Error loading file \"" + (Factory() / "Cut.xml").string() + "\", error = \""));
}

TEST_F(PersManufacturerFileTest, ShutterAndStrobeRangesAllComeBackFromTheFile)
{
    WriteText(User() / "Strobo.xml", ReadGolden("personality/shutter-strobe.xml"));
    CPersManufacturer* strobo = Restart("Strobo");
    ASSERT_NE(nullptr, strobo);
    const CPersModel* flash = strobo->FindModel("Flash");
    ASSERT_NE(nullptr, flash);
    // The Strobe part's Control range joins the shutter wheel as Linear.
    const std::vector<std::string> ranges = {"Closed 1:0..9", "Off 1:10..19", "Linear 1:20..119",
                                             "Linear 1:120..219", "Random 1:220..255"};
    EXPECT_EQ(ranges, RangesOf(flash->FindWheel(utShutter)));
    const CDigest digest = strobo->GetDigest();

    // SetModified makes Save write the file even though nothing in memory changed.
    strobo->SetModified(true);
    ASSERT_TRUE(strobo->Save());
    const std::string saved = ReadText(User() / "Strobo.xml");
    // One part, the second Linear range written as Control, which reads
    // back as Linear on a shutter wheel.
    EXPECT_EQ(1u, Count(saved, "<part attribute=\"Shutter\">"));
    EXPECT_EQ(1u, Count(saved, "function=\"Linear\""));
    EXPECT_NE(std::string::npos, saved.find("<range function=\"Control\" offset=\"1\">120,219</range>"));

    for (int start = 0; start < 2; ++start)
    {
        CPersManufacturer* again = Restart("Strobo");
        ASSERT_NE(nullptr, again) << start;
        EXPECT_EQ(ranges, RangesOf(again->FindModel("Flash")->FindWheel(utShutter))) << start;
        EXPECT_EQ(digest, again->GetDigest()) << start;
        again->SetModified(true);
        ASSERT_TRUE(again->Save()) << start;
        EXPECT_EQ(saved, ReadText(User() / "Strobo.xml")) << start;
    }
}

TEST_F(PersManufacturerFileTest, LinearRangesAddedAsControlToAShutterAllComeBack)
{
    CPersManufacturer* maker = manager->AddManufacturer("Made", true, true);
    maker->SetState(1);
    CPersModel* model = maker->AddModel("Strobe", -1, true);
    CPersWheel* shutter = model->AddWheel(ucShutter, -1, true);
    for (int i = 0; i < 3; ++i)
    {
        CDmxFunction value;
        // Ranges cover i*50 to i*50+49: 0..49, 50..99 and 100..149. The first is added as Linear
        // and the other two as Control, which a shutter wheel keeps as Linear.
        value.Set(i == 0 ? cfLinear : cfControl, 0, static_cast<uint8_t>(i * 50),
                  static_cast<uint8_t>(i * 50 + 49));
        ASSERT_NE(nullptr, shutter->AddRange(value, false));
    }
    const std::vector<std::string> ranges = {"Linear 0:0..49", "Linear 0:50..99", "Linear 0:100..149"};
    EXPECT_EQ(ranges, RangesOf(shutter));
    const CDigest digest = maker->GetDigest();
    ASSERT_TRUE(maker->Save());

    CPersManufacturer* again = Restart("Made");
    ASSERT_NE(nullptr, again);
    EXPECT_EQ(ranges, RangesOf(again->FindModel("Strobe")->FindWheel(utShutter)));
    EXPECT_EQ(digest, again->GetDigest());
}
