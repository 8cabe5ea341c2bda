/*
 * Feeds language answers into a CPrxOptions as if they came from the engine, and records which
 * languages the follower selects.
 */
#include "app/LanguageFollower.h"

#include "proxy/core/PrxOptions.h"

#include <gtest/gtest.h>

namespace
{
void AnswerLanguage(CPrxOptions& options, const std::string& language)
{
    CMacro answer(TCmdClass::Options, TCmdCommand::ccGetLanguage);
    answer.SetValue(CValue(language));
    options.HandleMacro(answer);
}
} // namespace

TEST(LanguageFollower, SelectsEveryLanguageAfterTheFirstOnTheInterfaceSide)
{
    std::vector<std::string> selected;
    auto* options = new CPrxOptions(nullptr);
    CLanguageFollower follower(options, [&](const std::string& language) { selected.push_back(language); });
    // The engine selects the stored language itself while it boots.
    AnswerLanguage(*options, "English");
    EXPECT_TRUE(selected.empty());
    AnswerLanguage(*options, "Deutsch");
    AnswerLanguage(*options, "Deutsch");
    AnswerLanguage(*options, "English");
    // English is the first answer and is skipped, the first Deutsch is selected, the repeated
    // Deutsch is unchanged and skipped, and English is selected again.
    EXPECT_EQ(std::vector<std::string>({"Deutsch", "English"}), selected);
    // The follower outlives the copy without harm.
    delete options;
    // After the options are deleted, an Update with a null subject must not reach them.
    follower.Update(nullptr, 120);
}
