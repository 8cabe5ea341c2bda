/*
 * Exercises the personality library manager through the PersLibraryTest fixture: installing
 * shipped XML files into the factory folder on a first start or a version change, reading only
 * manufacturer labels at start-up, and then adding, saving, renaming, removing, copying and
 * exporting manufacturers. Tests drive the manager either by direct calls or by sending macros.
 * They then check files on disk, logged lines, the notification codes drained by TakeNotifications
 * and the answers drained by TakeAnswers. Labels() lists manufacturers with "U:" for user files
 * and "F:" for factory files, user ones first. A recording listener captures release and refresh
 * callbacks so their order and content can be compared.
 */
#include "engine/personality/PersManager.h"

#include "engine/personality/PersListener.h"
#include "engine/personality/PersManufacturer.h"
#include "engine/personality/PersModel.h"
#include "support/PersLibraryTestSupport.h"
#include "support/XmlFileTestSupport.h"
#include "util/Utf8.h"

#include <gtest/gtest.h>

namespace fs = boost::filesystem;

namespace
{
// Listener that turns each callback into a string, so a test can compare which personalities were
// released or refreshed, and in what order, against a plain vector.
class CRecordingListener : public CPersListener
{
public:
    // A non-null model gives "manufacturer/model", for example "Acme/Par" when Par is removed; a
    // null model means the whole manufacturer went and gives the bare label "Acme".
    void ReleasePersonality(const CPersManufacturer* manufacturer, const CPersModel* model) override
    {
        released.push_back(model ? manufacturer->GetLabel() + "/" + model->GetLabel()
                                 : manufacturer->GetLabel());
    }
    void RefreshPersonality(const CPersManufacturer* manufacturer) override
    {
        refreshed.push_back(manufacturer->GetLabel());
    }
    // Appended in callback order, so later entries are always the most recent releases.
    std::vector<std::string> released;
    std::vector<std::string> refreshed;
};
} // namespace

// First start: the shipped folder holds two personality files and a text file. Only the XML files
// must reach the factory folder, the user folder must be created and the program version must be
// recorded.
TEST_F(PersLibraryTest, FirstStartInstallsRecordsTheVersionAndReads)
{
    WriteText(Shipped() / "Acme.xml", PersonalityFile({ManufacturerElement("Acme", DimmerModel("Par"))}));
    WriteText(Shipped() / "Zeta.xml", PersonalityFile({ManufacturerElement("Zeta", DimmerModel("Bar"))}));
    // A non-XML file proves the install copies only .xml files.
    WriteText(Shipped() / "readme.txt", "not a personality");

    manager->Load();

    EXPECT_TRUE(fs::is_directory(User()));
    EXPECT_TRUE(fs::exists(Factory() / "Acme.xml"));
    EXPECT_TRUE(fs::exists(Factory() / "Zeta.xml"));
    EXPECT_FALSE(fs::exists(Factory() / "readme.txt"));
    // version.txt holds the program version after a successful install; later starts compare it to
    // decide whether the factory folder must be refilled.
    EXPECT_EQ("2.1.0", ReadText(Library() / "version.txt"));
    EXPECT_TRUE(Logged("PersonalityManager: Loading XML from \"" + Library().string() + "\""));
    EXPECT_TRUE(Logged("PersonalityManager: 2 Manufacturer(s) found"));
    // The two factory labels are listed in name order, and neither has been loaded yet.
    EXPECT_EQ((std::vector<std::string>{"F:Acme", "F:Zeta"}), Labels());
    // Only the labels are read at start-up.
    EXPECT_TRUE(manager->IsAllUnloaded());
    EXPECT_EQ(0u, manager->CountModels());
    // TakeNotifications drains the codes posted for the class; NOTIFY_LIST only has to appear
    // somewhere among them.
    const std::vector<uint32_t> codes = TakeNotifications(TCmdClass::PersManager);
    EXPECT_NE(codes.end(), std::find(codes.begin(), codes.end(), uint32_t(NOTIFY_LIST)));
}

