#include "engine/core/CmdVocabulary.h"

#include <gtest/gtest.h>

TEST(CmdVocabulary, ClassNames)
{
    struct Case
    {
        int id;
        const char* name;
    } cases[] = {{0, "ColourManager"}, {34, "BootManager"}, {46, "CueList"}, {69, "Engine"},
                 {78, "ClientManager"}, {94, "Person"},     {105, "Unknown"}, {95, ""},
                 {104, ""},             {106, ""},          {-1, ""}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.name, GetCmdClassName(c.id)) << c.id;
    }
    // This ties the enum to the table, so id 69 and TCmdClass::Engine cannot drift apart.
    EXPECT_EQ(69, static_cast<int>(TCmdClass::Engine));
}

TEST(CmdVocabulary, CommandNames)
{
    struct Case
    {
        int code;
        const char* name;
    } cases[] = {{0, "Notify"},   {1, "GetCount"},     {13, "GetLabel"}, {14, "SetLabel"}, {16, "Add"},
                 {20, "Remove"},  {315, "ccDigest"},   {374, "Unknown"}, {50, "todo"},     {375, "todo"},
                 {365, "ccGetPage"}, {233, "todo"},    {-5, "todo"}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.name, GetCmdCommandName(c.code)) << c.code;
    }
    EXPECT_EQ(315, static_cast<int>(TCmdCommand::ccDigest));
    EXPECT_EQ(134, static_cast<int>(TCmdCommand::Store));
}
