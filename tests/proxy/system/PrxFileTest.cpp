/*
 * Tests the proxy file manager, the file browser and its entries through the proxy root bench. The
 * manager mirrors the current path and sends load, save-as and new commands that stay out of the
 * undo history. The browser mirrors its path and selection, holds one entry per counted file and
 * forwards click, double click, filename and refresh commands. Each entry mirrors its path, date,
 * size and two flags, derives name and size text from them and builds its digest from these fields
 * as text.
 */
#include "proxy/system/PrxFile.h"

#include "engine/core/Digest.h"
#include "proxy/system/PrxFileBrowser.h"
#include "proxy/system/PrxFileManager.h"
#include "support/ProxyTestSupport.h"
#include "util/Date.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
class PrxFile : public ::testing::Test
{
protected:
    PrxFile() : browser(bench.root.GetFileBrowser()), files(bench.root.GetFileManager()) {}
    void Count(uint32_t count)
    {
        bench.Deliver(CProxyRootBench::Macro(TCmdClass::FileBrowser, TCmdCommand::GetCount, CValue(count)));
    }
    void Answer(int index, int command, const CValue& value)
    {
        bench.Deliver(
            CProxyRootBench::Macro(TCmdClass::File, static_cast<TCmdCommand>(command), value, index));
    }

    CProxyRootBench bench;
    CPrxFileBrowser* browser;
    CPrxFileManager* files;
};
} // namespace

TEST_F(PrxFile, TheFileManagerMirrorsThePathAndSendsItsCommandsOutsideTheHistory)
{
    // Notice code 0 on the file manager asks request 222.
    for (uint32_t code : {0u})
    {
        bench.Deliver(CProxyRootBench::Notice(TCmdClass::FileManager, code));
        EXPECT_EQ(std::vector<int>{222}, CProxyRootBench::Commands(bench.Sent()));
        bench.ForgetRequests();
    }
    CCodeRecorder recorder;
    recorder.Observe(files);
    bench.Deliver(
        CProxyRootBench::Macro(TCmdClass::FileManager, TCmdCommand::ccGetPath, CValue("/a/show02.xml")));
    bench.Deliver(
        CProxyRootBench::Macro(TCmdClass::FileManager, TCmdCommand::ccGetPath, CValue("/a/show02.xml")));
    // An equal path twice notifies 0 only once.
    EXPECT_EQ(std::vector<int>{0}, recorder.Take());
    EXPECT_EQ("/a/show02.xml", files->GetPath());
    CDigestBuilder digest;
    digest.AddString("/a/show02.xml");
    // The manager's digest is the digest of its path text alone.
    EXPECT_EQ(digest.GetDigest(), files->GetDigest());

    files->Load("/b/show03.xml");
    files->SaveAs("/b/show04.xml");
    files->New();
    const std::vector<CMacroList> sent = bench.Sent();
    ASSERT_EQ(3u, sent.size());
    // Each call sends its own macro list holding one command: load 11, save-as 37, new 38.
    EXPECT_EQ((std::vector<int>{11, 37, 38}), CProxyRootBench::Commands(sent));
    EXPECT_EQ("/b/show03.xml", sent[0].GetMacro(0).GetValue().GetText());
    // New sends no value.
    EXPECT_EQ(vtUnknown, sent[2].GetMacro(0).GetValue().GetType());
    // None of the three lands in the undo history.
    EXPECT_FALSE(bench.root.CanUndo());
    recorder.UnobserveAll();
}

TEST_F(PrxFile, TheBrowserAsksWhatItsNoticesName)
{
    struct SRow
    {
        uint32_t code;
        std::vector<int> requests;
    };
    // Browser code 0 asks the count and both 222 and 223; 38, the code a selection change
    // notifies, asks 223 only.
    const SRow rows[] = {{0, {1, 222, 223}}, {3, {1}}, {38, {223}}, {4, {}}, {6, {}}};
    for (const SRow& row : rows)
    {
        bench.Deliver(CProxyRootBench::Notice(TCmdClass::FileBrowser, row.code));
        EXPECT_EQ(row.requests, CProxyRootBench::Commands(bench.Sent())) << row.code;
        bench.ForgetRequests();
    }
}