TEST_F(PersLibraryTest, TheShippedFilesInstallFromAnotherDrive)
{
    // The program's folder and the documents often lie on different file
    // systems; the copy must not come out empty there.
    COtherDriveFolder program(temp.Path());
    // COtherDriveFolder returns an empty path when no second file system is available, so the test
    // is skipped instead of failing.
    if (program.Path().empty())
    {
        GTEST_SKIP() << "no second file system to copy from";
    }
    const std::string acme = PersonalityFile({ManufacturerElement("Acme", DimmerModel("Par"))});
    WriteText(program.Path() / "Acme.xml", acme);
    // Makes the manager install from the folder on the other file system instead of Shipped().
    manager->SetShippedFolder(program.Path());

    manager->Load();

    // Byte-for-byte equality shows the whole file arrived, and the missing .tmp file shows no
    // temporary copy was left behind.
    EXPECT_EQ(acme, ReadText(Factory() / "Acme.xml"));
    EXPECT_FALSE(fs::exists(Factory() / "Acme.xml.tmp"));
    EXPECT_EQ("2.1.0", ReadText(Library() / "version.txt"));
    EXPECT_EQ((std::vector<std::string>{"F:Acme"}), Labels());
}

TEST_F(PersLibraryTest, SecondStartOfTheSameVersionLeavesFactoryAndUserAlone)
{
    WriteText(Shipped() / "Acme.xml", PersonalityFile({ManufacturerElement("Acme", DimmerModel("Par"))}));
    // The first Load installs and records "2.1.0", so the second Load sees the same version and
    // leaves the folders alone.
    manager->Load();
    // The data-file sync may have put a file there; the user has one of his own.
    WriteText(Factory() / "Synced.xml", PersonalityFile({ManufacturerElement("Synced", "")}));
    WriteText(User() / "Mine.xml", PersonalityFile({ManufacturerElement("Mine", DimmerModel("Box"))}));
    // Unbind drops the library in memory so the next Load reads everything from disk again, as a
    // new start would.
    manager->Unbind();

    manager->Load();

    EXPECT_TRUE(fs::exists(Factory() / "Synced.xml"));
    // The user manufacturer comes first, and Synced survives because an unchanged version does not
    // refill the factory folder.
    EXPECT_EQ((std::vector<std::string>{"U:Mine", "F:Acme", "F:Synced"}), Labels());
    EXPECT_TRUE(Logged("PersonalityManager: 3 Manufacturer(s) found"));
}

TEST_F(PersLibraryTest, ANewerProgramRefillsFactoryButKeepsUser)
{
    WriteText(Shipped() / "Acme.xml", PersonalityFile({ManufacturerElement("Acme", "")}));
    WriteText(Factory() / "Old.xml", PersonalityFile({ManufacturerElement("Old", "")}));
    WriteText(User() / "Mine.xml", PersonalityFile({ManufacturerElement("Mine", "")}));
    // The recorded 2.0.9 is older than the program's 2.1.0, so Load empties and refills the
    // factory folder while the user folder stays as it is.
    WriteText(Library() / "version.txt", "2.0.9");

    manager->Load();

    EXPECT_FALSE(fs::exists(Factory() / "Old.xml"));
    EXPECT_TRUE(fs::exists(User() / "Mine.xml"));
    EXPECT_EQ((std::vector<std::string>{"U:Mine", "F:Acme"}), Labels());
    EXPECT_EQ("2.1.0", ReadText(Library() / "version.txt"));
}

TEST_F(PersLibraryTest, AFailedInstallIsTriedAgainAtTheNextStart)
{
    // No shipped folder: nothing can be installed, so no version is recorded.
    manager->Load();
    // With no version recorded, the next start behaves as a first start again and retries the
    // install.
    EXPECT_FALSE(fs::exists(Library() / "version.txt"));
    EXPECT_TRUE(Logged("PersonalityManager: 0 Manufacturer(s) found"));
    const std::vector<uint32_t> codes = TakeNotifications(TCmdClass::PersManager);
    // NOTIFY_LIST must not be posted when no manufacturer was found.
    EXPECT_EQ(codes.end(), std::find(codes.begin(), codes.end(), uint32_t(NOTIFY_LIST)));

    WriteText(Shipped() / "Acme.xml", PersonalityFile({ManufacturerElement("Acme", "")}));
    // Shipped files now exist; Unbind and Load simulate the next start, which must install them
    // this time.
    manager->Unbind();
    manager->Load();
    EXPECT_EQ("2.1.0", ReadText(Library() / "version.txt"));
    EXPECT_EQ((std::vector<std::string>{"F:Acme"}), Labels());
}

