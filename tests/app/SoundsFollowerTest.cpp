/*
 * Feeds sound and language answers into a CPrxOptions and checks what the follower switches, both
 * through an injected callback and through its default action on g_audioManager.
 */
#include "app/SoundsFollower.h"

#include "proxy/core/PrxOptions.h"
#include "ui/graphics/AudioManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
void AnswerSounds(CPrxOptions& options, bool enabled)
{
    CMacro answer(TCmdClass::Options, TCmdCommand::ccGetEnableSounds);
    answer.SetValue(CValue(enabled));
    options.HandleMacro(answer);
}

void AnswerLanguage(CPrxOptions& options, const std::string& language)
{
    CMacro answer(TCmdClass::Options, TCmdCommand::ccGetLanguage);
    answer.SetValue(CValue(language));
    options.HandleMacro(answer);
}
} // namespace

TEST(SoundsFollower, SwitchesTheSoundsWheneverTheSettingChanges)
{
    std::vector<bool> switched;
    auto* options = new CPrxOptions(nullptr);
    CSoundsFollower follower(options, [&](bool enabled) { switched.push_back(enabled); });
    AnswerSounds(*options, true);
    // Other settings changing leave the sounds alone.
    AnswerLanguage(*options, "Deutsch");
    AnswerSounds(*options, true);
    AnswerSounds(*options, false);
    AnswerLanguage(*options, "English");
    AnswerSounds(*options, true);
    // Unlike the language follower, the first answer counts: true is switched, the repeated true
    // is skipped, and the language changes are ignored.
    EXPECT_EQ(std::vector<bool>({true, false, true}), switched);
    delete options;
    follower.Update(nullptr, 6);
}

TEST(SoundsFollower, SwitchesTheGlobalSoundEffectsByDefault)
{
    CPrxOptions options(nullptr);
    // Without a callback the follower acts on g_audioManager, and while that is null an answer
    // changes nothing.
    CSoundsFollower follower(&options);
    // Without sound effects nothing happens.
    AnswerSounds(options, true);
    CAudioManager manager(true);
    g_audioManager = &manager;
    AnswerSounds(options, false);
    EXPECT_FALSE(manager.IsEnabled());
    AnswerSounds(options, true);
    EXPECT_TRUE(manager.IsEnabled());
    // The manager is a local, so the global is cleared before the test returns.
    g_audioManager = nullptr;
}
