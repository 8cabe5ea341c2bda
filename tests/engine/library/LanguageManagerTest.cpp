/*
 * Tests CLanguage phrase lookup and CLanguageManager. The manager reads translation files from the
 * Factory and then the User sub-folder into languages sorted by label, and translates through the
 * current language. LanguageTest captures the log and counts matching lines. LanguageManagerTest
 * copies the golden Languages folder from the test data into a temporary folder and builds a
 * manager on it, with a shipped folder that is empty unless a test writes one. CCodeObserver shows
 * that a change notice waits for Deliver and arrives on the thread that calls it. The last test
 * runs Load and SetLanguage on one thread while another translates, and checks that every answer
 * is whole.
 */
#include "engine/library/LanguageManager.h"

#include "engine/core/Observer.h"
#include "engine/library/Language.h"
#include "support/LibraryTestSupport.h"
#include "support/PersTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{
namespace fs = boost::filesystem;

class CCodeObserver : public CObserver
{
public:
    // Records each notice's code and the thread it arrived on, so tests can check both what was
    // sent and where it was delivered.
    void Update(CSubject* subject, int code) override
    {
        codes.push_back(code);
        threads.push_back(std::this_thread::get_id());
    }
    std::vector<int> codes;
    std::vector<std::thread::id> threads;
};