TEST_F(PersLibraryTest, BrokenFilesAreLoggedAndSkippedWhileTheOthersLoad)
{
    fs::create_directories(User());
    // Recording the current version first makes Load skip the install and read the factory files
    // exactly as written.
    WriteText(Library() / "version.txt", "2.1.0");
    WriteText(Factory() / "Good.xml", PersonalityFile({ManufacturerElement("Good", DimmerModel("Par"))}));
    // Each bad file fails differently: an unclosed element, a wrong root element, and a
    // manufacturer with no label followed by one whose revision is not a number.
    WriteText(Factory() / "Malformed.xml", "<personalities><manufacturer label=\"Bad\"></personalities>");
    WriteText(Factory() / "NoRoot.xml", "<library><manufacturer label=\"Lost\"/></library>");
    WriteText(Factory() / "NoLabel.xml",
              PersonalityFile({"<manufacturer revision=\"3\"/>\n", ManufacturerElement("Named", "", "x9")}));

    manager->Load();

    EXPECT_EQ((std::vector<std::string>{"F:Good", "F:Named"}), Labels());
    // Only the start of the message is matched, because the XML parser's own error text follows
    // it.
    EXPECT_TRUE(LoggedContaining("Error loading file \"" + (Factory() / "Malformed.xml").string() +
                                 "\", error = \""));
    EXPECT_TRUE(LoggedContaining("NoRoot.xml\", error = \"No personalities element\""));
    EXPECT_TRUE(LoggedContaining("Manufacturer without label skipped"));
    EXPECT_TRUE(LoggedContaining("Invalid revision \"x9\""));
    // The bad revision keeps the one read before it in the same file.
    EXPECT_EQ(3u, manager->FindFactoryManufacturer("Named")->GetRevision());
}

TEST_F(PersLibraryTest, LabelsJoinIgnoringCaseWithinAKindButNotAcrossKinds)
{
    fs::create_directories(Library());
    WriteText(Library() / "version.txt", "2.1.0");
    // Acme (revision 2) and ACME (revision 5) join into one factory manufacturer holding 5. In
    // c.xml, Second has no revision and ends up with First's 7.
    WriteText(Factory() / "a.xml",
              PersonalityFile({ManufacturerElement("Acme", "", "2"), ManufacturerElement("ACME", "", "5")}));
    WriteText(Factory() / "c.xml",
              PersonalityFile({ManufacturerElement("First", "", "7"), ManufacturerElement("Second", "")}));
    // A user Acme with the same label stays a separate entry, because joining happens only within
    // one kind.
    WriteText(User() / "Acme.xml", PersonalityFile({ManufacturerElement("Acme", "")}));

    manager->Load();

    EXPECT_EQ((std::vector<std::string>{"U:Acme", "F:Acme", "F:First", "F:Second"}), Labels());
    EXPECT_EQ(5u, manager->FindFactoryManufacturer("acme")->GetRevision());
    EXPECT_EQ(7u, manager->FindFactoryManufacturer("second")->GetRevision());
    // User manufacturers are listed first, so index 0 is the user Acme; the lookup itself ignores
    // case.
    EXPECT_EQ(manager->GetManufacturer(0), manager->FindUserManufacturer("ACME"));
    EXPECT_EQ(nullptr, manager->FindUserManufacturer("First"));
}

// Each Add macro asks for a label. On a clash, ignoring case, the manager appends " - Copy" and
// then " - Copy (2)"; an empty wish gives Manufacturer01, Manufacturer02 and so on.
TEST_F(PersLibraryTest, AddMakesUserLabelsUniqueIgnoringCase)
{
    struct SCase
    {
        std::string wanted;
        std::string expected;
    };
    // "A/B" and "A_B" differ as labels but map to the same file stem "A_B", so the second one
    // still gets " - Copy": uniqueness also covers file names.
    const SCase cases[] = {{"Acme", "Acme"},
                           {"Acme", "Acme - Copy"},
                           {"acme", "acme - Copy (2)"},
                           {"", "Manufacturer01"},
                           {"", "Manufacturer02"},
                           // Would share the file "A_B.xml" with the next one.
                           {"A/B", "A/B"},
                           {"A_B", "A_B - Copy"}};
    for (const SCase& entry : cases)
    {
        CMacro add(TCmdClass::PersManager, TCmdCommand::Add);
        add.SetValue(CValue(entry.wanted));
        Send(add);
        const CPersManufacturer* made = manager->FindUserManufacturer(entry.expected);
        ASSERT_NE(nullptr, made) << entry.expected;
        EXPECT_EQ(entry.expected, made->GetLabel());
        // State 1 is what a manufacturer reports after EnsureLoaded in the other tests; 0 is
        // reported by one that is only listed.
        EXPECT_EQ(1u, made->GetState());
    }
    const std::vector<uint32_t> codes = TakeNotifications(TCmdClass::PersManager);
    // The last code drained is the insert notification of the final Add.
    EXPECT_EQ(uint32_t(NOTIFY_INSERT), codes.back());
}