TEST_F(PrxFile, ACountMakesEveryEntryAskForEverythingAndTrimsFromTheBack)
{
    Count(3);
    std::vector<CMacro> sent = CProxyRootBench::Macros(bench.Sent());
    // Three entries ask five fields each, 15 requests in entry order, so requests 10 to 14 belong
    // to entry 2, starting with its label and ending with 232.
    ASSERT_EQ(15u, sent.size());
    EXPECT_EQ(TCmdCommand::GetLabel, sent[10].GetCommand());
    EXPECT_EQ(2, sent[10].GetIndex0());
    EXPECT_EQ(232, static_cast<int>(sent[14].GetCommand()));
    bench.ForgetRequests();

    CPrxFile* first = browser->GetFile(0);
    CCodeRecorder recorder;
    recorder.Observe(browser);
    // Shrinking to one trims from the back and keeps the first entry object, notifying 3.
    Count(1);
    EXPECT_EQ(first, browser->GetFile(0));
    EXPECT_EQ(std::vector<int>{3}, recorder.Take());
    EXPECT_EQ(5u, CProxyRootBench::Macros(bench.Sent()).size());
    bench.ForgetRequests();
    Count(1);
    EXPECT_TRUE(recorder.Take().empty());
    EXPECT_EQ(5u, CProxyRootBench::Macros(bench.Sent()).size()) << "an equal count still refreshes";
    recorder.UnobserveAll();
}

TEST_F(PrxFile, SelectionAndFolder)
{
    Count(2);
    // Entry 0 is a parent-folder link and entry 1 a file; names come from the last path part.
    Answer(0, 13, CValue("/shows/.."));
    Answer(1, 13, CValue("/shows/show01.xml"));
    bench.Sent();
    bench.ForgetRequests();
    CCodeRecorder recorder;
    recorder.Observe(browser);
    bench.Deliver(CProxyRootBench::Macro(TCmdClass::FileBrowser, TCmdCommand::ccGetPath, CValue("/shows")));
    EXPECT_EQ(std::vector<int>{0}, recorder.Take()) << "a path change notifies 0";
    // The selection arrives as a float and is stored as an index.
    bench.Deliver(CProxyRootBench::Macro(TCmdClass::FileBrowser, TCmdCommand::ccGetSelection, CValue(1.0f)));
    EXPECT_EQ(std::vector<int>{38}, recorder.Take());
    EXPECT_EQ("/shows/show01.xml", browser->GetSelectedPath().string());
    struct SRow
    {
        float value;
        int selection;
    };
    // Each row traces the conversion: -1 and NaN give -1, 1.9 truncates to 1, 5 is kept though
    // past the entries, and 3e9 exceeds int range and gives -1.
    const SRow rows[] = {
        {-1.0f, -1}, {1.9f, 1}, {std::numeric_limits<float>::quiet_NaN(), -1}, {5.0f, 5}, {3e9f, -1}};
    for (const SRow& row : rows)
    {
        bench.Deliver(
            CProxyRootBench::Macro(TCmdClass::FileBrowser, TCmdCommand::ccGetSelection, CValue(row.value)));
        EXPECT_EQ(row.selection, browser->GetSelection()) << row.value;
    }
    EXPECT_TRUE(browser->GetSelectedPath().empty()) << "5 is past the entries";
    // Lookup by name ignores case but needs the whole name.
    EXPECT_EQ(browser->GetFile(1), browser->FindFile("SHOW01.XML"));
    EXPECT_EQ(browser->GetFile(0), browser->FindFile(".."));
    EXPECT_EQ(nullptr, browser->FindFile("show01.xm"));
    EXPECT_EQ("..", browser->GetFile(0)->GetName());
    recorder.UnobserveAll();

    // Commands go out in call order: click 34 with index 2 as a float, double click 35, filename
    // 33 with its text, refresh 36.
    browser->Click(2);
    browser->DblClick(0);
    browser->SetFilename("/shows/show09.xml");
    browser->Refresh();
    const std::vector<CMacroList> sent = bench.Sent();
    EXPECT_EQ((std::vector<int>{34, 35, 33, 36}), CProxyRootBench::Commands(sent));
    EXPECT_FLOAT_EQ(2.0f, sent[0].GetMacro(0).GetValue().GetFloat());
    EXPECT_EQ("/shows/show09.xml", sent[2].GetMacro(0).GetValue().GetText());
}

