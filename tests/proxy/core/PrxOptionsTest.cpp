/*
 * Tests the options proxy, the interface-side copy of the engine's settings, against a stepped
 * engine whose settings live in a temporary data folder. The Interface fixture links engine and
 * root both ways. Settle pumps both queues until they are empty, Pending takes the options batches
 * out of the engine's inbox as command lists, and Notice and Answer feed the proxy directly. The
 * tests cover which change codes ask for which settings, answers that notify their own code only
 * on change, setters that send only as their rule allows and reach the copy only after the engine
 * answers, and the language as the only undoable setting.
 */
#include "proxy/core/PrxOptions.h"

#include "app/Logger.h"
#include "engine/Engine.h"
#include "engine/core/Observer.h"
#include "engine/core/Options.h"
#include "engine/library/LanguageManager.h"
#include "platform/Folders.h"
#include "proxy/ProxyTavrik.h"
#include "support/TempFolder.h"
#include "util/Rgba.h"

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <algorithm>

namespace
{
class CRecorder : public CObserver
{
public:
    void Update(CSubject*, int code) override { codes.push_back(code); }
    std::vector<int> codes;
};

// The interface's side and a stepped engine, with the engine's settings in
// a temporary data folder.
struct Interface
{
    CTempFolder data;
    boost::filesystem::path previous = DataDirectory();
    CLanguageManager languages;
    CEngine* engine;
    CProxyTavrik* root;
    CPrxOptions* options;
    CRecorder recorder;

    // The data folder and the global language manager are set first, then the engine, root and
    // two-way link. The destructor undoes this in reverse, unlinking before it deletes the root.
    Interface()
    {
        DataDirectory() = data.Path();
        g_languageManager = &languages;
        engine = new CEngine(CEngine::Stepped());
        root = new CProxyTavrik(engine);
        engine->SetProxy(root);
        options = root->GetOptions();
        recorder.Observe(options);
    }
    ~Interface()
    {
        engine->SetProxy(nullptr);
        delete root;
        delete engine;
        g_languageManager = nullptr;
        DataDirectory() = previous;
    }
    // Runs both sides until nothing is left to deliver.
    void Settle()
    {
        // Fifty rounds bound the loop, so an exchange that never empties fails the test instead of
        // hanging it.
        for (int round = 0; round < 50; ++round)
        {
            engine->ProcessIncoming();
            engine->DeliverOutgoing(0.0f);
            if (engine->IsIncomingEmpty() && engine->GetOutgoingCount() == 0)
            {
                return;
            }
        }
        ADD_FAILURE() << "the exchange did not settle";
    }
    // The commands of every settings batch waiting in the engine's inbox,
    // taken out; the other proxies' requests are dropped.
    std::vector<std::vector<int>> Pending()
    {
        std::vector<std::vector<int>> batches;
        while (!engine->IsIncomingEmpty())
        {
            const CMacroList list = engine->PopIncoming();
            // A batch whose first macro has another class belongs to another proxy and is skipped.
            // An empty batch is kept as an empty list.
            if (list.GetCount() > 0 && list.GetMacro(0).GetClassId() != TCmdClass::Options)
            {
                continue;
            }
            std::vector<int> commands;
            for (unsigned int i = 0; i < list.GetCount(); ++i)
            {
                EXPECT_EQ(TCmdClass::Options, list.GetMacro(i).GetClassId());
                EXPECT_EQ(-1, list.GetMacro(i).GetIndex0());
                commands.push_back(static_cast<int>(list.GetMacro(i).GetCommand()));
            }
            batches.push_back(commands);
        }
        return batches;
    }
    void Notice(uint32_t code)
    {
        CMacro notice(TCmdClass::Options, TCmdCommand::Notify);
        notice.SetValue(CValue(code));
        // HandleMacro is called directly, bypassing the engine, so only the proxy's reaction is
        // seen.
        options->HandleMacro(notice);
    }
    void Answer(int command, const CValue& value)
    {
        CMacro answer(TCmdClass::Options, static_cast<TCmdCommand>(command));
        answer.SetValue(value);
        options->HandleMacro(answer);
    }
    // Brings the copy up to date with the engine and forgets the codes.
    void Refresh()
    {
        // The codes are cleared so that each test sees only the ones its own steps raise.
        root->RequestAll();
        Settle();
        recorder.codes.clear();
    }
};

// The exact order of the full request, sent by RequestAll and by codes 0, 120 and 200.
const std::vector<int> kFullRefresh = {191, 192, 205, 210, 212, 193, 201, 194, 214, 216, 207, 252, 276,
                                       291, 293, 294, 295, 296, 203, 281, 287, 283, 285, 270, 272, 231};
} // namespace