// MakeFileStem replaces path separators, dots that would climb folders, reserved characters and
// trailing dots or spaces with underscores. For example, ".." gives "__", "Trail. " gives
// "Trail__" and the empty label gives "_".
TEST_F(PersLibraryTest, FileNamesOfLabelsAreSafe)
{
    const struct
    {
        std::string label;
        std::string stem;
    } cases[] = {{"Acme", "Acme"},   {"../../etc/passwd", ".._.._etc_passwd"},
                 {"..", "__"},       {"a\\b:c*d?e", "a_b_c_d_e"},
                 {"", "_"},          {"Trail. ", "Trail__"},
                 {"Q\"<>|", "Q____"}};
    for (const auto& entry : cases)
    {
        EXPECT_EQ(entry.stem, CPersManufacturer::MakeFileStem(entry.label)) << entry.label;
    }
    // The label's stem, not the raw label, names the file, so "../Escape" lands inside User() as
    // ".._Escape.xml".
    CPersManufacturer* odd = manager->AddManufacturer("../Escape", true, true);
    EXPECT_EQ(User() / ".._Escape.xml", odd->GetPath("xml"));
}

TEST_F(PersLibraryTest, SaveWritesTheUserFileAndReadsBack)
{
    // The third argument true makes a user manufacturer (false gives a factory one further on);
    // SetState(1) matches the state of a loaded manufacturer.
    CPersManufacturer* acme = manager->AddManufacturer("Acme", false, true);
    acme->SetState(1);
    CMacro add(TCmdClass::PersManufacturer, TCmdCommand::Add);
    add.SetIndex(0, manager->IndexOfManufacturer(acme));
    add.SetIndex(1, -1);
    // The value becomes the model label and the second value becomes the user name of the change
    // the add records; Ann is read back at the end of the test.
    add.SetValue(CValue(std::string("Spot")));
    add.SetSecondValue(CValue(std::string("Ann")));
    Send(add);
    ASSERT_EQ(1u, acme->GetCountModel());
    EXPECT_EQ(1u, acme->GetModelAt(0)->GetCountChange());
    EXPECT_TRUE(manager->IsModified());

    Send(CMacro(TCmdClass::PersManager, static_cast<TCmdCommand>(310)));

    EXPECT_TRUE(Logged("PersonalityManager: Saving user personalities... (if modfied)"));
    const std::string text = ReadText(User() / "Acme.xml");
    // The save writes an XML declaration with UTF-8 encoding first, followed by the manufacturer
    // with its revision.
    EXPECT_NE(std::string::npos, text.find("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>"));
    EXPECT_NE(std::string::npos, text.find("<manufacturer label=\"Acme\" revision=\"1\">"));
    EXPECT_NE(std::string::npos, text.find("<model label=\"Spot\">"));
    EXPECT_FALSE(acme->IsModified());

    // A fresh library reads the same model back.
    manager->Unbind();
    // The manager is rebuilt from disk; FindModel ignores case, so "SPOT" and "spot" find the same
    // model.
    manager->LoadAll();
    CPersManufacturer* again = manager->FindUserManufacturer("acme");
    ASSERT_NE(nullptr, again);
    again->EnsureLoaded();
    ASSERT_NE(nullptr, again->FindModel("SPOT"));
    EXPECT_EQ("Ann", again->FindModel("spot")->GetChange(0)->GetUsername());
}

