/*
 * Exercises ListDirectory and the case-insensitive path comparisons against a temporary folder of
 * mixed files and two subfolders. ListDirectory appends matches to the caller's vector and returns
 * the vector's new size. It matches the pattern's extension without regard to case. With
 * files-only off, it also adds subfolders whatever the pattern, but leaves out the dot-named one.
 */
#include "util/Paths.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace
{
// Reduces paths to their file names in a set, so the checks ignore the order in which the
// directory yields entries.
std::set<std::string> Names(const std::vector<boost::filesystem::path>& paths)
{
    std::set<std::string> names;
    for (const auto& path : paths)
    {
        names.insert(path.filename().string());
    }
    return names;
}

void Fill(const CTempFolder& folder)
{
    folder.Write("a.XML", "");
    folder.Write("b.xml", "");
    folder.Write("c.txt", "");
    folder.Write("noext", "");
    folder.Write(".xml", "");
    boost::filesystem::create_directory(folder.Path() / "x");
    boost::filesystem::create_directory(folder.Path() / ".svn");
}
} // namespace

TEST(Paths, ListDirectoryByPattern)
{
    CTempFolder folder;
    Fill(folder);
    std::vector<boost::filesystem::path> files;
    EXPECT_EQ(2u, ListDirectory(folder.Path(), "*.xml", files, true));
    EXPECT_EQ((std::set<std::string>{"a.XML", "b.xml"}), Names(files));
    for (const auto& path : files)
    {
        EXPECT_EQ(folder.Path(), path.parent_path());
    }

    std::vector<boost::filesystem::path> withFolders;
    ListDirectory(folder.Path(), "*.xml", withFolders, false);
    EXPECT_EQ((std::set<std::string>{"a.XML", "b.xml", "x"}), Names(withFolders));

    std::vector<boost::filesystem::path> all;
    ListDirectory(folder.Path(), "*.*", all, true);
    // "*.*" takes every file, including one with no dot and one named ".xml", which "*.xml" did
    // not take; folders stay out because files-only is on.
    EXPECT_EQ((std::set<std::string>{"a.XML", "b.xml", "c.txt", "noext", ".xml"}), Names(all));
}

TEST(Paths, ListDirectoryAppendsAndCountsEarlierEntries)
{
    CTempFolder folder;
    Fill(folder);
    std::vector<boost::filesystem::path> output = {"earlier"};
    // The count of 2 is the earlier entry plus c.txt, not the number of matches alone.
    EXPECT_EQ(2u, ListDirectory(folder.Path(), "*.txt", output, true));
    EXPECT_EQ("earlier", output[0].string());
}

TEST(Paths, ListDirectoryOfMissingOrFileAddsNothing)
{
    CTempFolder folder;
    const auto file = folder.Write("plain.txt", "");
    std::vector<boost::filesystem::path> output;
    bool failed = false;
    // A missing folder and a plain file both add nothing and leave failed false.
    EXPECT_EQ(0u, ListDirectory(folder.Path() / "missing", "*.*", output, false, &failed));
    EXPECT_EQ(0u, ListDirectory(file, "*.*", output, false, &failed));
    EXPECT_FALSE(failed);
}

TEST(Paths, ListDirectoryNameWithoutDotIsItsOwnExtension)
{
    CTempFolder folder;
    folder.Write("xml", "");
    std::vector<boost::filesystem::path> output;
    EXPECT_EQ(1u, ListDirectory(folder.Path(), "*.xml", output, true));
}

TEST(Paths, ComparePathsNoCase)
{
    // ComparePathsNoCase is a strict less-than that ignores case. Names that differ only in case
    // are unordered both ways, and a prefix sorts first, so "A.png" precedes "a2.png".
    EXPECT_TRUE(ComparePathsNoCase("abc", "ABD"));
    EXPECT_FALSE(ComparePathsNoCase("ABD", "abc"));
    EXPECT_TRUE(ComparePathsNoCase("ab", "ABC"));
    EXPECT_FALSE(ComparePathsNoCase("Gobo", "gobo"));
    EXPECT_FALSE(ComparePathsNoCase("gobo", "Gobo"));
    std::vector<boost::filesystem::path> list = {"b.png", "A.png", "c.png", "a2.png"};
    std::sort(list.begin(), list.end(), ComparePathsNoCase);
    EXPECT_EQ("A.png", list[0].string());
    EXPECT_EQ("a2.png", list[1].string());
}

TEST(Paths, CompareNoCaseTable)
{
    struct Case
    {
        const char* a;
        const char* b;
        int result;
    };
    const Case cases[] = {
        {"Beam", "BEAM", 0}, {"Beam", "Beams", -1}, {"Beams", "Beam", 1}, {"b", "A", 1},
        {"", "", 0},         {"", "a", -1},         {"a", "", 1},         {"abc", "ABD", -1},
    };
    for (const Case& c : cases)
    {
        // CompareNoCase gives -1, 0 or 1 as a three-way comparison; "b" against "A" gives 1
        // because case is ignored.
        EXPECT_EQ(c.result, CompareNoCase(c.a, c.b)) << c.a << " vs " << c.b;
    }
}
