/*
 * Checks that while a CAlsaMessages object lives, ALSA's error lines are collected by it rather
 * than written to standard error, and that the collected lines are capped at kMaxLines plus one
 * summary line counting the rest. Each OpenUnknownPcm call provokes exactly one complaint. Take
 * hands back the gathered lines and clears both them and the dropped count.
 */
#include "platform/AlsaMessages.h"

#include "support/AlsaTestSupport.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

using namespace alsatest;

// ALSA's own error handler writes to standard error: the hook takes its
// lines instead while it lives, and after it writes them as ALSA would.
TEST(AlsaMessages, AlsasComplaintsComeToTheHookInsteadOfTheTerminal)
{
    if (!AlsaIsLoaded())
    {
        GTEST_SKIP() << kWithoutAlsa;
    }
    // Capture starts before the hook exists, so anything leaking while hooked would also land in
    // err.
    testing::internal::CaptureStderr();
    bool hooked = false;
    std::vector<std::string> lines;
    {
        // The inner scope ends the hook before the second OpenUnknownPcm, so that complaint must
        // go to the terminal.
        CAlsaMessages alsa;
        hooked = alsa.IsHooked();
        OpenUnknownPcm();
        lines = alsa.Take();
    }
    OpenUnknownPcm();
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(hooked);
    ASSERT_EQ(1u, lines.size());
    EXPECT_TRUE(std::regex_match(
        lines[0],
        std::regex(R"(ALSA lib pcm\.c:[0-9]+:\(snd_pcm_open_noupdate\) Unknown PCM tavrik_no_such_pcm)")))
        << lines[0];
    EXPECT_EQ(lines[0] + "\n", err) << "only the complaint made after the hook went reaches the terminal";
}

TEST(AlsaMessages, AChattyDriverIsKeptToSoManyLines)
{
    if (!AlsaIsLoaded())
    {
        GTEST_SKIP() << kWithoutAlsa;
    }
    const size_t most = CAlsaMessages::kMaxLines;
    struct SCase
    {
        size_t complaints;
        size_t lines;
        std::string last;
    };
    // With most + 8 complaints, most lines are kept and one summary line is added, so the 8
    // dropped complaints show up as "8 more lines not kept".
    const std::vector<SCase> cases = {
        {1, 1, "Unknown PCM tavrik_no_such_pcm"},
        {most, most, "Unknown PCM tavrik_no_such_pcm"},
        {most + 8, most + 1, "ALSA lib: 8 more lines not kept"},
    };
    for (const SCase& test : cases)
    {
        // A fresh hook per case, so each count starts at zero.
        CAlsaMessages alsa;
        ASSERT_TRUE(alsa.IsHooked());
        for (size_t i = 0; i < test.complaints; ++i)
        {
            OpenUnknownPcm();
        }
        const std::vector<std::string> lines = alsa.Take();
        ASSERT_EQ(test.lines, lines.size()) << test.complaints << " complaints";
        EXPECT_NE(std::string::npos, lines.back().find(test.last)) << lines.back();
        EXPECT_TRUE(alsa.Take().empty()) << "taken lines are gone, and so is their count";
    }
}
