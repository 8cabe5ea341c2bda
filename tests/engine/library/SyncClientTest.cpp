/*
 * Tests CSyncClient, which posts a status request to the configured data server, parses the status
 * list that comes back, compares it with the factory files on disk and, on Update, downloads each
 * change into its factory folder. Most tests use a CFakeDataServer fetcher that answers from a map
 * of URLs and records each request; the last two use the real fetcher. The fixture builds a
 * stepped engine, names the server, makes a client with the fake fetcher, attaches a receiver and
 * clears the startup notifications. Tests run Check before Update and read results from the change
 * list, the captured SyncClient log lines and the files left in the scoped data folders.
 */
#include "engine/library/SyncClient.h"

#include "engine/core/NotifyCode.h"
#include "support/CapturedLog.h"
#include "support/LoopbackHttpServer.h"
#include "support/SyncTestSupport.h"
#include "util/XmlFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Every URL the fake server answers is this base followed by a path such as "/status.xml" or
// "/Colours/gel.xml".
const std::string kServer = "http://data.example";

// A factory file to write before a check: its category, its name and its raw contents, which need
// not be valid XML.
struct LocalFile
{
    uint32_t category;
    std::string name;
    std::string bytes;
};

// A plain copy of a change's fields, so whole change lists compare with == and print readably when
// a check fails.
struct ChangeRow
{
    uint32_t category;
    std::string name;
    uint32_t action;
    uint32_t revision;

    bool operator==(const ChangeRow& other) const
    {
        return category == other.category && name == other.name && action == other.action &&
               revision == other.revision;
    }
};

// Prints category and action names instead of their numbers, so a failed list comparison shows
// readable rows.
std::ostream& operator<<(std::ostream& stream, const ChangeRow& row)
{
    return stream << GetSyncCategoryName(row.category) << " " << row.name << " "
                  << GetSyncActionName(row.action) << " " << row.revision;
}

// Rows are copied in list order, so comparing two lists checks the order too.
std::vector<ChangeRow> Changes(const CSyncClient& client)
{
    std::vector<ChangeRow> rows;
    for (unsigned int i = 0; i < client.GetCountChange(); ++i)
    {
        const CSyncChange* change = client.GetChange(i);
        rows.push_back(
            {change->GetCategory(), change->GetName(), change->GetAction(), change->GetRevision()});
    }
    return rows;
}

// Builds deep nesting for the depth tests; a count of 0 gives an empty string.
std::string Repeat(const std::string& text, size_t count)
{
    std::string all;
    for (size_t i = 0; i < count; ++i)
    {
        all += text;
    }
    return all;
}

class SyncClientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine.reset(new CEngine(CEngine::Stepped()));
        NameDataServer(engine->GetOptions(), kServer);
        client = MakeClient();
        engine->SetProxy(&receiver);
        // Making the client posts a notification; delivering it and clearing the receiver keeps it
        // out of every test's Posted().
        engine->DeliverOutgoing(0.0f);
        receiver.received.clear();
    }
    void TearDown() override
    {
        engine->SetProxy(nullptr);
        client.reset();
        engine.reset();
    }

    // Any client made here shares the fixture's fake server and its recorded requests.
    std::unique_ptr<CSyncClient> MakeClient()
    {
        std::unique_ptr<CSyncClient> made(new CSyncClient(engine.get(), engine->GetOptions()));
        made->SetFetcher(server.Fetcher());
        return made;
    }

    // What the client posted since the last call, as single messages.
    std::vector<CMacro> Posted()
    {
        engine->DeliverOutgoing(0.0f);
        std::vector<CMacro> macros;
        for (const CMacroList& list : receiver.received)
        {
            // Every post must arrive as its own list of one macro.
            EXPECT_EQ(1u, list.GetCount());
            for (unsigned int i = 0; i < list.GetCount(); ++i)
            {
                macros.push_back(list.GetMacro(i));
            }
        }
        receiver.received.clear();
        return macros;
    }

    void ServeStatus(const std::string& text)
    {
        // Replaces any earlier answer, so a test can serve a new status between two checks.
        server.answers[kServer + "/status.xml"] = CFakeDataServer::Answer(200, text);
    }
    void ServeFile(const std::string& path, const CHttpFetch::Result& result)
    {
        // The result may be an answer with a status code or a transfer failure.
        server.answers[kServer + path] = result;
    }

    // The factory folders the client reads and writes; a test or a case that makes its own
    // CScopedDataFolders uses those instead while it lives.
    CScopedDataFolders folders;
    CCapturedLog log;
    CFakeDataServer server;
    CCollectingReceiver receiver;
    std::unique_ptr<CEngine> engine;
    std::unique_ptr<CSyncClient> client;
};
} // namespace

// ---------------------------------------------------------------------------
// The check