TEST(PrxOptions, BeforeAnyAnswerTheCopyHoldsItsStartValues)
{
    CPrxOptions options(nullptr);
    EXPECT_TRUE(options.GetEnableKeyboard());
    EXPECT_TRUE(options.GetColourMixHtp());
    EXPECT_FALSE(options.GetCheckUpdates());
    EXPECT_FALSE(options.GetCheckData());
    EXPECT_FALSE(options.GetEnableSounds());
    EXPECT_FALSE(options.GetEnableArtnet());
    EXPECT_FALSE(options.GetEnableWebServer());
    // Sums of unsigned values show that each tab and each count starts at 0.
    EXPECT_EQ(0u, options.GetTabColour() + options.GetTabOptions() + options.GetTabPlay());
    EXPECT_EQ(0u, options.GetScrollMonitor() + options.GetWebServerPort() + options.GetArtnetUniverse());
    EXPECT_EQ(0.0f, options.GetFanningScalePan());
    EXPECT_EQ(0.0f, options.GetFanningScaleTilt());
    // Generator values are unset, not zero, until an answer arrives.
    EXPECT_EQ(vtUnknown, options.GetGeneratorValue(false).GetType());
    EXPECT_EQ(vtUnknown, options.GetGeneratorValue(true).GetType());
    EXPECT_EQ(CDate(), options.GetLastCheckUpdate());
    EXPECT_TRUE(options.GetShowFile().empty());
}

TEST(PrxOptions, TheFullRefreshMirrorsTheEngine)
{
    Interface ui;
    ui.root->RequestAll();
    // One RequestAll yields exactly one options batch, in kFullRefresh order.
    EXPECT_EQ(std::vector<std::vector<int>>({kFullRefresh}), ui.Pending());
    // Pending just took the first requests out, so a second RequestAll is needed before settling.
    ui.root->RequestAll();
    ui.Settle();
    CPrxOptions& options = *ui.options;
    // These are the engine's values for a fresh settings folder, read back through the copy.
    EXPECT_EQ(8888u, options.GetWebServerPort());
    EXPECT_EQ(5u, options.GetScreenSize());
    EXPECT_TRUE(options.GetEnableSounds());
    EXPECT_TRUE(options.GetCheckUpdates());
    EXPECT_EQ("English", options.GetLanguage());
    EXPECT_EQ(0.25f, options.GetFanningScalePan());
    EXPECT_EQ(CValue(1.0f), options.GetGeneratorValue(false));
    EXPECT_EQ(CValue(0.0f), options.GetGeneratorValue(true));
    EXPECT_EQ(ui.data.Path() / "show01.xml", options.GetShowFile());
    // Each copy that changed told the observers once; a second refresh tells
    // them nothing.
    EXPECT_FALSE(ui.recorder.codes.empty());
    ui.recorder.codes.clear();
    ui.root->RequestAll();
    ui.Settle();
    EXPECT_TRUE(ui.recorder.codes.empty());
}

TEST(PrxOptions, TheUpdateServerOfTheSettingsFileIsMirrored)
{
    Interface ui;
    ui.Refresh();
    EXPECT_TRUE(ui.options->GetUpdateServerUrl().empty());
    // The settings file names a server; loading it announces a change of
    // everything, and the copy follows.
    TiXmlElement element("options");
    TiXmlElement* key = new TiXmlElement("url_update_server");
    key->LinkEndChild(new TiXmlText("https://updates.example/tavrik"));
    element.LinkEndChild(key);
    ui.engine->GetOptions()->ParseXml(&element);
    ui.Settle();
    EXPECT_EQ("https://updates.example/tavrik", ui.options->GetUpdateServerUrl());
    // The full refresh that follows raises code 0 exactly once.
    EXPECT_EQ(1, std::count(ui.recorder.codes.begin(), ui.recorder.codes.end(), 0));
}

