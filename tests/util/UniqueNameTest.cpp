/*
 * Checks MakeUniqueName, which turns a wanted name into one the collection doesn't hold yet by
 * appending " - Copy" and then " - Copy (n)". Given an empty wanted name, it numbers the prefix
 * with at least two digits from 01. The collection is passed as a pointer and searched either by a
 * caller-supplied lookup or, for a vector of strings, by exact comparison. A null pointer yields
 * an empty name.
 */
#include "util/UniqueName.h"

#include "util/Paths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Stands in for a manager whose label lookup ignores letter case.
struct SFakeManager
{
    std::vector<std::string> labels;
    // Reports a label as present when any stored label equals it ignoring case.
    bool FindByLabel(const std::string& label) const
    {
        for (const std::string& existing : labels)
        {
            if (CompareNoCase(existing, label) == 0)
            {
                return true;
            }
        }
        return false;
    }
};

std::string Unique(const SFakeManager* manager, const std::string& wanted, const std::string& prefix)
{
    return MakeUniqueName(manager, wanted, prefix,
                          [](const SFakeManager& m, const std::string& label)
                          { return m.FindByLabel(label); });
}
} // namespace

TEST(UniqueName, CopiesTable)
{
    struct Case
    {
        std::vector<std::string> existing;
        const char* wanted;
        const char* result;
    };
    // Copy numbers start at 2 and skip the ones taken. A wanted name that already ends in " -
    // Copy" gets a further " - Copy" rather than a number.
    const Case cases[] = {
        {{}, "Front", "Front"},
        {{"Front"}, "Front", "Front - Copy"},
        {{"Front", "Front - Copy"}, "Front", "Front - Copy (2)"},
        {{"Front", "Front - Copy", "Front - Copy (2)"}, "Front", "Front - Copy (3)"},
        {{"front"}, "Front", "Front - Copy"},
        {{"A", "A - Copy", "A - Copy (2)"}, "A - Copy", "A - Copy - Copy"},
    };
    for (const Case& c : cases)
    {
        SFakeManager manager{c.existing};
        EXPECT_EQ(c.result, Unique(&manager, c.wanted, "Group")) << c.wanted;
    }
}

TEST(UniqueName, NewNamesTable)
{
    struct Case
    {
        std::vector<std::string> existing;
        const char* result;
    };
    const Case cases[] = {
        {{}, "Group01"},
        {{"Group01", "Group03"}, "Group02"},
        {{"group01"}, "Group02"},
    };
    for (const Case& c : cases)
    {
        SFakeManager manager{c.existing};
        EXPECT_EQ(c.result, Unique(&manager, "", "Group"));
    }
    SFakeManager full;
    // With 01 to 99 all taken, the count runs on to three digits.
    for (int n = 1; n <= 99; ++n)
    {
        full.labels.push_back((n < 10 ? "Group0" : "Group") + std::to_string(n));
    }
    EXPECT_EQ("Group100", Unique(&full, "", "Group"));
}

TEST(UniqueName, NullCollectionGivesEmpty)
{
    EXPECT_EQ("", Unique(nullptr, "Front", "Group"));
    EXPECT_EQ("",
              MakeUniqueName(static_cast<const std::vector<std::string>*>(nullptr), "Front", "Manufacturer"));
}

TEST(UniqueName, PlainListComparesExactly)
{
    const std::vector<std::string> names = {"front", "Manufacturer01"};
    EXPECT_EQ("Front", MakeUniqueName(&names, "Front", "Manufacturer"));
    EXPECT_EQ("front - Copy", MakeUniqueName(&names, "front", "Manufacturer"));
    EXPECT_EQ("Manufacturer02", MakeUniqueName(&names, "", "Manufacturer"));
}

TEST(UniqueName, LongNamesAreNotCutShort)
{
    const std::string wanted(400, 'x');
    const std::vector<std::string> names = {wanted};
    // Neither the copy suffix nor the number is cut short to fit a length, even past a few hundred
    // characters.
    EXPECT_EQ(wanted + " - Copy", MakeUniqueName(&names, wanted, ""));
    const std::string prefix(300, 'p');
    EXPECT_EQ(prefix + "01", MakeUniqueName(&names, "", prefix));
}