TEST_F(SyncClientTest, ACheckComparesTheStatusFileWithTheFactoryFolders)
{
    // One check scenario: the status answer, the factory files already on disk, and the state,
    // change rows and log line the check must give.
    struct CheckCase
    {
        const char* what;
        CHttpFetch::Result status;
        std::vector<LocalFile> local;
        SyncState state;
        std::vector<ChangeRow> changes;
        const char* logLine;
    };
    const std::string english = StatusText({{"Languages", {{"english.xml", 12}}}});
    // The cases show the rules the comparison keeps. A 404 fails even when its body is a valid
    // status list. 300 levels of nesting pass the limit of 256. Local "English.xml" matches
    // "english.xml", and the category label matches in any letter case. A revision of -1 reads as
    // 4294967295, the highest unsigned value. Personality files are always added, even when
    // present and current. A local file with no revision attribute, or not XML at all, counts as
    // revision 0, so apc.xml updates to 1 while pad.xml at 0 stays.
    const std::vector<CheckCase> cases = {
        {"server unreachable",
         CFakeDataServer::Failure(CHttpFetch::Outcome::TransferFailed, "Could not connect"),
         {},
         ssFailed,
         {},
         "Could not retrieve information from server"},
        {"an error page is not a status file",
         CFakeDataServer::Answer(404, "<status><c label=\"Languages\"><f label=\"x.xml\"/></c></status>"),
         {},
         ssFailed,
         {},
         "Could not retrieve information from server"},
        {"an empty answer",
         CFakeDataServer::Answer(200, ""),
         {},
         ssFailed,
         {},
         "Could not retrieve information from server"},
        {"a cut transfer",
         CFakeDataServer::Failure(CHttpFetch::Outcome::TooLarge, "too large"),
         {},
         ssFailed,
         {},
         "Could not retrieve information from server"},
        {"no status element",
         CFakeDataServer::Answer(200, "<html><body>Not here</body></html>"),
         {},
         ssFailed,
         {},
         "Parse() end"},
        {"not XML", CFakeDataServer::Answer(200, "status: all fine"), {}, ssFailed, {}, "Parse() end"},
        {"categories without files",
         CFakeDataServer::Answer(200, "<status><c label=\"Colours\"/><c label=\"Languages\"></c></status>"),
         {},
         ssFailed,
         {},
         "Parse() end"},
        {"nested too deeply",
         CFakeDataServer::Answer(200, "<status>" + Repeat("<c label=\"Colours\">", 300) +
                                          "<f label=\"x.xml\"/>" + Repeat("</c>", 300) + "</status>"),
         {},
         ssFailed,
         {},
         "Status file refused: nested deeper than 256"},
        {"a newer revision updates",
         CFakeDataServer::Answer(200, english),
         {{catLanguages, "English.xml", ShowFile(11)}},
         ssChecked,
         {{catLanguages, "english.xml", saUpdate, 12}},
         "Compare() end"},
        {"the same revision changes nothing",
         CFakeDataServer::Answer(200, english),
         {{catLanguages, "english.xml", ShowFile(12)}},
         ssChecked,
         {},
         "No changes"},
        {"a higher local revision changes nothing",
         CFakeDataServer::Answer(200, english),
         {{catLanguages, "english.xml", ShowFile(13)}},
         ssChecked,
         {},
         "No changes"},
        {"a missing file is added",
         CFakeDataServer::Answer(200, english),
         {},
         ssChecked,
         {{catLanguages, "english.xml", saAdd, 12}},
         "Compare() end"},
        {"a category label in other letter case",
         CFakeDataServer::Answer(200, StatusText({{"languages", {{"english.xml", 12}}}})),
         {{catLanguages, "english.xml", ShowFile(11)}},
         ssChecked,
         {{catLanguages, "english.xml", saUpdate, 12}},
         "Compare() end"},
        {"a file of another category does not match",
         CFakeDataServer::Answer(200, StatusText({{"Colours", {{"english.xml", 12}}}})),
         {{catLanguages, "english.xml", ShowFile(12)}},
         ssChecked,
         {{catColours, "english.xml", saAdd, 12}},
         "Compare() end"},
        {"an unknown category is skipped",
         CFakeDataServer::Answer(200, StatusText({{"Gobos", {{"gobos.xml", 3}}}})),
         {},
         ssChecked,
         {},
         "Skipped gobos.xml: unknown category Gobos"},
        {"personality files are always added",
         CFakeDataServer::Answer(200, StatusText({{"Personalities", {{"Generic.xml", 1}}}})),
         {{catPersonalities, "Generic.xml", "<personalities/>"}},
         ssChecked,
         {{catPersonalities, "Generic.xml", saAdd, 1}},
         "Compare() end"},
        {"a revision of -1 is the highest",
         CFakeDataServer::Answer(200, StatusText({{"Colours", {{"gel.xml", -1}}}})),
         {{catColours, "gel.xml", ShowFile(3)}},
         ssChecked,
         {{catColours, "gel.xml", saUpdate, 4294967295u}},
         "Compare() end"},
        {"a local file without a revision has revision 0",
         CFakeDataServer::Answer(200, StatusText({{"Midimaps", {{"apc.xml", 1}, {"pad.xml", 0}}}})),
         {{catMidimaps, "apc.xml", "<show application=\"Tavrik\"/>"},
          {catMidimaps, "pad.xml", "not xml at all"}},
         ssChecked,
         {{catMidimaps, "apc.xml", saUpdate, 1}},
         "Compare() end"},
    };
    for (const CheckCase& testCase : cases)
    {
        // Each case gets its own folders, its own answers, a cleared log and a new client, so
        // nothing from an earlier case carries over.
        CScopedDataFolders caseFolders;
        for (const LocalFile& file : testCase.local)
        {
            caseFolders.WriteFactory(file.category, file.name, file.bytes);
        }
        server.answers.clear();
        server.answers[kServer + "/status.xml"] = testCase.status;
        log.Clear();
        std::unique_ptr<CSyncClient> fresh = MakeClient();
        fresh->Check();
        EXPECT_EQ(testCase.state, fresh->GetState()) << testCase.what;
        // Comparing against an empty list checks that a failed or current check leaves no changes
        // behind.
        EXPECT_EQ(testCase.changes, Changes(*fresh)) << testCase.what;
        EXPECT_TRUE(log.Contains("SyncClient", testCase.logLine)) << testCase.what;
        // Whatever the outcome, "Check() end" is the last line the check writes.
        EXPECT_EQ("Check() end", log.Texts("SyncClient").back()) << testCase.what;
    }
}