TEST(PrxOptions, ASetterShowsItsEffectOnlyAfterTheEngineAnswers)
{
    Interface ui;
    ui.Refresh();
    ui.options->SetEnableArtnet(true);
    // The copy keeps the old value until the engine's answer arrives.
    EXPECT_FALSE(ui.options->GetEnableArtnet());
    ui.Settle();
    EXPECT_TRUE(ui.options->GetEnableArtnet());
    EXPECT_TRUE(ui.engine->GetOptions()->GetEnableArtnet());
    EXPECT_EQ(std::vector<int>({50}), ui.recorder.codes);

    ui.recorder.codes.clear();
    ui.options->SetTabPlay(2);
    EXPECT_EQ(0u, ui.options->GetTabPlay());
    ui.Settle();
    EXPECT_EQ(2u, ui.options->GetTabPlay());
    EXPECT_EQ(std::vector<int>({0}), ui.recorder.codes);

    ui.recorder.codes.clear();
    // One attribute change updates both generator values, which come back as colours after the
    // engine answers.
    ui.options->SetGeneratorAttribute(14);
    ui.Settle();
    EXPECT_EQ(CValue(CRgba(255, 255, 255, 255)), ui.options->GetGeneratorValue(false));
    EXPECT_EQ(CValue(CRgba(0, 0, 0, 255)), ui.options->GetGeneratorValue(true));
    EXPECT_EQ(14u, ui.options->GetGeneratorAttribute());
}

TEST(PrxOptions, SettersSendOnlyWhatTheirRuleAllows)
{
    Interface ui;
    ui.Refresh();
    struct Case
    {
        const char* name;
        std::function<void(CPrxOptions&)> call;
        std::vector<std::vector<int>> sent;
    } cases[] = {
        {"artnet same", [](CPrxOptions& o) { o.SetEnableArtnet(false); }, {}},
        {"artnet other", [](CPrxOptions& o) { o.SetEnableArtnet(true); }, {{206}}},
        {"sounds same", [](CPrxOptions& o) { o.SetEnableSounds(true); }, {{195}}},
        {"keyboard same", [](CPrxOptions& o) { o.SetEnableKeyboard(true); }, {{196}}},
        {"updates same", [](CPrxOptions& o) { o.SetCheckUpdates(true); }, {{197}}},
        {"data same", [](CPrxOptions& o) { o.SetCheckData(true); }, {{202}}},
        {"htp same", [](CPrxOptions& o) { o.SetColourMixHtp(true); }, {{271}}},
        {"clock same", [](CPrxOptions& o) { o.SetClock24Hours(true); }, {{273}}},
        {"language same", [](CPrxOptions& o) { o.SetLanguage("English"); }, {}},
        {"language case", [](CPrxOptions& o) { o.SetLanguage("english"); }, {{198}}},
        {"port same", [](CPrxOptions& o) { o.SetWebServerPort(8888); }, {}},
        {"port other", [](CPrxOptions& o) { o.SetWebServerPort(80); }, {{213}}},
        {"screen", [](CPrxOptions& o) { o.SetScreenSize(5), o.SetScreenSize(13); }, {{277}}},
        {"tabs",
         [](CPrxOptions& o) { o.SetTabColour(0), o.SetTabOptions(1), o.SetScrollMonitor(0); },
         {{217}}},
        {"universe", [](CPrxOptions& o) { o.SetArtnetUniverse(0), o.SetArtnetUniverse(4); }, {{292}}},
        {"order", [](CPrxOptions& o) { o.SetGeneratorOrder(0), o.SetGeneratorOrder(2); }, {{288}}},
        {"fanning",
         [](CPrxOptions& o) { o.SetFanningScalePan(0.25f), o.SetFanningScaleTilt(0.5f); },
         {{299}}},
        {"date",
         [](CPrxOptions& o) { o.SetLastCheckUpdate(CDate()), o.SetLastCheckUpdate(CDate(2026, 1, 2)); },
         {{300}}},
        {"show", [](CPrxOptions& o) { o.SetShowFile(o.GetShowFile()), o.SetShowFile("/s/b.xml"); }, {{297}}},
        {"second value", [](CPrxOptions& o) { o.SetGeneratorValue(true, CValue(1.0f)); }, {{286}}},
        {"second value same", [](CPrxOptions& o) { o.SetGeneratorValue(true, CValue(0.0f)); }, {}},
        {"first value", [](CPrxOptions& o) { o.SetGeneratorValue(false, CValue(0.0f)); }, {{284}}},
    };
    // Each case's calls are checked before the next case runs. Booleans other than ArtNet are sent
    // even when equal, while ArtNet, the case-sensitive language, the port, the screen size and
    // the dates are sent only when they differ.
    for (const Case& c : cases)
    {
        c.call(*ui.options);
        EXPECT_EQ(c.sent, ui.Pending()) << c.name;
    }
}