TEST_F(PrxFile, AnEntryMirrorsItsFieldsWithTheirCodes)
{
    Count(1);
    CPrxFile* file = browser->GetFile(0);
    CCodeRecorder recorder;
    recorder.Observe(file);
    // Label 13 notifies 289, date 184 notifies 105, size 186 notifies 106, flags 190 and 232 both
    // notify 0, and the repeated size notifies nothing.
    Answer(0, 13, CValue("/x/a.xml"));
    Answer(0, 184, CValue(CDate(2026, 3, 4)));
    Answer(0, 186, CValue(2048u));
    Answer(0, 190, CValue(true));
    Answer(0, 232, CValue(true));
    Answer(0, 186, CValue(2048u));
    EXPECT_EQ((std::vector<int>{289, 105, 106, 0, 0}), recorder.Take());
    // The date is stored as its day number.
    EXPECT_EQ(CDate(2026, 3, 4).GetDayNumber(), file->GetDate());
    EXPECT_EQ("a.xml", file->GetName());

    bench.Sent();
    bench.ForgetRequests();
    // Code 289 asks the path back with request 13.
    bench.Deliver(CProxyRootBench::Notice(TCmdClass::File, 289, 0));
    EXPECT_EQ(std::vector<int>{13}, CProxyRootBench::Commands(bench.Sent()));
    bench.ForgetRequests();
    bench.Deliver(CProxyRootBench::Notice(TCmdClass::File, 6, 0));
    EXPECT_TRUE(bench.Sent().empty());
    EXPECT_EQ(std::vector<int>{6}, recorder.Take()) << "the engine's end is relayed";
    EXPECT_EQ(1u, browser->GetCountFile()) << "the entry stays until the next count";
    recorder.UnobserveAll();
}

TEST_F(PrxFile, SizesNamesAndTheDigestOfAnEntryWithoutDate)
{
    Count(1);
    CPrxFile* file = browser->GetFile(0);
    struct SRow
    {
        uint32_t size;
        const char* text;
    };
    // Sizes below 1024 print as bytes, then as whole kB rounded down, 1048575 / 1024 = 1023, and
    // from 1048576 as whole MB, 4294967295 giving 4095.
    const SRow rows[] = {{0, "0"},
                         {1, "1"},
                         {1023, "1023"},
                         {1024, "1kB"},
                         {1048575, "1023kB"},
                         {1048576, "1MB"},
                         {4294967295u, "4095MB"}};
    for (const SRow& row : rows)
    {
        Answer(0, 186, CValue(row.size));
        EXPECT_EQ(row.text, file->GetSizeText()) << row.size;
    }
    Answer(0, 186, CValue(0u));
    // A path ending in a slash has an empty last part, and its name becomes ".".
    Answer(0, 13, CValue("/x/y/"));
    EXPECT_EQ(".", file->GetName());
    // No date was answered, so the entry holds kNoDate.
    EXPECT_EQ(CPrxFile::kNoDate, file->GetDate());
    CDigestBuilder digest;
    digest.AddString("/x/y/");
    // The digest adds path, then date text, which is 2007-01-01 without a date, then size and the
    // two flags, each zero here.
    digest.AddString("2007-01-01");
    digest.AddString("0");
    digest.AddString("0");
    digest.AddString("0");
    EXPECT_EQ(digest.GetDigest(), file->GetDigest());
    // A date that is no calendar date is kept as none.
    Answer(0, 184, CValue(CDate(2026, 13, 40)));
    EXPECT_EQ(CPrxFile::kNoDate, file->GetDate());
}