TEST_F(SyncClientTest, ACheckAsksForTheStatusFileOnceAsAFormPost)
{
    ServeStatus(StatusText({{"Languages", {{"english.xml", 1}}}}));
    client->Check();
    // The check makes exactly one request, for the status file only.
    ASSERT_EQ(1u, server.requests.size());
    const CHttpFetch::Request& request = server.requests[0];
    EXPECT_EQ(kServer + "/status.xml", request.url);
    EXPECT_TRUE(request.post);
    EXPECT_EQ("application=Tavrik&version=0.34.1", request.body);
    EXPECT_EQ("Tavrik", request.userAgent);
    EXPECT_EQ(5000u, request.connectTimeoutMs);
    EXPECT_EQ(5000u, request.timeoutMs);
    // The status download is capped at kMaxStatusBytes; the "a cut transfer" case above shows what
    // happens when a transfer is cut.
    EXPECT_EQ(CSyncClient::kMaxStatusBytes, request.maxBytes);
    // The log follows the check's steps in order: the local list is made, the status file is
    // downloaded, parsed and then compared.
    const std::vector<std::string> expected = {"Check() begin",
                                               "Checking for new data files",
                                               "CreateLocalList() begin",
                                               "CreateLocalList() end",
                                               "DownloadFile() begin",
                                               "DownloadFile() end",
                                               "Parse() begin",
                                               "Parse() end",
                                               "Compare() begin",
                                               "Compare() end",
                                               "Check() end"};
    EXPECT_EQ(expected, log.Texts("SyncClient"));
}

TEST_F(SyncClientTest, WithoutANamedServerTheCheckAsksNobody)
{
    // An empty server name makes the check fail before any request is made.
    NameDataServer(engine->GetOptions(), "");
    client->Check();
    EXPECT_TRUE(server.requests.empty());
    EXPECT_EQ(ssFailed, client->GetState());
    EXPECT_TRUE(log.Contains("SyncClient", "No data server configured; data files not updated"));
}

TEST_F(SyncClientTest, EachCategoryIsComparedWithTheFolderItsLibraryReads)
{
    // The MIDI maps live in the application's data folder, the rest in the
    // common one; files in the other folder are not what the libraries load.
    folders.WriteFactory(catMidimaps, "pad.xml", ShowFile(5));
    // Each of these files lies in the folder the library for its category does not read, so
    // apc.xml, lee.xml and dansk.xml count as missing and are added, while pad.xml, gel.xml and
    // english.xml at the same revision change nothing.
    folders.WriteFile(folders.OtherFactory(catMidimaps) / "apc.xml", ShowFile(5));
    folders.WriteFactory(catColours, "gel.xml", ShowFile(5));
    folders.WriteFile(folders.OtherFactory(catColours) / "lee.xml", ShowFile(5));
    folders.WriteFactory(catLanguages, "english.xml", ShowFile(5));
    folders.WriteFile(folders.OtherFactory(catLanguages) / "dansk.xml", ShowFile(5));
    ServeStatus(StatusText({{"Midimaps", {{"pad.xml", 5}, {"apc.xml", 5}}},
                            {"Colours", {{"gel.xml", 5}, {"lee.xml", 5}}},
                            {"Languages", {{"english.xml", 5}, {"dansk.xml", 5}}}}));
    client->Check();
    const std::vector<ChangeRow> expected = {{catMidimaps, "apc.xml", saAdd, 5},
                                             {catColours, "lee.xml", saAdd, 5},
                                             {catLanguages, "dansk.xml", saAdd, 5}};
    EXPECT_EQ(expected, Changes(*client));
    // Only the three files in the folders the libraries read enter the local list.
    ASSERT_EQ(3u, client->GetLocalList().size());
    // Languages, MIDI maps, colours: the order the local list is made in.
    EXPECT_EQ(catLanguages, client->GetLocalList()[0].GetCategory());
    EXPECT_EQ(catMidimaps, client->GetLocalList()[1].GetCategory());
    EXPECT_EQ(catColours, client->GetLocalList()[2].GetCategory());
}

TEST_F(SyncClientTest, AtMostAFixedNumberOfChangesComeOfOneCheck)
{
    std::vector<std::pair<std::string, int>> files;
    // 300 entries, more than the kMaxChanges of 256, all missing locally, so each would be an
    // addition.
    for (int i = 0; i < 300; ++i)
    {
        files.push_back({"file" + std::to_string(i) + ".xml", 1});
    }
    ServeStatus(StatusText({{"Colours", files}}));
    client->Check();
    // The parsed server list keeps all 300 entries; only the change list is cut.
    EXPECT_EQ(300u, client->GetServerList().size());
    EXPECT_EQ(CSyncClient::kMaxChanges, client->GetCountChange());
    // The kept changes are positions 0 to 255, so file255.xml is the last one and file256.xml
    // onwards are left out.
    EXPECT_EQ("file255.xml", client->GetChange(255)->GetName());
    EXPECT_TRUE(log.Contains("SyncClient", "More than 256 changes; the rest are left out"));
}