class LanguageTest : public ::testing::Test
{
protected:
    // Counts exact matches, so the message must be a whole log line.
    int CountLogged(const std::string& text) const
    {
        int count = 0;
        for (const std::string& line : log.Texts())
        {
            count += line == text ? 1 : 0;
        }
        return count;
    }
    // Counts lines containing the text, for lines that also carry a path or a parser message.
    size_t CountLoggedContaining(const std::string& part) const
    {
        size_t count = 0;
        for (const std::string& line : log.Texts())
        {
            count += line.find(part) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    CCapturedLogger log;
};

// A manager on a copy of the golden translation folders.
class LanguageManagerTest : public LanguageTest
{
protected:
    LanguageManagerTest()
    {
        // The golden files are copied, so tests can refresh and change the folder without touching
        // the test data.
        CopyTree(fs::path(TAVRIK_TEST_DATA) / "library" / "Languages", Folder());
        // The shipped folder does not exist until a test writes into it.
        manager.reset(new CLanguageManager(Folder(), temp.Path() / "shipped"));
    }

    fs::path Folder() const { return temp.Path() / "Languages"; }

    std::vector<std::string> Labels() const
    {
        std::vector<std::string> labels;
        for (int i = 0; i < static_cast<int>(manager->GetCountLanguage()); ++i)
        {
            labels.push_back(manager->GetLanguage(i)->GetLabel());
        }
        return labels;
    }

    CTempFolder temp;
    std::unique_ptr<CLanguageManager> manager;
};

// Open All and Open all are separate entries with different translations, so a test can tell which
// case form matched.
CLanguage MakeGerman()
{
    CLanguage german(nullptr, "german", "german");
    german.AddPhrase("Save", "Speichern");
    german.AddPhrase("Save All Files", "Alle Dateien speichern");
    german.AddPhrase("DMX Address", "DMX-Adresse");
    german.AddPhrase("Open All", "Alle öffnen (Titel)");
    german.AddPhrase("Open all", "Alle öffnen (Satz)");
    return german;
}
} // namespace

TEST_F(LanguageTest, LookupTriesExactSentenceTitleThenAnyCase)
{
    const CLanguage german = MakeGerman();
    // Lookup tries the phrase as given, then its sentence form, then its title form, then any
    // case. SAVE becomes Save, and save all files becomes Save All Files. dmx address and dMx
    // AdDrEsS match only when case is ignored. OPEN ALL becomes Open all first, so it gets the
    // sentence-case entry. A trailing space is not trimmed, and a miss returns the phrase
    // unchanged.
    struct Case
    {
        const char* phrase;
        const char* text;
        bool miss;
    } cases[] = {
        {"Save", "Speichern", false},
        {"SAVE", "Speichern", false},
        {"save", "Speichern", false},
        {"save all files", "Alle Dateien speichern", false},
        {"SAVE ALL FILES", "Alle Dateien speichern", false},
        {"dmx address", "DMX-Adresse", false},
        {"dMx AdDrEsS", "DMX-Adresse", false},
        {"OPEN ALL", "Alle öffnen (Satz)", false},
        {"Open All", "Alle öffnen (Titel)", false},
        {"Save ", "Save ", true},
        {"Missing", "Missing", true},
        {"", "", true},
    };
    for (const Case& c : cases)
    {
        // The log size is taken before each lookup, so a miss must add exactly one line and a hit
        // none.
        const size_t before = log.Texts().size();
        EXPECT_EQ(c.text, german.Lookup(c.phrase)) << c.phrase;
        const std::vector<std::string> lines = log.Texts();
        if (c.miss)
        {
            ASSERT_EQ(before + 1, lines.size()) << c.phrase;
            EXPECT_EQ(std::string("Language: [german] not found : \"") + c.phrase + "\"", lines.back());
        }
        else
        {
            EXPECT_EQ(before, lines.size()) << c.phrase;
        }
    }
    // Every miss is logged again.
    german.Lookup("Missing");
    EXPECT_EQ(2, CountLogged("Language: [german] not found : \"Missing\""));
}

TEST_F(LanguageTest, CaseFormsChangeOnlyAsciiLetters)
{
    // Sentence form raises the first letter and lowers the rest; title form raises the first
    // letter of each word.
    EXPECT_EQ("Save all", CLanguage::SentenceForm("SAVE ALL"));
    EXPECT_EQ("Save all", CLanguage::SentenceForm("save all"));
    EXPECT_EQ("Save All Files", CLanguage::TitleForm("save all files"));
    // In CRÈME the È stays upper case while C, R, M and E are lowered.
    EXPECT_EQ("Éclair À la crÈme", CLanguage::SentenceForm("Éclair À LA CRÈME"));
    EXPECT_EQ("Two  Spaces", CLanguage::TitleForm("two  SPACES"));
    EXPECT_EQ("", CLanguage::SentenceForm(""));
    EXPECT_EQ("", CLanguage::TitleForm(""));
}

TEST_F(LanguageTest, TheFirstDefinitionOfAPhraseWins)
{
    CLanguage language(nullptr, "english", "english");
    language.AddPhrase("SAVE", "one");
    language.AddPhrase("Save", "two"); // its sentence form is itself: new
    // A phrase is a duplicate when it, or its sentence form, is already stored exactly. save
    // becomes Save and is refused; Save itself was new because only SAVE was stored.
    language.AddPhrase("save", "three");
    language.AddPhrase("Save", "four");
    language.AddPhrase("SAVE", "five");
    EXPECT_EQ(2u, language.GetCountPhrase());
    EXPECT_EQ("SAVE", language.GetPhraseRef(0));
    EXPECT_EQ("Save", language.GetPhraseRef(1));
    // An index past the end gives an empty reference.
    EXPECT_EQ("", language.GetPhraseRef(2));
    // The answer comes from the entry added as Save, not from SAVE.
    EXPECT_EQ("two", language.Lookup("Save"));
    EXPECT_EQ(1, CountLogged("Language: [english] duplicate : \"save\""));
    EXPECT_EQ(1, CountLogged("Language: [english] duplicate : \"Save\""));
    EXPECT_EQ(1, CountLogged("Language: [english] duplicate : \"SAVE\""));
}

TEST_F(LanguageTest, HasPhraseIsQuietAndStrictLeavesOutTheAnyCaseSearch)
{
    const CLanguage german = MakeGerman();
    // With true, HasPhrase tries the exact, sentence and title forms only; with false it also
    // tries any case. Neither logs, even on a miss.
    EXPECT_TRUE(german.HasPhrase("Save", true));
    EXPECT_TRUE(german.HasPhrase("SAVE", true));
    EXPECT_TRUE(german.HasPhrase("save all files", true));
    EXPECT_FALSE(german.HasPhrase("dmx address", true));
    EXPECT_TRUE(german.HasPhrase("dmx address", false));
    EXPECT_FALSE(german.HasPhrase("Missing", false));
    // An empty language has no empty phrase.
    EXPECT_FALSE(CLanguage(nullptr, "empty", "empty").HasPhrase("", false));
    EXPECT_TRUE(log.Texts().empty());
}

TEST_F(LanguageManagerTest, FactoryThenUserFilesMakeSortedMergedLanguages)
{
    manager->Load();
    // Sorted without regard to case.
    EXPECT_EQ((std::vector<std::string>{"dutch", "english", "French", "German"}), Labels());
    // 'German' and 'german' are one language with the stem of the file read first.
    const CLanguage* german = manager->FindLanguage("GERMAN");
    ASSERT_NE(nullptr, german);
    EXPECT_EQ("Deutsch", german->GetFileStem());
    // A language's label and its file stem need not match: dutch comes from a file whose stem is
    // german.
    EXPECT_EQ("german", manager->FindLanguage("dutch")->GetFileStem());
    // The index is the position in the sorted list, the fourth.
    EXPECT_EQ(3, german->GetIndex());
    EXPECT_EQ(3, manager->IndexOf(german));
    EXPECT_EQ("Abbrechen", german->Lookup("Cancel"));
    EXPECT_EQ("Speichern", german->Lookup("SAVE"));
    EXPECT_EQ("Grün", german->Lookup("Green"));
    EXPECT_EQ(nullptr, manager->FindLanguage("Hidden"));
    EXPECT_EQ(nullptr, manager->FindLanguage("Klingon"));
    // Index 4 is one past the last of the four languages; a negative index gives null too.
    EXPECT_EQ(nullptr, manager->GetLanguage(4));
    EXPECT_EQ(nullptr, manager->GetLanguage(-1));

    // The User file adds phrases but replaces none.
    EXPECT_EQ("english", manager->GetLanguageName());
    EXPECT_EQ("Save", manager->Translate("Save"));
    EXPECT_EQ("Extra", manager->Translate("extra"));
    EXPECT_EQ("Tom & <Jerry> \"quoted\" 'single'", manager->Translate("Tom & <Jerry> \"quoted\" 'single'"));
    EXPECT_EQ(1, CountLogged("Language: [english] duplicate : \"Save\""));
    EXPECT_EQ(1, CountLogged("Language: [German] duplicate : \"SAVE\""));

    // What a file could not say is skipped with a line; the rest loads.
    const CLanguage* french = manager->FindLanguage("french");
    // French keeps two phrases after its faulty entries were skipped.
    EXPECT_EQ(2u, french->GetCountPhrase());
    EXPECT_EQ("Cancel", french->Lookup("Cancel"));
    // The log names the file by its full path under the copied folder.
    EXPECT_EQ(1, CountLogged("LanguageManager: A language without a label in \"" +
                             (Folder() / "Factory" / "French.xml").string() + "\" is skipped"));
    EXPECT_EQ(2u, CountLoggedContaining("[French] phrase without translation in"));
    EXPECT_EQ(1u, CountLoggedContaining("[French] phrase without ref in"));
    // The parser's own error text follows the file name, so only the start of the line is matched.
    EXPECT_EQ(1u, CountLoggedContaining("LanguageManager: Error loading file \"" +
                                        (Folder() / "Factory" / "broken.xml").string() + "\", error = \""));
    // The loading line and the count line each appear once for one Load.
    EXPECT_EQ(1, CountLogged("LanguageManager: Loading from \"" + Folder().string() + "\""));
    EXPECT_EQ(1, CountLogged("LanguageManager: 4 languages loaded"));
}

TEST_F(LanguageManagerTest, CheckPhrasesNamesWhatEachLanguageLacks)
{
    manager->Load();
    std::vector<std::string> lacking;
    // Only lines reporting a missing phrase are collected, in the order they were logged.
    for (const std::string& line : log.Texts())
    {
        if (line.find(" does not contain phrase ") != std::string::npos)
        {
            lacking.push_back(line);
        }
    }
    // Ordered by phrase, sorted, then by language in list order within each phrase.
    const std::vector<std::string> expected = {
        "LanguageManager: \"dutch\" does not contain phrase \"Cancel\"",
        "LanguageManager: \"French\" does not contain phrase \"Cancel\"",
        "LanguageManager: \"dutch\" does not contain phrase \"DMX Address\"",
        "LanguageManager: \"French\" does not contain phrase \"DMX Address\"",
        "LanguageManager: \"dutch\" does not contain phrase \"Extra\"",
        "LanguageManager: \"French\" does not contain phrase \"Extra\"",
        "LanguageManager: \"German\" does not contain phrase \"Extra\"",
        "LanguageManager: \"dutch\" does not contain phrase \"Green\"",
        "LanguageManager: \"english\" does not contain phrase \"Green\"",
        "LanguageManager: \"dutch\" does not contain phrase \"Save All Files\"",
        "LanguageManager: \"French\" does not contain phrase \"Save All Files\"",
        "LanguageManager: \"dutch\" does not contain phrase \"Tom & <Jerry> \"quoted\" 'single'\"",
        "LanguageManager: \"French\" does not contain phrase \"Tom & <Jerry> \"quoted\" 'single'\"",
        "LanguageManager: \"German\" does not contain phrase \"Tom & <Jerry> \"quoted\" 'single'\"",
    };
    EXPECT_EQ(expected, lacking);
}

TEST_F(LanguageManagerTest, TranslateFollowsTheCurrentLanguage)
{
    // Before loading every phrase comes back unchanged and nothing is logged.
    EXPECT_EQ("Save", manager->Translate("Save"));
    // The upper-case flag applies even before Load, and only ASCII letters change.
    EXPECT_EQ("PLAY àé", manager->Translate("Play àé", true));
    // No misses are logged before Load, since there is no language to look in.
    EXPECT_TRUE(log.Texts().empty());

    manager->Load();
    manager->SetLanguage("German");
    EXPECT_EQ("Speichern", manager->Translate("save"));
    EXPECT_EQ("ALLE DATEIEN SPEICHERN", manager->Translate("save all files", true));
    // Upper-casing after translation changes only ASCII letters, so ü stays lower case.
    EXPECT_EQ("GRüN", manager->Translate("Green", true));
    // A phrase German lacks comes back as given, upper-cased, and its miss is logged once.
    EXPECT_EQ("PLAY", manager->Translate("Play", true));
    EXPECT_EQ(1, CountLogged("Language: [German] not found : \"Play\""));
}

TEST_F(LanguageManagerTest, SetLanguageNotifiesChangesOnlyAndOnTheDeliveringThread)
{
    manager->Load();
    // Anything pending from Load is delivered before the observer attaches, so the codes below
    // start empty.
    manager->Deliver();
    CCodeObserver observer;
    observer.Observe(manager.get());

    // SetLanguage runs on another thread, and its notice waits until this thread calls Deliver.
    std::thread engineThread([&]() { manager->SetLanguage("Klingon"); });
    engineThread.join();
    // Code 0 waits for the interface thread.
    EXPECT_TRUE(observer.codes.empty());
    // An unknown label still changes the selection: the name becomes empty and phrases come back
    // unchanged.
    EXPECT_EQ("", manager->GetLanguageName());
    EXPECT_EQ("Save", manager->Translate("Save"));
    manager->Deliver();
    EXPECT_EQ(std::vector<int>{0}, observer.codes);
    EXPECT_EQ(std::this_thread::get_id(), observer.threads[0]);

    // The same unknown label in another case is no change, so no second code is delivered.
    manager->SetLanguage("klingon");
    manager->Deliver();
    EXPECT_EQ(std::vector<int>{0}, observer.codes);

    // Two calls naming French in different cases, then one Deliver, give one code, since the
    // second call is no change.
    manager->SetLanguage("FRENCH");
    manager->SetLanguage("french");
    // IsCurrent is true for the selected language; another language and null are not current.
    EXPECT_TRUE(manager->IsCurrent(manager->FindLanguage("French")));
    EXPECT_FALSE(manager->IsCurrent(manager->FindLanguage("German")));
    EXPECT_FALSE(manager->IsCurrent(nullptr));
    manager->Deliver();
    EXPECT_EQ((std::vector<int>{0, 0}), observer.codes);
    EXPECT_EQ("French", manager->GetLanguageName());

    // The end is announced at once, whichever thread ends the manager (a
    // threaded subject announces it twice).
    manager.reset();
    EXPECT_EQ((std::vector<int>{0, 0, 6, 6}), observer.codes);
}

TEST_F(LanguageManagerTest, ALoadSelectsEnglishAndLeavesEarlierLanguagesReadable)
{
    manager->Load();
    manager->SetLanguage("German");
    const CLanguage* before = manager->FindLanguage("German");
    // A second Load builds new language objects and selects english again.
    manager->Load();
    EXPECT_EQ("english", manager->GetLanguageName());
    EXPECT_EQ(4u, manager->GetCountLanguage());
    EXPECT_NE(before, manager->FindLanguage("German"));
    // A language the interface still holds from the earlier load is intact.
    EXPECT_EQ("German", before->GetLabel());
    EXPECT_EQ("Speichern", before->Lookup("Save"));
    // The old object is no longer in the list, so its index is -1.
    EXPECT_EQ(-1, before->GetIndex());
}

TEST_F(LanguageManagerTest, LoadFileAddsToThePublishedLanguagesAndKeepsTheCurrentOne)
{
    // LoadFile without Load adds the languages of one file to the published list.
    manager->LoadFile(Folder() / "Factory" / "english.xml");
    manager->SetLanguage("english");
    const CLanguage* first = manager->FindLanguage("english");
    // The User file adds to english as a new object with one more phrase.
    manager->LoadFile(Folder() / "User" / "extra.xml");
    EXPECT_EQ(1u, manager->GetCountLanguage());
    EXPECT_EQ("english", manager->GetLanguageName());
    EXPECT_EQ("Extra", manager->Translate("Extra"));
    // Six phrases, one more than the five from the factory file alone.
    EXPECT_EQ(6u, manager->FindLanguage("english")->GetCountPhrase());
    // The language read before is left as it was.
    EXPECT_EQ(5u, first->GetCountPhrase());
}

TEST_F(LanguageManagerTest, WithoutFilesThereIsNoLanguage)
{
    // A folder that does not exist and an empty shipped folder.
    manager.reset(new CLanguageManager(temp.Path() / "Nowhere", fs::path()));
    manager->Load();
    EXPECT_EQ(0u, manager->GetCountLanguage());
    EXPECT_EQ("", manager->GetLanguageName());
    EXPECT_EQ("Save", manager->Translate("Save"));
    EXPECT_EQ(1, CountLogged("LanguageManager: 0 languages loaded"));
}

TEST_F(LanguageManagerTest, TheFactoryRefreshInstallsWhatLoadReads)
{
    CScopedProgramVersion version(CVersion(1, 3, 96));
    manager.reset(new CLanguageManager(Folder(), temp.Path() / "shipped"));
    // A minimal translation file: one language, danish, with one phrase.
    WriteFile(temp.Path() / "shipped" / "danish.xml",
              "<show><languages><language label=\"danish\"><phrase ref=\"Save\">Gem</phrase></language>"
              "</languages></show>");
    // The refresh runs before Load, so the new factory file is the one read.
    manager->RefreshFactoryFiles();
    manager->Load();
    // The old factory files went; the User file stays.
    EXPECT_EQ((std::vector<std::string>{"danish", "English"}), Labels());
    EXPECT_EQ("1.3.96", ReadFile(Folder() / "version.txt"));
}

TEST(LanguageFolders, TheDefaultFoldersComeFromTheProcess)
{
    CScopedFolders folders("/opt/tavrik", "/home/operator/Common");
    CLanguageManager manager;
    // Languages are read from the common folder, while shipped files come from the application
    // folder.
    EXPECT_EQ(fs::path("/home/operator/Common") / "Languages", manager.GetFolder());
    EXPECT_EQ(fs::path("/opt/tavrik") / "languages", manager.GetShippedFolder());
}

// The interface thread translates all the time while the engine thread
// loads and selects languages: every answer must be a whole translation.
TEST_F(LanguageManagerTest, TranslatingWhileTheEngineLoadsAndSelects)
{
    CCapturedLogger quiet;
    manager->Load();
    std::atomic<bool> done{false};
    std::thread engineThread(
        [&]()
        {
            // Each round reloads, then selects a known language, an unknown one and French, so the
            // current language keeps changing while translations run.
            for (int round = 0; round < 40; ++round)
            {
                manager->Load();
                manager->SetLanguage(round % 2 ? "German" : "dutch");
                manager->SetLanguage("Klingon");
                manager->SetLanguage("french");
            }
            done.store(true);
        });
    // Each accepted answer is whole: Save unchanged, or a translation from one of the loaded
    // languages.
    const std::set<std::string> answers = {"Save", "Speichern", "Opslaan", "Enregistrer"};
    int bad = 0;
    long translations = 0;
    while (!done.load())
    {
        if (!answers.count(manager->Translate("Save")))
        {
            ++bad;
        }
        // A language fetched by index must have a label; an empty one would mean a half-built
        // object was visible.
        const CLanguage* language = manager->GetLanguage(static_cast<int>(translations % 4));
        if (language && language->GetLabel().empty())
        {
            ++bad;
        }
        manager->GetLanguageName();
        // Deliver is called here, as the interface thread would, so notices from the engine thread
        // arrive during the race.
        manager->Deliver();
        ++translations;
    }
    engineThread.join();
    EXPECT_EQ(0, bad);
    // At least one translation ran, so the loop was not skipped by the engine finishing first.
    EXPECT_GT(translations, 0);
}