TEST_F(PersLibraryTest, SavingAnUnloadedUserManufacturerKeepsItsModels)
{
    WriteText(User() / "Acme.xml",
              PersonalityFile({ManufacturerElement("Acme", DimmerModel("Par") + DimmerModel("Bar"))}));
    manager->LoadAll();
    CPersManufacturer* acme = manager->FindUserManufacturer("Acme");
    ASSERT_NE(nullptr, acme);
    // State 0: LoadAll has only read the label, so none of the models are in memory.
    ASSERT_EQ(0u, acme->GetState());

    // Never read, yet saved: the save must still carry both models.
    acme->SetModified(true);
    // SaveModifiedUser writes each modified user manufacturer; here both models must come from the
    // file, because they were never read into memory.
    manager->SaveModifiedUser();

    const std::string text = ReadText(User() / "Acme.xml");
    EXPECT_NE(std::string::npos, text.find("<model label=\"Bar\">"));
    EXPECT_NE(std::string::npos, text.find("<model label=\"Par\">"));
}

TEST_F(PersLibraryTest, RenameMovesTheUserFileButNeverOverAnother)
{
    WriteText(User() / "Acme.xml", PersonalityFile({ManufacturerElement("Acme", DimmerModel("Par"))}));
    WriteText(User() / "Other.xml", PersonalityFile({ManufacturerElement("Other", DimmerModel("Keep"))}));
    manager->LoadAll();
    CPersManufacturer* acme = manager->FindUserManufacturer("Acme");

    // "other" clashes with Other.xml when case is ignored, so SetLabel returns false, keeps
    // "Acme", leaves Other.xml untouched and logs the failure.
    EXPECT_FALSE(acme->SetLabel("other", false));
    EXPECT_EQ("Acme", acme->GetLabel());
    EXPECT_NE(std::string::npos, ReadText(User() / "Other.xml").find("Keep"));
    EXPECT_TRUE(LoggedContaining("Failed to rename"));

    // A free label moves the file, rewrites the label inside it, keeps the models and posts
    // NOTIFY_LABEL.
    EXPECT_TRUE(acme->SetLabel("Zenith", false));
    EXPECT_FALSE(fs::exists(User() / "Acme.xml"));
    const std::string moved = ReadText(User() / "Zenith.xml");
    EXPECT_NE(std::string::npos, moved.find("<manufacturer label=\"Zenith\""));
    EXPECT_NE(std::string::npos, moved.find("<model label=\"Par\">"));
    const std::vector<uint32_t> codes = TakeNotifications(TCmdClass::PersManufacturer);
    EXPECT_NE(codes.end(), std::find(codes.begin(), codes.end(), uint32_t(NOTIFY_LABEL)));
}

TEST_F(PersLibraryTest, RemoveCountsUserManufacturersAndDeletesTheirFile)
{
    WriteText(Factory() / "Fab.xml", PersonalityFile({ManufacturerElement("Fab", "")}));
    WriteText(User() / "Mine.xml", PersonalityFile({ManufacturerElement("Mine", "")}));
    WriteText(User() / "Yours.xml", PersonalityFile({ManufacturerElement("Yours", "")}));
    manager->LoadAll();
    CRecordingListener listener;
    manager->AddListener(&listener);

    // Remove with a number counts user manufacturers only: 1 is Yours, since Mine is 0. After that
    // only Mine is left, so the second index 1 is out of range and removes nothing.
    CMacro byIndex(TCmdClass::PersManager, TCmdCommand::Remove);
    byIndex.SetValue(CValue(uint32_t(1)));
    Send(byIndex);
    CMacro beyond(TCmdClass::PersManager, TCmdCommand::Remove);
    beyond.SetValue(CValue(uint32_t(1)));
    Send(beyond);
    // A label that names only a factory manufacturer removes nothing, so Fab.xml stays.
    CMacro factoryLabel(TCmdClass::PersManager, TCmdCommand::Remove);
    factoryLabel.SetValue(CValue(std::string("fab")));
    Send(factoryLabel);

    EXPECT_EQ((std::vector<std::string>{"U:Mine", "F:Fab"}), Labels());
    EXPECT_FALSE(fs::exists(User() / "Yours.xml"));
    EXPECT_TRUE(fs::exists(Factory() / "Fab.xml"));
    // Only Yours was released, as a whole manufacturer with no model.
    EXPECT_EQ((std::vector<std::string>{"Yours"}), listener.released);
    EXPECT_TRUE(manager->IsModified());

    // Clear removes no file.
    Send(CMacro(TCmdClass::PersManager, TCmdCommand::Clear));
    EXPECT_EQ(0u, manager->GetCountManufacturer());
    EXPECT_TRUE(fs::exists(User() / "Mine.xml"));
    manager->RemoveListener(&listener);
}