TEST(SyncClientNames, OnlyPlainXmlFileNamesAreAccepted)
{
    // The cases mark the edges of a plain name. A name may be at most 255 characters with ".xml":
    // 251 a's plus ".xml" is 255 and passes, while 252 a's plus ".xml" is 256 and fails. Spaces,
    // parentheses, plus, underscore, hyphen and an upper-case extension pass. Path parts, a
    // leading dot, drive letters, percent signs, bytes outside ASCII, control characters, quotes,
    // ampersands, stars and tildes all fail.
    const std::vector<std::pair<std::string, bool>> names = {
        {"english.xml", true},
        {"Deutsch (DE).xml", true},
        {"Lee+Rosco_v2-final.xml", true},
        {"UPPER.XML", true},
        {std::string(251, 'a') + ".xml", true},
        {std::string(252, 'a') + ".xml", false},
        {"", false},
        {".xml", false},
        {".hidden.xml", false},
        {"english.txt", false},
        {"english.xml.exe", false},
        {"../english.xml", false},
        {"..", false},
        {"sub/english.xml", false},
        {"sub\\english.xml", false},
        {"/etc/english.xml", false},
        {"c:english.xml", false},
        {"a%2Fb.xml", false},
        {"caf\xC3\xA9.xml", false},
        {"caf\xE9.xml", false},
        {std::string("a\0b.xml", 7), false},
        {"tab\t.xml", false},
        {"line\n.xml", false},
        {"quote\".xml", false},
        {"amp&.xml", false},
        {"star*.xml", false},
        {"~home.xml", false},
    };
    for (const auto& name : names)
    {
        // The brackets show the name's ends in the failure message, so empty names and trailing
        // whitespace can be seen.
        EXPECT_EQ(name.second, CSyncClient::IsAcceptableFileName(name.first)) << "[" << name.first << "]";
    }
}

TEST_F(SyncClientTest, RefusedNamesAreSkippedWithALogLineThatShowsNoControlCharacters)
{
    // Four entries: a path that climbs out of the folder, a name with an encoded newline, an entry
    // with no label at all, and one plain name. Only the last one is kept.
    ServeStatus("<status><c label=\"Languages\">"
                "<f label=\"../../options.xml\" revision=\"1\"/>"
                "<f label=\"evil&#10;Forged log line.xml\" revision=\"1\"/>"
                "<f revision=\"1\"/>"
                "<f label=\"fine.xml\" revision=\"1\"/>"
                "</c></status>");
    client->Check();
    ASSERT_EQ(1u, client->GetServerList().size());
    EXPECT_EQ("fine.xml", client->GetServerList()[0].GetName());
    // Refused names are skipped without failing the check.
    EXPECT_EQ(ssChecked, client->GetState());
    EXPECT_TRUE(
        log.Contains("SyncClient", "Skipped file name \"../../options.xml\": not a plain XML file name"));
    // The newline in the refused name is logged as '?', so a name cannot start a line of its own
    // in the log.
    EXPECT_TRUE(log.Contains("SyncClient",
                             "Skipped file name \"evil?Forged log line.xml\": not a plain XML file name"));
    // No captured line from any source may hold a newline.
    for (const CCapturedLog::Line& line : log.Lines())
    {
        EXPECT_EQ(std::string::npos, line.text.find('\n')) << line.text;
    }
}

TEST_F(SyncClientTest, AFloodOfRefusedNamesLogsABoundedNumberOfLines)
{
    // A thousand names with a slash in them, all of which are refused.
    std::string status = "<status><c label=\"Colours\">";
    for (int i = 0; i < 1000; ++i)
    {
        status += "<f label=\"bad/" + std::to_string(i) + ".xml\"/>";
    }
    ServeStatus(status + "</c></status>");
    client->Check();
    // Under 40 lines in all for 1000 refusals: single refusals are logged only up to some bound,
    // and a summary line gives the total count.
    EXPECT_LT(log.Lines().size(), 40u);
    EXPECT_TRUE(log.Contains("SyncClient", "Skipped 1000 entries in all"));
}

// ---------------------------------------------------------------------------
// Messages and notifications

TEST_F(SyncClientTest, StateChangesAndNewChangeListsAreAnnounced)
{
    // A new client moves from Created to Unchecked and says so.
    std::unique_ptr<CSyncClient> fresh = MakeClient();
    // A new client posts one status Notify with position -1, which marks the client itself rather
    // than one of its changes.
    std::vector<CMacro> posted = Posted();
    ASSERT_EQ(1u, posted.size());
    EXPECT_EQ(TCmdClass::SyncClient, posted[0].GetClassId());
    EXPECT_EQ(TCmdCommand::Notify, posted[0].GetCommand());
    EXPECT_EQ(-1, posted[0].GetIndex0());
    EXPECT_EQ(static_cast<uint32_t>(NOTIFY_STATUS), posted[0].GetValue().GetUnsigned());
    EXPECT_EQ(ssUnchecked, fresh->GetState());

    ServeStatus(StatusText({{"Languages", {{"english.xml", 1}}}}));
    fresh->Check();
    posted = Posted();
    // A check that moves to Checked and finds a change posts a status notification first, then a
    // list notification.
    ASSERT_EQ(2u, posted.size());
    EXPECT_EQ(static_cast<uint32_t>(NOTIFY_STATUS), posted[0].GetValue().GetUnsigned());
    EXPECT_EQ(static_cast<uint32_t>(NOTIFY_LIST), posted[1].GetValue().GetUnsigned());

    // A list that empties is announced; one that stays empty is not.
    ServeStatus(StatusText({{"Colours", {{"refused.txt", 1}}}}));
    // The only entry has a refused name, so the list goes from one change to none. The state stays
    // Checked, so only the list notification is posted.
    fresh->Check();
    posted = Posted();
    ASSERT_EQ(1u, posted.size());
    EXPECT_EQ(static_cast<uint32_t>(NOTIFY_LIST), posted[0].GetValue().GetUnsigned());
    EXPECT_EQ(0u, fresh->GetCountChange());
    // Comparing again with the list still empty posts nothing.
    fresh->Compare();
    EXPECT_TRUE(Posted().empty());
}

