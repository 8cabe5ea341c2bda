/*
 * Tests CVersion, a three-part version read from text and compared part by part, and CVersionFile.
 * CVersionFile keeps version.txt in a folder and reports it outdated when the stored version is
 * older than the current one or can't be read.
 */
#include "util/Version.h"

#include "support/TempFolder.h"
#include "util/VersionFile.h"

#include <gtest/gtest.h>

namespace
{
CVersion Parsed(const char* text)
{
    CVersion version(9, 9, 9);
    version.Parse(text);
    return version;
}
} // namespace

TEST(Version, ParseTable)
{
    struct Case
    {
        const char* text;
        const char* result;
    };
    // Parse resets all three parts and reads up to three dot-separated numbers, skipping spaces
    // before a number. Unreadable parts become 0, and a fourth part or a trailing newline is
    // ignored.
    const Case cases[] = {
        {"1.3.96", "1.3.96"}, {"1.3", "1.3.0"}, {"7", "7.0.0"},         {"1.2.3.4", "1.2.3"},
        {"1.x.5", "1.0.5"},   {"", "0.0.0"},    {"1.3.96\n", "1.3.96"}, {" 2. 4.6", "2.4.6"},
        {"abc", "0.0.0"},     {"..7", "0.0.7"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.result, Parsed(c.text).GetText()) << c.text;
    }
}

TEST(Version, Comparisons)
{
    EXPECT_TRUE(CVersion(1, 3, 96) > CVersion(1, 3, 95));
    EXPECT_TRUE(CVersion(1, 4, 0) > CVersion(1, 3, 96));
    EXPECT_TRUE(CVersion(2, 0, 0) > CVersion(1, 99, 99));
    EXPECT_FALSE(CVersion(1, 3, 96) > CVersion(1, 3, 96));
    EXPECT_TRUE(CVersion(1, 3, 96) <= CVersion(1, 3, 96));
    EXPECT_TRUE(CVersion(1, 3, 96) >= CVersion(1, 3, 96));
    EXPECT_FALSE(CVersion(1, 3, 95) >= CVersion(1, 3, 96));
    EXPECT_TRUE(CVersion(1, 3, 95) <= CVersion(1, 3, 96));
    // Parts are unsigned, so a major part of 4000000000 still compares as the larger.
    EXPECT_TRUE(CVersion(4000000000u, 0, 0) > CVersion(1, 0, 0));
    EXPECT_TRUE(CVersion(1, 2, 3) == Parsed("1.2.3"));
    EXPECT_TRUE(CVersion(1, 2, 3) != CVersion(1, 2, 4));
}

TEST(VersionFile, OutdatedTable)
{
    struct Case
    {
        const char* content;
        bool outdated;
    };
    // A newer stored version is not outdated, and unreadable content counts as outdated.
    const Case cases[] = {
        {"1.3.96", false}, {"1.3.95", true}, {"1.4.0", false}, {"1.3.96\n", false}, {"garbage", true},
    };
    for (const Case& c : cases)
    {
        CTempFolder folder;
        folder.Write("version.txt", c.content);
        CVersionFile file(folder.Path(), CVersion(1, 3, 96));
        EXPECT_EQ(c.outdated, file.IsOutdated()) << c.content;
    }
}

TEST(VersionFile, MissingFileIsOutdatedAndWriteCurrentFixesIt)
{
    CTempFolder folder;
    CVersionFile file(folder.Path(), CVersion(1, 3, 96));
    EXPECT_EQ(folder.Path() / "version.txt", file.GetPath());
    EXPECT_FALSE(file.Read());
    EXPECT_TRUE(file.IsOutdated());
    EXPECT_TRUE(file.WriteCurrent());
    EXPECT_EQ("1.3.96", folder.Read("version.txt"));
    EXPECT_FALSE(file.IsOutdated());
    EXPECT_EQ(CVersion(1, 3, 96), file.GetStoredVersion());
}

TEST(VersionFile, UnwritableFolderReportsFailure)
{
    CTempFolder folder;
    // Writing into a folder that doesn't exist returns false and leaves the file reported as
    // outdated.
    CVersionFile file(folder.Path() / "missing", CVersion(1, 0, 0));
    EXPECT_FALSE(file.WriteCurrent());
    EXPECT_TRUE(file.IsOutdated());
}
