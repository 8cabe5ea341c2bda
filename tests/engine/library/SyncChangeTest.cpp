/*
 * Tests CSyncChange, one entry in a sync client's change list, both on its own and as owned by a
 * CSyncClient on a stepped engine. The fixture serves a status file that lists two files, runs
 * Check so the client holds two changes, then attaches a collecting receiver and drains what was
 * already posted. Tests send SyncChange macros through the client, which passes each one to the
 * change at the position in Index0, and read the replies with Posted(), which delivers the
 * engine's outgoing queue and flattens the received lists into single macros.
 */
#include "engine/library/SyncChange.h"

#include "engine/core/NotifyCode.h"
#include "engine/library/SyncClient.h"
#include "support/SyncTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// A client with two changes on a stepped engine whose outbox the test reads.
class SyncChangeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The order matters: the server name must be set before the client is made, and the answer
        // and the fetcher must be in place before Check asks for the status file.
        engine.reset(new CEngine(CEngine::Stepped()));
        NameDataServer(engine->GetOptions(), "http://data.example");
        client.reset(new CSyncClient(engine.get(), engine->GetOptions()));
        // With no local files both entries become additions: index 0 is english.xml at revision 12
        // in Languages, index 1 is gel.xml at revision 4 in Colours.
        server.answers["http://data.example/status.xml"] = CFakeDataServer::Answer(
            200, StatusText({{"Languages", {{"english.xml", 12}}}, {"Colours", {{"gel.xml", 4}}}}));
        client->SetFetcher(server.Fetcher());
        client->Check();
        engine->SetProxy(&receiver);
        // This drains the notifications from making the client and from the check, so each test
        // sees only what its own messages cause.
        Posted();
    }
    void TearDown() override
    {
        // The proxy is detached first, and the client is destroyed before the engine it was built
        // with.
        engine->SetProxy(nullptr);
        client.reset();
        engine.reset();
    }

    std::vector<CMacro> Posted()
    {
        // Outgoing messages wait in the engine's queue until they are delivered here.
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

    CMacro Request(int index, int32_t command, const CValue& value = CValue())
    {
        // The command is taken as a plain int32_t and cast, so tests can pass both named commands
        // and bare numbers.
        CMacro macro(TCmdClass::SyncChange, static_cast<TCmdCommand>(command));
        macro.SetIndex0(index);
        macro.SetValue(value);
        return macro;
    }

    CScopedDataFolders folders;
    CFakeDataServer server;
    CCollectingReceiver receiver;
    std::unique_ptr<CEngine> engine;
    std::unique_ptr<CSyncClient> client;
};
} // namespace

TEST(SyncChange, StartsCheckedWithNothingToDo)
{
    const CSyncChange change(nullptr);
    EXPECT_TRUE(change.GetName().empty());
    EXPECT_TRUE(change.GetCheck());
    EXPECT_EQ(catUnknown, change.GetCategory());
    EXPECT_EQ(saNothing, change.GetAction());
    EXPECT_EQ(0u, change.GetRevision());
    // A change built with a null client reports that null back.
    EXPECT_EQ(nullptr, change.GetClient());
}

TEST(SyncChange, WithoutAClientNothingIsPosted)
{
    CSyncChange change(nullptr);
    change.SetCheck(false);
    EXPECT_FALSE(change.GetCheck());
    // With no client there is nowhere to post a reply; the test passes as long as the call
    // returns.
    change.HandleMessage(CMacro(TCmdClass::SyncChange, TCmdCommand::GetLabel));
    SUCCEED();
}

TEST_F(SyncChangeTest, UncheckingAChangeNotifiesItsPositionOnce)
{
    ASSERT_EQ(2u, client->GetCountChange());
    // Unchecking change 1 must post one Notify that carries the position 1 and NOTIFY_CHECK as an
    // unsigned value.
    client->HandleMessage(Request(1, ccSetCheck, CValue(false)));
    EXPECT_FALSE(client->GetChange(1)->GetCheck());
    std::vector<CMacro> posted = Posted();
    ASSERT_EQ(1u, posted.size());
    EXPECT_EQ(TCmdClass::SyncChange, posted[0].GetClassId());
    EXPECT_EQ(TCmdCommand::Notify, posted[0].GetCommand());
    EXPECT_EQ(1, posted[0].GetIndex0());
    EXPECT_EQ(vtUnsigned, posted[0].GetValue().GetType());
    EXPECT_EQ(static_cast<uint32_t>(NOTIFY_CHECK), posted[0].GetValue().GetUnsigned());

    // Setting the value it already holds posts nothing, so a notification is sent only on a real
    // change.
    client->HandleMessage(Request(1, ccSetCheck, CValue(false)));
    EXPECT_TRUE(Posted().empty());
    // The change at position 0 is left checked, so the message reached only the change it named.
    EXPECT_TRUE(client->GetChange(0)->GetCheck());
}

TEST_F(SyncChangeTest, AnswersEachPropertyInItsOwnKind)
{
    struct Ask
    {
        int32_t command;
        CValue answer;
    };
    const std::vector<Ask> asks = {
        {static_cast<int32_t>(TCmdCommand::GetLabel), CValue(std::string("english.xml"))},
        {ccGetCategory, CValue(static_cast<uint32_t>(catLanguages))},
        {static_cast<int32_t>(TCmdCommand::ccGetAction), CValue(static_cast<uint32_t>(saAdd))},
        {ccGetCheck, CValue(true)},
        {ccGetRevision, CValue(12u)},
    };
    for (const Ask& ask : asks)
    {
        // The request carries the float 5.0, which the reply must replace. The expected reply is
        // the request with only its value swapped, so class, command and position must all come
        // back unchanged.
        const CMacro request = Request(0, ask.command, CValue(5.0f));
        client->HandleMessage(request);
        const std::vector<CMacro> posted = Posted();
        ASSERT_EQ(1u, posted.size()) << ask.command;
        CMacro expected(request);
        expected.SetValue(ask.answer);
        EXPECT_EQ(expected, posted[0]) << ask.command;
        // The kind of the value is checked on its own, so a reply that holds the right number in
        // another kind still fails.
        EXPECT_EQ(ask.answer.GetType(), posted[0].GetValue().GetType()) << ask.command;
    }
    // Commands a change does not answer, including ccGetStatus that only the client answers and a
    // bare number, must post nothing at all.
    for (int32_t unknown :
         {static_cast<int32_t>(TCmdCommand::SetLabel), static_cast<int32_t>(TCmdCommand::ccDigest),
          302 + 1000, static_cast<int32_t>(TCmdCommand::ccGetStatus)})
    {
        client->HandleMessage(Request(0, unknown));
    }
    EXPECT_TRUE(Posted().empty());
}

TEST_F(SyncChangeTest, ACopyCarriesEveryField)
{
    // The copy is taken from the change at position 1, the gel.xml addition at revision 4.
    CSyncChange copy(*client->GetChange(1));
    EXPECT_EQ("gel.xml", copy.GetName());
    EXPECT_EQ(catColours, copy.GetCategory());
    EXPECT_EQ(saAdd, copy.GetAction());
    EXPECT_EQ(4u, copy.GetRevision());
    EXPECT_EQ(client.get(), copy.GetClient());
    // A copy is not in the list, so it has no address to announce.
    copy.SetCheck(false);
    // Unchecking the copy posts nothing, unlike unchecking the change in the list.
    EXPECT_TRUE(Posted().empty());
}