TEST_F(SyncClientTest, AnswersItsCountAndStateAndRoutesChangeMessagesByPosition)
{
    ServeStatus(StatusText({{"Languages", {{"a.xml", 1}, {"b.xml", 2}}}}));
    client->Check();
    Posted();

    CMacro count(TCmdClass::SyncClient, TCmdCommand::GetCount);
    // The 77 in the request is replaced by the real count of 2 in the reply.
    count.SetValue(CValue(77u));
    client->HandleMessage(count);
    client->HandleMessage(CMacro(TCmdClass::SyncClient, TCmdCommand::ccGetStatus));
    // ccDigest gets no reply from the client, so two posts arrive for three messages.
    client->HandleMessage(CMacro(TCmdClass::SyncClient, TCmdCommand::ccDigest));
    std::vector<CMacro> posted = Posted();
    ASSERT_EQ(2u, posted.size());
    EXPECT_EQ(TCmdCommand::GetCount, posted[0].GetCommand());
    EXPECT_EQ(vtUnsigned, posted[0].GetValue().GetType());
    EXPECT_EQ(2u, posted[0].GetValue().GetUnsigned());
    EXPECT_EQ(TCmdCommand::ccGetStatus, posted[1].GetCommand());
    EXPECT_EQ(static_cast<uint32_t>(ssChecked), posted[1].GetValue().GetUnsigned());

    // Only position 1 names a change; 2 is one past the end, and -1 and 1000 are out of range, so
    // those three are dropped without a reply.
    for (int index : {1, 2, -1, 1000})
    {
        CMacro label(TCmdClass::SyncChange, TCmdCommand::GetLabel);
        label.SetIndex0(index);
        client->HandleMessage(label);
    }
    posted = Posted();
    ASSERT_EQ(1u, posted.size());
    EXPECT_EQ(1, posted[0].GetIndex0());
    EXPECT_EQ("b.xml", posted[0].GetValue().GetText());
}

// ---------------------------------------------------------------------------
// The update

TEST_F(SyncClientTest, AnUpdateFetchesEveryChangeIntoItsFactoryFolder)
{
    // The local English file is at revision 11, so the server's 12 makes it an update; the other
    // four files are missing locally and become additions.
    folders.WriteFactory(catLanguages, "english.xml", ShowFile(11, "<phrase/>"));
    ServeStatus(StatusText({{"Languages", {{"english.xml", 12}, {"Deutsch (DE).xml", 3}}},
                            {"Midimaps", {{"Launchpad.xml", 7}}},
                            {"Personalities", {{"Generic.xml", 2}}},
                            {"Colours", {{"Lee+Rosco.xml", 4}}}}));
    // The request paths are percent-encoded: the space becomes %20, the parentheses %28 and %29,
    // and the plus sign %2B, while the saved file keeps its plain name.
    ServeFile("/Languages/english.xml",
              CFakeDataServer::Answer(200, ShowFile(12, "<phrase english=\"Go\"/>")));
    ServeFile("/Languages/Deutsch%20%28DE%29.xml", CFakeDataServer::Answer(200, ShowFile(3)));
    ServeFile("/Midimaps/Launchpad.xml", CFakeDataServer::Answer(200, ShowFile(7, "<midimaps/>")));
    ServeFile(
        "/Personalities/Generic.xml",
        CFakeDataServer::Answer(200, "<personalities><manufacturer label=\"Generic\"/></personalities>"));
    ServeFile("/Colours/Lee%2BRosco.xml", CFakeDataServer::Answer(200, ShowFile(4)));
    client->Check();
    ASSERT_EQ(5u, client->GetCountChange());
    // The operator's tick does not hold a file back.
    client->GetChange(1)->SetCheck(false);
    log.Clear();
    // The log is cleared after the check, so the lines read below come from the update alone.
    client->Update();

    EXPECT_EQ(ssUpdated, client->GetState());
    // The update leaves the change list as it was after the check.
    EXPECT_EQ(5u, client->GetCountChange());
    const std::vector<std::string> urls = {kServer + "/status.xml",
                                           kServer + "/Languages/english.xml",
                                           kServer + "/Languages/Deutsch%20%28DE%29.xml",
                                           kServer + "/Midimaps/Launchpad.xml",
                                           kServer + "/Personalities/Generic.xml",
                                           kServer + "/Colours/Lee%2BRosco.xml"};
    // After the status request, the files are fetched one each, in change-list order, and that
    // includes the unchecked one.
    EXPECT_EQ(urls, server.Urls());
    for (const CHttpFetch::Request& request : server.requests)
    {
        EXPECT_TRUE(request.post);
        EXPECT_EQ("application=Tavrik&version=0.34.1", request.body);
        EXPECT_EQ("Tavrik", request.userAgent);
        // Every request, whether for the status file or a data file, is a form post with the same
        // body and agent, and waits no longer than 5 s.
        EXPECT_LE(request.timeoutMs, 5000u);
    }
    // File downloads are capped at kMaxFileBytes rather than at the status file's limit.
    EXPECT_EQ(CSyncClient::kMaxFileBytes, server.requests.back().maxBytes);

    TiXmlDocument document;
    ASSERT_TRUE(ReadXmlFile(folders.Factory(catLanguages) / "english.xml", document));
    EXPECT_STREQ("12", document.RootElement()->Attribute("revision"));
    EXPECT_STREQ("Go", document.RootElement()->FirstChildElement("phrase")->Attribute("english"));
    EXPECT_TRUE(ReadXmlFile(folders.Factory(catLanguages) / "Deutsch (DE).xml", document));
    EXPECT_TRUE(ReadXmlFile(folders.Factory(catMidimaps) / "Launchpad.xml", document));
    EXPECT_TRUE(ReadXmlFile(folders.Factory(catPersonalities) / "Generic.xml", document));
    EXPECT_TRUE(ReadXmlFile(folders.Factory(catColours) / "Lee+Rosco.xml", document));
    // The MIDI map goes only into the folder its library reads.
    EXPECT_FALSE(boost::filesystem::exists(folders.OtherFactory(catMidimaps) / "Launchpad.xml"));

    const std::vector<std::string> lines = log.Texts("SyncClient");
    const std::vector<std::string> itemLines = {
        "Languages english.xml Update to revision 12", "Languages Deutsch (DE).xml Add to revision 3",
        "Midimaps Launchpad.xml Add to revision 7", "Personalities Generic.xml Add to revision 2",
        "Colours Lee+Rosco.xml Add to revision 4"};
    for (const std::string& line : itemLines)
    {
        // Each change writes its own line exactly once, whether it was an update or an addition.
        EXPECT_EQ(1, std::count(lines.begin(), lines.end(), line)) << line;
    }
    EXPECT_EQ("Update() begin", lines.front());
    EXPECT_EQ("Update() end", lines.back());
}