TEST_F(PersLibraryTest, CopyOfAFactoryManufacturerIsAUserManufacturerWithItsModels)
{
    WriteText(Factory() / "Acme.xml",
              PersonalityFile({ManufacturerElement("Acme", DimmerModel("Par") + DimmerModel("Bar"))}));
    manager->LoadAll();
    // Drains the codes posted by LoadAll so the later check sees only those of the copy.
    TakeNotifications(TCmdClass::PersManager);

    CMacro copy(TCmdClass::PersManager, TCmdCommand::Copy);
    // Value 0 picks Acme, the only manufacturer loaded.
    copy.SetValue(CValue(uint32_t(0)));
    Send(copy);

    EXPECT_EQ((std::vector<std::string>{"U:Acme", "F:Acme"}), Labels());
    CPersManufacturer* user = manager->FindUserManufacturer("Acme");
    ASSERT_NE(nullptr, user);
    EXPECT_EQ(1u, user->GetState());
    ASSERT_EQ(2u, user->GetCountModel());
    // Bar comes back at position 0 even though the file lists Par first.
    EXPECT_EQ("Bar", user->GetModelAt(0)->GetLabel());
    // The copied models belong to the new user manufacturer, not to the factory original.
    EXPECT_EQ(user, user->GetModelAt(0)->GetParent());
    const std::vector<uint32_t> codes = TakeNotifications(TCmdClass::PersManager);
    EXPECT_NE(codes.end(), std::find(codes.begin(), codes.end(), uint32_t(NOTIFY_LIST)));
    EXPECT_NE(codes.end(), std::find(codes.begin(), codes.end(), uint32_t(NOTIFY_MODIFIED)));
}

TEST_F(PersLibraryTest, ManufacturerMessagesAnswerAndRouteByPath)
{
    WriteText(User() / "Acme.xml", PersonalityFile({ManufacturerElement("Acme", DimmerModel("Par"))}));
    WriteText(Factory() / "Fab.xml", PersonalityFile({ManufacturerElement("Fab", DimmerModel("Bar"))}));
    manager->LoadAll();
    // Drains answers left over from loading so the counts below start at zero.
    TakeAnswers();

    CMacro count(TCmdClass::PersManager, TCmdCommand::GetCount);
    Send(count);
    // Path {1} is the factory Fab, which is still unloaded; it answers with its label alone, while
    // a loaded manufacturer answers with label, state and user.
    CMacro unloadedInfo = MakeMessage(TCmdClass::PersManufacturer, TCmdCommand::ccGetInitialInfo, {1});
    Send(unloadedInfo);
    std::vector<CMacro> answers = TakeAnswers();
    ASSERT_EQ(2u, answers.size());
    EXPECT_EQ(2u, answers[0].GetValue().GetUnsigned());
    EXPECT_EQ(TCmdCommand::GetLabel, answers[1].GetCommand());
    EXPECT_EQ("Fab", answers[1].GetValue().GetString());

    manager->GetManufacturer(0)->EnsureLoaded();
    Send(MakeMessage(TCmdClass::PersManufacturer, TCmdCommand::ccGetInitialInfo, {0}));
    answers = TakeAnswers();
    ASSERT_EQ(3u, answers.size());
    EXPECT_EQ(TCmdCommand::GetLabel, answers[0].GetCommand());
    EXPECT_EQ(TCmdCommand::GetState, answers[1].GetCommand());
    EXPECT_EQ(1u, answers[1].GetValue().GetUnsigned());
    EXPECT_EQ(TCmdCommand::GetUser, answers[2].GetCommand());

    // A model message reaches the model at path level 1.
    Send(MakeMessage(TCmdClass::PersModel, TCmdCommand::GetLabel, {0, 0}));
    answers = TakeAnswers();
    ASSERT_EQ(1u, answers.size());
    EXPECT_EQ("Par", answers[0].GetValue().GetString());
    // Out of range: nothing.
    Send(MakeMessage(TCmdClass::PersModel, TCmdCommand::GetLabel, {7, 0}));
    EXPECT_TRUE(TakeAnswers().empty());
}