TEST(PrxOptions, OnlyTheLanguageCanBeUndone)
{
    Interface ui;
    ui.Refresh();
    ui.options->SetEnableArtnet(true);
    ui.options->SetTabPlay(3);
    ui.Settle();
    // Settings other than the language leave no undo step.
    EXPECT_EQ(0u, ui.root->GetCountUndo());

    ui.options->SetLanguage("Deutsch");
    ui.Settle();
    EXPECT_EQ(1u, ui.root->GetCountUndo());
    EXPECT_EQ("Deutsch", ui.options->GetLanguage());
    EXPECT_EQ("Deutsch", ui.engine->GetOptions()->GetLanguage());

    // Undo sends the old language to the engine, and the engine's answer updates the copy.
    ui.root->Undo();
    ui.Settle();
    EXPECT_EQ("English", ui.engine->GetOptions()->GetLanguage());
    EXPECT_EQ("English", ui.options->GetLanguage());
    EXPECT_EQ(0u, ui.root->GetCountUndo());

    ui.root->Redo();
    ui.Settle();
    EXPECT_EQ("Deutsch", ui.options->GetLanguage());
}

TEST(PrxOptions, EachChangeCodeAsksForItsSettings)
{
    Interface ui;
    // Drains whatever construction queued, so the first case starts from an empty inbox.
    ui.Pending();
    struct Case
    {
        uint32_t code;
        std::vector<std::vector<int>> requests;
    } cases[] = {
        {97, {{210, 212}}}, {138, {{201}}},      {10, {{293}}},         {50, {{205}}},         {73, {{276}}},
        {81, {{193}}},      {118, {{291}}},      {123, {{214}}},        {124, {{216}}},        {125, {{207}}},
        {126, {{294}}},     {127, {{295}}},      {135, {{283, 285}}},   {136, {{281}}},        {137, {{287}}},
        {139, {{296}}},     {140, {{203}}},      {147, {{270}}},        {159, {{272}}},        {38, {}},
        {115, {}},          {0, {kFullRefresh}}, {120, {kFullRefresh}}, {200, {kFullRefresh}},
    };
    // Some codes ask for two settings in one batch, 38 and 115 ask for nothing, and 0, 120 and 200
    // ask for the full set.
    for (const Case& c : cases)
    {
        ui.Notice(c.code);
        EXPECT_EQ(c.requests, ui.Pending()) << c.code;
    }
}

TEST(PrxOptions, AnswersNotifyWithTheirOwnCodeAndOnlyOnAChange)
{
    Interface ui;
    ui.Answer(291, CValue(3u));
    // The repeated answer changes nothing, so only one code is recorded.
    ui.Answer(291, CValue(3u));
    EXPECT_EQ(std::vector<int>({50}), ui.recorder.codes);
    EXPECT_EQ(3u, ui.options->GetArtnetUniverse());

    struct Case
    {
        int command;
        CValue value;
        int code;
    } cases[] = {
        {191, CValue(true), 0},      {192, CValue(false), 0},   {193, CValue(true), 0},
        {194, CValue("Dansk"), 120}, {201, CValue(true), 0},    {203, CValue(CDate(2026, 5, 5)), 140},
        {205, CValue(true), 50},     {207, CValue(4u), 0},      {210, CValue(true), 97},
        {212, CValue(81u), 97},      {214, CValue(2u), 0},      {216, CValue(2u), 0},
        {252, CValue(9u), 0},        {270, CValue(false), 147}, {272, CValue(false), 159},
        {276, CValue(13u), 73},      {281, CValue(5u), 136},    {283, CValue(false), 135},
        {285, CValue(true), 135},    {287, CValue(4u), 137},    {293, CValue("/x/y.xml"), 10},
        {294, CValue(0.5f), 126},    {295, CValue(0.75f), 127}, {296, CValue(CDate(2026, 6, 6)), 139},
    };
    // Each answer is given twice: the first changes the copy and notifies, the second must not.
    // Pairs such as 210 and 212, or 283 and 285, share one code.
    for (const Case& c : cases)
    {
        ui.recorder.codes.clear();
        ui.Answer(c.command, c.value);
        ui.Answer(c.command, c.value);
        EXPECT_EQ(std::vector<int>({c.code}), ui.recorder.codes) << c.command;
    }
    ui.recorder.codes.clear();
    // The copy does not take command 199: nothing is notified, and the values set earlier stand.
    ui.Answer(199, CValue(1u));
    EXPECT_TRUE(ui.recorder.codes.empty());
    EXPECT_EQ("/x/y.xml", ui.options->GetShowFile());
    // The value left by the 285 answer above is still the second generator value.
    EXPECT_EQ(CValue(true), ui.options->GetGeneratorValue(true));
}
