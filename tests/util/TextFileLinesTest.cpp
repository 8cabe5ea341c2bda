/*
 * Checks reading and writing text files as lists of lines, and ExtractQuoted. ReadTextLines
 * replaces the list's contents, drops empty lines and carriage returns, and keeps a final line
 * that has no newline. WriteTextLines ends every line with a newline.
 */
#include "util/TextFileLines.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(TextFileLines, ReadSkipsEmptyLinesAndKeepsLastLine)
{
    CTempFolder folder;
    const auto file = folder.Write("lines.txt", "a\n\nb\nc");
    std::vector<std::string> lines = {"old"};
    EXPECT_TRUE(ReadTextLines(file, lines));
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), lines);
}

TEST(TextFileLines, ReadTakesByte255AsOrdinaryCharacter)
{
    CTempFolder folder;
    // Where char is signed, 0xFF becomes a negative char; the reader must keep it as an ordinary
    // byte and not stop on it.
    const std::string withHighByte = std::string("x") + static_cast<char>(0xFF) + "y";
    const auto file = folder.Write("bytes.txt", withHighByte + "\nz\n");
    std::vector<std::string> lines;
    ReadTextLines(file, lines);
    EXPECT_EQ((std::vector<std::string>{withHighByte, "z"}), lines);
}

TEST(TextFileLines, ReadDropsCarriageReturnOfWindowsLineEnds)
{
    CTempFolder folder;
    const auto file = folder.Write("crlf.txt", "one\r\n\r\ntwo\r\n");
    std::vector<std::string> lines;
    ReadTextLines(file, lines);
    EXPECT_EQ((std::vector<std::string>{"one", "two"}), lines);
}

TEST(TextFileLines, ReadMissingFileEmptiesList)
{
    CTempFolder folder;
    std::vector<std::string> lines = {"kept?"};
    EXPECT_FALSE(ReadTextLines(folder.Path() / "missing.txt", lines));
    // A failed read still clears the list rather than keeping what was there.
    EXPECT_TRUE(lines.empty());
}

TEST(TextFileLines, WriteRoundTripAndEmptyList)
{
    CTempFolder folder;
    const auto file = folder.Path() / "out.txt";
    const std::vector<std::string> lines = {"first", "second line", "3"};
    EXPECT_TRUE(WriteTextLines(file, lines));
    EXPECT_EQ("first\nsecond line\n3\n", folder.Read("out.txt"));
    std::vector<std::string> read;
    ReadTextLines(file, read);
    EXPECT_EQ(lines, read);

    EXPECT_TRUE(WriteTextLines(file, {}));
    EXPECT_EQ("", folder.Read("out.txt"));
    // Writing into a folder that does not exist makes the write fail.
    EXPECT_FALSE(WriteTextLines(folder.Path() / "no-such-folder" / "x.txt", lines));
}

TEST(TextFileLines, ExtractQuotedTable)
{
    struct Case
    {
        const char* text;
        const char* result;
    };
    const Case cases[] = {
        {"12 \"gobo 1.gif\"", "gobo 1.gif"},
        {"no quotes", ""},
        {"abc\"def", "abc"},
        {"\"a\" \"b\"", "b"},
        {"\"\"", ""},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        std::string text = c.text;
        // As the table shows, text with quote pairs becomes what lies in the last pair, text
        // before a lone quote is kept, and text with no quote becomes empty.
        ExtractQuoted(text);
        EXPECT_EQ(c.result, text) << c.text;
    }
}
