/*
 * Checks the two-way mapping between sync categories and actions and their text. Numbers map to
 * names, and any number outside the known set gives "Unknown". Names parse back to enum values
 * ignoring case, but only when the whole text matches exactly.
 */
#include "engine/library/SyncVocabulary.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

TEST(SyncVocabulary, CategoryNamesAreTheLibraryFoldersAndParseIgnoringCase)
{
    // Values 4, 7 and 0xFFFFFFFF all lie past the last category, so each must be named "Unknown".
    const std::vector<std::pair<uint32_t, std::string>> names = {
        {0, "Midimaps"}, {1, "Languages"}, {2, "Personalities"},    {3, "Colours"},
        {4, "Unknown"},  {7, "Unknown"},   {0xFFFFFFFFu, "Unknown"}};
    for (const auto& name : names)
    {
        EXPECT_EQ(name.second, GetSyncCategoryName(name.first)) << name.first;
    }
    // A trailing space, a shortened name or an empty string must not match, and the text "Unknown"
    // parses to catUnknown like any other unmatched text.
    const std::vector<std::pair<std::string, SyncCategory>> texts = {
        {"colours", catColours},   {"LANGUAGES", catLanguages},
        {"MidiMaps", catMidimaps}, {"personalities", catPersonalities},
        {"Gobos", catUnknown},     {"Unknown", catUnknown},
        {"", catUnknown},          {"Colours ", catUnknown},
        {"Colour", catUnknown}};
    for (const auto& text : texts)
    {
        EXPECT_EQ(text.second, ParseSyncCategory(text.first)) << text.first;
    }
}

TEST(SyncVocabulary, ActionNamesParseIgnoringCase)
{
    const std::vector<std::pair<uint32_t, std::string>> names = {
        {0, "Nothing"}, {1, "Add"}, {2, "Remove"}, {3, "Update"}, {4, "Unknown"}, {9, "Unknown"}};
    for (const auto& name : names)
    {
        EXPECT_EQ(name.second, GetSyncActionName(name.first)) << name.first;
    }
    // "Delete" is not an action name, so it falls through to saUnknown like the empty string does.
    const std::vector<std::pair<std::string, SyncAction>> texts = {
        {"UPDATE", saUpdate},   {"add", saAdd},        {"Remove", saRemove}, {"nothing", saNothing},
        {"Unknown", saUnknown}, {"Delete", saUnknown}, {"", saUnknown}};
    for (const auto& text : texts)
    {
        EXPECT_EQ(text.second, ParseSyncAction(text.first)) << text.first;
    }
}