TEST_F(SyncClientTest, OnlyAWholeWellFormedFileOfTheRightKindReplacesAFactoryFile)
{
    // One failing download: the category of the file, the server's answer and the part of a log
    // line it must produce.
    struct Download
    {
        const char* what;
        uint32_t category;
        CHttpFetch::Result answer;
        const char* logLine;
    };
    // Every case here must leave the good local file in place. A 500 answer fails even when its
    // body is a valid show file. A language file needs a show root and a personality file a
    // personalities root. 100000 levels of nesting are refused at 256. An empty answer is refused
    // too, but no particular line is required for it.
    const std::vector<Download> downloads = {
        {"an error page", catLanguages, CFakeDataServer::Answer(404, "<html><body>Not Found</body></html>"),
         "Server answered 404 for http://data.example/Languages/file.xml"},
        {"a server error with a show in it", catColours, CFakeDataServer::Answer(500, ShowFile(9)),
         "Server answered 500 for http://data.example/Colours/file.xml"},
        {"a cut transfer", catMidimaps,
         CFakeDataServer::Failure(CHttpFetch::Outcome::TransferFailed, "Timeout"),
         "Could not download http://data.example/Midimaps/file.xml: Timeout"},
        {"too large", catColours, CFakeDataServer::Failure(CHttpFetch::Outcome::TooLarge, "too large"),
         "Could not download http://data.example/Colours/file.xml: too large"},
        {"not XML", catLanguages, CFakeDataServer::Answer(200, "Service unavailable, try later"),
         "Refused \"file.xml\": "},
        {"broken XML", catLanguages, CFakeDataServer::Answer(200, "<show revision=\"9\"><phrase></show>"),
         "Refused \"file.xml\": "},
        {"a language file with a personality root", catLanguages,
         CFakeDataServer::Answer(200, "<personalities/>"),
         "Refused \"file.xml\": its root element is not show"},
        {"a personality file with a show root", catPersonalities, CFakeDataServer::Answer(200, ShowFile(9)),
         "Refused \"file.xml\": its root element is not personalities"},
        {"nested too deeply", catColours,
         CFakeDataServer::Answer(200, "<show>" + Repeat("<a>", 100000) + Repeat("</a>", 100000) + "</show>"),
         "Refused \"file.xml\": nested deeper than 256"},
        {"an empty answer", catMidimaps, CFakeDataServer::Answer(200, ""), nullptr},
    };
    for (const Download& download : downloads)
    {
        CScopedDataFolders caseFolders;
        // The good file's root matches what its category requires, so the case's answer is the
        // only thing that can cause a refusal.
        const std::string good = download.category == catPersonalities
                                     ? "<personalities><good/></personalities>"
                                     : ShowFile(1, "<good/>");
        caseFolders.WriteFactory(download.category, "file.xml", good);
        server.answers.clear();
        // The server lists revision 9 against the local revision 1, so every category but
        // personalities gets an update; personality files are always added.
        ServeStatus(StatusText({{GetSyncCategoryName(download.category), {{"file.xml", 9}}}}));
        ServeFile("/" + GetSyncCategoryName(download.category) + "/file.xml", download.answer);
        log.Clear();
        std::unique_ptr<CSyncClient> fresh = MakeClient();
        fresh->Check();
        ASSERT_EQ(1u, fresh->GetCountChange()) << download.what;
        fresh->Update();
        EXPECT_EQ(good, caseFolders.ReadFactory(download.category, "file.xml")) << download.what;
        // The folder still holds only file.xml, so a failed download leaves no partly written or
        // temporary file beside it.
        EXPECT_EQ(std::vector<std::string>({"file.xml"}), caseFolders.FactoryNames(download.category))
            << download.what;
        if (download.logLine)
        {
            EXPECT_TRUE(log.Mentions("SyncClient", download.logLine)) << download.what;
        }
        // The item's line is written whether or not its download worked.
        EXPECT_TRUE(log.Mentions(
            "SyncClient", "file.xml " + std::string(download.category == catPersonalities ? "Add" : "Update") +
                              " to revision 9"))
            << download.what;
        // A failed download does not fail the update as a whole.
        EXPECT_EQ(ssUpdated, fresh->GetState()) << download.what;
    }
}

TEST_F(SyncClientTest, AnUpdateReplacesTheFileItComparedAgainstWhateverItsLetterCase)
{
    // The local file starts with a capital letter while the server lists it in lower case.
    folders.WriteFactory(catLanguages, "English.xml", ShowFile(11));
    ServeStatus(StatusText({{"Languages", {{"english.xml", 12}}}}));
    ServeFile("/Languages/english.xml", CFakeDataServer::Answer(200, ShowFile(12)));
    client->Check();
    client->Update();
    // The download overwrites "English.xml" and does not add a second file named "english.xml".
    EXPECT_EQ(std::vector<std::string>({"English.xml"}), folders.FactoryNames(catLanguages));
    // The next check finds it current.
    std::unique_ptr<CSyncClient> next = MakeClient();
    next->Check();
    // The new revision was really written, so a fresh check finds nothing to change.
    EXPECT_EQ(0u, next->GetCountChange());
}