TEST_F(PersLibraryTest, DigestsDifferByKindAndFollowModels)
{
    CPersManufacturer* user = manager->AddManufacturer("Same", true, true);
    CPersManufacturer* factory = manager->AddManufacturer("Same", true, false);
    // The same label gives different digests for a user and a factory manufacturer, so the kind is
    // part of the hash.
    EXPECT_NE(user->GetDigest(), factory->GetDigest());
    const CDigest before = manager->GetDigest();
    user->AddModel("Par", -1, false);
    // Adding a model changes the manager's digest, so the manager's digest covers its
    // manufacturers' models.
    EXPECT_NE(before, manager->GetDigest());
}

TEST_F(PersLibraryTest, DeletingAModelOrManufacturerTellsTheListenersFirst)
{
    CPersManufacturer* acme = manager->AddManufacturer("Acme", true, true);
    acme->SetState(1);
    CPersModel* par = acme->AddModel("Par", -1, true);
    acme->AddModel("Bar", -1, true);
    CRecordingListener listener;
    manager->AddListener(&listener);

    // Removing one model and then clearing the rest reports each model as "manufacturer/model", in
    // the order they went.
    acme->RemoveModel(par);
    EXPECT_EQ((std::vector<std::string>{"Acme/Par"}), listener.released);
    acme->ClearModels();
    EXPECT_EQ((std::vector<std::string>{"Acme/Par", "Acme/Bar"}), listener.released);
    // Deleting the manufacturer itself reports a null model, recorded as the bare label.
    manager->DeleteManufacturer(acme);
    EXPECT_EQ("Acme", listener.released.back());
    manager->RemoveListener(&listener);
}

TEST_F(PersLibraryTest, ExportsWriteChannelCodesOfEveryKind)
{
    WriteText(Factory() / "Fab.xml", PersonalityFile({ManufacturerElement("Fab", DimmerModel("Par", 2))}));
    WriteText(User() / "Mine.xml", PersonalityFile({ManufacturerElement("Mine", DimmerModel("Box"))}));
    manager->LoadAll();

    // The factory export goes to personalities.xml and the user export to user.personality, both
    // in the application data folder. Each export holds only its own kind.
    EXPECT_TRUE(manager->ExportFactory());
    EXPECT_TRUE(manager->ExportUser());

    const std::string factory = ReadText(AppData() / "personalities.xml");
    EXPECT_NE(std::string::npos, factory.find("<manufacturer label=\"Fab\">"));
    EXPECT_NE(std::string::npos, factory.find("<model label=\"Par\">8001</model>"));
    EXPECT_EQ(std::string::npos, factory.find("Mine"));
    const std::string user = ReadText(AppData() / "user.personality");
    EXPECT_NE(std::string::npos, user.find("<model label=\"Box\">01</model>"));

    // A file where the folder should be.
    WriteText(temp.Path() / "blocked", "");
    manager->SetApplicationDataFolder(temp.Path() / "blocked");
    EXPECT_FALSE(manager->ExportUser());
    EXPECT_TRUE(LoggedContaining("PersonalityManufacturer: Failed to export "));
}

TEST_F(PersLibraryTest, ExportsOfHostileLabelsAreValidUtf8AndReadBack)
{
    CScopedWhiteSpaceKept whiteSpace;
    // The label mixes a lone Latin-1 byte with XML special characters. The export turns \xE9 into
    // the UTF-8 pair \xC3\xA9 and escapes the rest, so a parse gives back "&" and "<b>" unchanged.
    CPersManufacturer* mine = manager->AddManufacturer("Mine \xE9 & <b>", true, true);
    mine->SetState(1);
    const std::string hostile = HostileText();
    CPersModel* model = mine->AddModel(hostile, -1, true);
    model->AddWheel(ucDimmer, -1, true);
    ASSERT_TRUE(manager->ExportUser());

    const std::string text = ReadText(AppData() / "user.personality");
    EXPECT_TRUE(IsValidUtf8(text));
    TiXmlDocument document;
    ASSERT_TRUE(ReadXmlFile(AppData() / "user.personality", document));
    const TiXmlElement* manufacturer = document.RootElement()->FirstChildElement("manufacturer");
    ASSERT_NE(nullptr, manufacturer);
    EXPECT_STREQ("Mine \xC3\xA9 & <b>", manufacturer->Attribute("label"));
    ASSERT_NE(nullptr, manufacturer->FirstChildElement("model"));
    // The model label is compared with ToValidUtf8 of the hostile text, the same conversion the
    // export applies.
    EXPECT_EQ(ToValidUtf8(hostile), manufacturer->FirstChildElement("model")->Attribute("label"));
}