TEST_F(SyncClientTest, AMissingFactoryFolderIsNotCreated)
{
    // Removing the Colours factory folder makes saving impossible, and the update must not make
    // the folder again.
    boost::filesystem::remove_all(folders.Factory(catColours));
    ServeStatus(StatusText({{"Colours", {{"gel.xml", 1}}}}));
    ServeFile("/Colours/gel.xml", CFakeDataServer::Answer(200, ShowFile(1)));
    client->Check();
    client->Update();
    EXPECT_TRUE(log.Contains("SyncClient", "Could not save \"gel.xml\""));
    EXPECT_FALSE(boost::filesystem::exists(folders.Factory(catColours)));
}

TEST_F(SyncClientTest, ADownloadIsSavedAsUtf8WithItsHostileTextIntact)
{
    const std::string longText(5000, 'x');
    // The file declares ISO-8859-1, holds escaped markup characters and a 5000-character
    // attribute; after the update it must read back with its text whole and its entities decoded.
    const std::string latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\n<show revision=\"2\">"
                               "<colour label=\"Caf\xE9 &amp;&lt;&gt;&quot;&apos; " +
                               longText + "\">Gr\xFCn \xC3\xA9t\xC3\xA9 &amp; &lt;tag&gt;</colour></show>";
    ServeStatus(StatusText({{"Colours", {{"gel.xml", 2}}}}));
    ServeFile("/Colours/gel.xml", CFakeDataServer::Answer(200, latin1));
    client->Check();
    client->Update();
    TiXmlDocument document;
    ASSERT_TRUE(ReadXmlFile(folders.Factory(catColours) / "gel.xml", document));
    const TiXmlElement* colour = document.RootElement()->FirstChildElement("colour");
    ASSERT_NE(nullptr, colour);
    EXPECT_EQ("Caf\xC3\xA9 &<>\"' " + longText, std::string(colour->Attribute("label")));
    EXPECT_STREQ("Gr\xC3\xBCn \xC3\xA9t\xC3\xA9 & <tag>", colour->GetText());
    const std::string saved = folders.ReadFactory(catColours, "gel.xml");
    // The saved file declares UTF-8 whatever encoding the download declared.
    EXPECT_NE(std::string::npos, saved.find("encoding=\"UTF-8\""));
    // No temporary file is left beside the saved one.
    EXPECT_FALSE(boost::filesystem::exists(folders.Factory(catColours) / "gel.xml.tmp"));
}

TEST_F(SyncClientTest, AStopRequestEndsTheUpdateBetweenDownloads)
{
    bool stop = false;
    // The client asks this callback whether to stop; it returns whatever the flag holds when
    // asked.
    client->SetStopCheck([&stop]() { return stop; });
    ServeStatus(StatusText({{"Colours", {{"a.xml", 1}, {"b.xml", 1}, {"c.xml", 1}}}}));
    for (const char* name : {"/Colours/a.xml", "/Colours/b.xml", "/Colours/c.xml"})
    {
        ServeFile(name, CFakeDataServer::Answer(200, ShowFile(1)));
    }
    // Each request's own stop check must agree with the flag. The flag is raised while a.xml is
    // being fetched, so the client stops before b.xml.
    server.onRequest = [&stop](const CHttpFetch::Request& request)
    {
        EXPECT_EQ(stop, request.stop());
        if (request.url.find("a.xml") != std::string::npos)
        {
            stop = true;
        }
    };
    client->Check();
    client->Update();
    // Two requests: the status file and a.xml. Neither b.xml nor c.xml is asked for, which the log
    // line counts as 2 files not fetched.
    EXPECT_EQ(2u, server.requests.size());
    EXPECT_TRUE(log.Contains("SyncClient", "Update stopped; 2 file(s) not fetched"));
    // A stopped update still ends in the Updated state.
    EXPECT_EQ(ssUpdated, client->GetState());
}

TEST_F(SyncClientTest, TheUpdateEndsAtItsDeadlineAndNoRequestOutlastsIt)
{
    int64_t now = 1000;
    // The client reads time from this clock in milliseconds; it moves only when a request moves
    // it.
    client->SetClock([&now]() { return now; });
    std::vector<std::pair<std::string, int>> files;
    for (int i = 0; i < 10; ++i)
    {
        files.push_back({"f" + std::to_string(i) + ".xml", 1});
        ServeFile("/Colours/f" + std::to_string(i) + ".xml", CFakeDataServer::Answer(200, ShowFile(1)));
    }
    ServeStatus(StatusText({{"Colours", files}}));
    std::vector<uint32_t> timeouts;
    server.onRequest = [&now, &timeouts](const CHttpFetch::Request& request)
    {
        timeouts.push_back(request.timeoutMs);
        // Each download takes 25 s of the clock.
        now += 25000;
    };
    client->Check();
    // The clock and timeouts are reset after the check, since the check's own request advanced the
    // clock by 25 s.
    now = 1000;
    timeouts.clear();
    client->Update();
    // Downloads start at 0 s, 25 s and 50 s of the minute; at 75 s the time
    // is up.
    EXPECT_EQ(std::vector<uint32_t>({5000, 5000, 5000}), timeouts);
    // Four requests: the status file from the check and three files from the update; the 7 files
    // left over are counted in the log line.
    EXPECT_EQ(4u, server.requests.size());
    EXPECT_TRUE(log.Contains("SyncClient", "Update ran out of time; 7 file(s) not fetched"));

    // With little time left a request gets only what remains.
    now = 1000;
    timeouts.clear();
    server.onRequest = [&now, &timeouts](const CHttpFetch::Request& request)
    {
        timeouts.push_back(request.timeoutMs);
        // The first download starts at 0 s with the full 5000 ms. The second starts at 58 s with 2
        // s left of the minute, so its timeout is cut to 2000 ms; at 116 s no time is left.
        now += 58000;
    };
    client->Update();
    // Only the update's requests are recorded, since the timeouts were cleared before the update.
    EXPECT_EQ(std::vector<uint32_t>({5000, 2000}), timeouts);
}

TEST_F(SyncClientTest, TheRealFetcherIsTheDefaultAndHonoursTheRefusals)
{
    // A client left as made uses the real requests; an address that is not
    // http or https is refused before anything is sent.
    CSyncClient plain(nullptr, engine->GetOptions());
    // The name is set after the client is made and still takes effect, so the client reads it when
    // it checks.
    NameDataServer(engine->GetOptions(), "file:///etc");
    const uint64_t before = CHttpFetch::GetCountRequests();
    plain.Check();
    // The refused address still counts as one request made through the real fetcher.
    EXPECT_EQ(before + 1, CHttpFetch::GetCountRequests());
    EXPECT_EQ(ssFailed, plain.GetState());
    EXPECT_TRUE(log.Contains("SyncClient",
                             "Could not download file:///etc/status.xml: not an http or https address"));
}

// ---------------------------------------------------------------------------
// Over a real connection

TEST_F(SyncClientTest, ARealServerOnLoopbackIsAskedAndOnlyGoodFilesAreTaken)
{
    // Setting no_proxy to "*" keeps a proxy named in the environment from catching the loopback
    // requests.
    CScopedEnv noProxy("no_proxy", "*");
    CLoopbackHttpServer http;
    ASSERT_TRUE(http.IsRunning());
    NameDataServer(engine->GetOptions(), http.Url());
    // No fetcher is set, so this client sends real HTTP requests.
    std::unique_ptr<CSyncClient> real(new CSyncClient(engine.get(), engine->GetOptions()));

    folders.WriteFactory(catColours, "deep.xml", ShowFile(1, "<keep/>"));
    folders.WriteFactory(catMidimaps, "huge.xml", ShowFile(1, "<keep/>"));
    folders.WriteFactory(catLanguages, "gone.xml", ShowFile(1, "<keep/>"));
    CLoopbackHttpServer::Response status;
    // Five changes: english.xml is added and stream.xml is added; gone.xml, deep.xml and huge.xml
    // update local files at revision 1 to revision 2.
    status.body = StatusText({{"Languages", {{"english.xml", 2}, {"gone.xml", 2}}},
                              {"Colours", {{"deep.xml", 2}}},
                              {"Midimaps", {{"huge.xml", 2}, {"stream.xml", 2}}}});
    http.Serve("/status.xml", status);
    CLoopbackHttpServer::Response english;
    english.body = ShowFile(2, "<phrase/>");
    http.Serve("/Languages/english.xml", english);
    CLoopbackHttpServer::Response deep;
    deep.body = "<show revision=\"2\">" + Repeat("<a>", 50000) + Repeat("</a>", 50000) + "</show>";
    http.Serve("/Colours/deep.xml", deep);
    CLoopbackHttpServer::Response huge;
    // The body is larger than kMaxFileBytes, so the download must be refused for its size.
    huge.body = ShowFile(2, "<a>" + std::string(CSyncClient::kMaxFileBytes, 'x') + "</a>");
    http.Serve("/Midimaps/huge.xml", huge);
    // Without a Content-Length header the size limit must be enforced while the body is read, not
    // from the announced length.
    huge.withLength = false;
    http.Serve("/Midimaps/stream.xml", huge);
    // "gone.xml" is answered with the server's 404 page.

    real->Check();
    ASSERT_EQ(ssChecked, real->GetState());
    ASSERT_EQ(5u, real->GetCountChange());
    real->Update();

    EXPECT_EQ(ssUpdated, real->GetState());
    TiXmlDocument document;
    EXPECT_TRUE(ReadXmlFile(folders.Factory(catLanguages) / "english.xml", document));
    // The refused downloads leave the local files as they were.
    EXPECT_EQ(ShowFile(1, "<keep/>"), folders.ReadFactory(catLanguages, "gone.xml"));
    EXPECT_EQ(ShowFile(1, "<keep/>"), folders.ReadFactory(catColours, "deep.xml"));
    EXPECT_EQ(ShowFile(1, "<keep/>"), folders.ReadFactory(catMidimaps, "huge.xml"));
    // The refused file that was missing locally is not created.
    EXPECT_FALSE(boost::filesystem::exists(folders.Factory(catMidimaps) / "stream.xml"));
    EXPECT_TRUE(log.Contains("SyncClient", "Server answered 404 for " + http.Url() + "/Languages/gone.xml"));
    EXPECT_TRUE(log.Contains("SyncClient", "Refused \"deep.xml\": nested deeper than 256"));
    EXPECT_TRUE(log.Mentions("SyncClient", "Could not download " + http.Url() + "/Midimaps/huge.xml: "));
    EXPECT_TRUE(log.Mentions("SyncClient", "Could not download " + http.Url() + "/Midimaps/stream.xml: "));

    const std::vector<CLoopbackHttpServer::Received> requests = http.Requests();
    // Six requests: the status file plus one for each of the five changes.
    ASSERT_EQ(6u, requests.size());
    EXPECT_EQ("/status.xml", requests[0].path);
    for (const CLoopbackHttpServer::Received& request : requests)
    {
        EXPECT_EQ("POST", request.method);
        EXPECT_EQ("Tavrik", request.userAgent);
        // Over a real connection each request arrives as a form-encoded POST with the same body.
        EXPECT_EQ("application/x-www-form-urlencoded", request.contentType);
        EXPECT_EQ("application=Tavrik&version=0.34.1", request.body);
    }
}
