/*
 * Checks how the engine turns programmer, selection, group, beat and playback notifications into
 * System triggers for action lists. The CFakedEngine member supplies fake managers whose fields a
 * test sets to the state to report. It records each fired trigger with its feature, value, source,
 * type and specifier. Fire clears that record, sends one notification and returns the features in
 * firing order. Later tests cover banked playback features, the shutdown trigger, and triggers
 * deferred to the next tick when one re-fires itself.
 */
#include "engine/Engine.h"

#include "engine/core/BeatSynthesiser.h"
#include "support/EngineFakes.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
class EngineTrigger : public ::testing::Test
{
protected:
    // Fires and returns the features in order.
    std::vector<uint32_t> Fire(const CMacro& macro)
    {
        f.actions.fired.clear();
        f.Notify(macro);
        return f.actions.Features();
    }
    // Every fired trigger is a System trigger of the Unsigned kind reacting to a change.
    void ExpectSystemChange()
    {
        for (const Fired& entry : f.actions.fired)
        {
            EXPECT_EQ(7, entry.source);
            EXPECT_EQ(0u, entry.type);
            EXPECT_EQ(0u, entry.specifier) << entry.feature;
        }
    }
    // Kind 0 makes a fader and any other kind a button. The playback map keeps only a raw pointer
    // keyed by kind and index, so the returned owner must stay alive while registered.
    std::unique_ptr<CTestPlayback> AddPlayback(int32_t kind, int32_t index)
    {
        const TCmdClass classId = kind == 0 ? TCmdClass::PlaybackFader : TCmdClass::PlaybackButton;
        std::unique_ptr<CTestPlayback> playback(new CTestPlayback(&f.playbacks, kind, classId, index));
        f.playbacks.playbacks[std::make_pair(kind, index)] = playback.get();
        return playback;
    }

    CFakedEngine f;
};
} // namespace

TEST_F(EngineTrigger, ProgrammerModes)
{
    struct Case
    {
        uint32_t code;
        uint32_t feature;
        bool CFakeProgrammer::*mode;
    };
    // Each notification code fires one feature whose value follows the mode flag. Both true and
    // false are tried, so a fixed value would fail.
    const Case cases[] = {
        {311, 1024, &CFakeProgrammer::record}, {313, 1025, &CFakeProgrammer::load},
        {315, 1026, &CFakeProgrammer::remove}, {312, 1027, &CFakeProgrammer::release},
        {310, 1028, &CFakeProgrammer::stack},
    };
    for (const Case& c : cases)
    {
        for (bool on : {true, false})
        {
            // The pointer to member lets one loop set whichever programmer flag the case names.
            f.programmer.*c.mode = on;
            ASSERT_EQ(std::vector<uint32_t>{c.feature}, Fire(Notification(TCmdClass::Programmer, c.code)));
            EXPECT_EQ(CValue(on), f.actions.fired[0].value) << c.code;
            ExpectSystemChange();
        }
    }
    // Code 4 is none of the mode codes and fires nothing.
    EXPECT_TRUE(Fire(Notification(TCmdClass::Programmer, 4)).empty());
}

TEST_F(EngineTrigger, ProgrammerActiveFollowsTheStreamCount)
{
    // Feature 1023 fires true for 2 streams and false for 0.
    f.programmer.streams = 2;
    ASSERT_EQ(std::vector<uint32_t>{1023}, Fire(Notification(TCmdClass::Programmer, 3)));
    EXPECT_EQ(CValue(true), f.actions.fired[0].value);
    f.programmer.streams = 0;
    ASSERT_EQ(std::vector<uint32_t>{1023}, Fire(Notification(TCmdClass::Programmer, 3)));
    EXPECT_EQ(CValue(false), f.actions.fired[0].value);
}

TEST_F(EngineTrigger, SelectionActive)
{
    // Codes 3 and 103 both fire 1022, whose value is true for a count of 1 and false for 0.
    for (uint32_t code : {3u, 103u})
    {
        f.selection.count = code == 3 ? 1 : 0;
        ASSERT_EQ(std::vector<uint32_t>{1022}, Fire(Notification(TCmdClass::SelectionFixture, code)));
        EXPECT_EQ(CValue(code == 3), f.actions.fired[0].value);
        ExpectSystemChange();
    }
    EXPECT_TRUE(Fire(Notification(TCmdClass::SelectionFixture, 4)).empty());
}

TEST_F(EngineTrigger, GrandMasterAndBlackout)
{
    f.groups.masterLevel = 0.25f;
    // 503 fires 1051 carrying the master level as a float, and 505 fires 1052 carrying the
    // blackout flag.
    ASSERT_EQ(std::vector<uint32_t>{1051}, Fire(Notification(TCmdClass::GroupManager, 503)));
    EXPECT_EQ(CValue(0.25f), f.actions.fired[0].value);
    f.groups.blackout = true;
    ASSERT_EQ(std::vector<uint32_t>{1052}, Fire(Notification(TCmdClass::GroupManager, 505)));
    EXPECT_EQ(CValue(true), f.actions.fired[0].value);
    ExpectSystemChange();
}

TEST_F(EngineTrigger, TempoBreak)
{
    // Setting the break on the beat synthesiser fires 1029 with no Notify from the test. Fire is
    // not used, so the record holds only what SetBreak fired.
    f.engine.GetBeatSynthesiser()->SetBreak(true);
    ASSERT_EQ(std::vector<uint32_t>{1029}, f.actions.Features());
    EXPECT_EQ(CValue(true), f.actions.fired[0].value);
    ExpectSystemChange();
}

TEST_F(EngineTrigger, BankChangesFireTheBankNumberThenEachBankFlag)
{
    // Faders are on bank 1 and buttons on bank 3. Code 298 fires the fader bank number first, then
    // eight flags of which only the current bank's is true; 299 does the same for buttons.
    f.playbacks.SetBanks(1, 3);
    const std::vector<uint32_t> faders = Fire(Notification(TCmdClass::PlaybackManager, 298));
    EXPECT_EQ((std::vector<uint32_t>{1046, 1030, 1031, 1032, 1033, 1034, 1035, 1036, 1037}), faders);
    EXPECT_EQ(CValue(uint32_t(1)), f.actions.fired[0].value);
    for (uint32_t k = 0; k < 8; ++k)
    {
        EXPECT_EQ(CValue(k == 1), f.actions.fired[1 + k].value) << k;
    }
    const std::vector<uint32_t> buttons = Fire(Notification(TCmdClass::PlaybackManager, 299));
    EXPECT_EQ((std::vector<uint32_t>{1047, 1038, 1039, 1040, 1041, 1042, 1043, 1044, 1045}), buttons);
    EXPECT_EQ(CValue(uint32_t(3)), f.actions.fired[0].value);
    for (uint32_t k = 0; k < 8; ++k)
    {
        EXPECT_EQ(CValue(k == 3), f.actions.fired[1 + k].value) << k;
    }
    ExpectSystemChange();
}

TEST_F(EngineTrigger, FaderLevelFiresBankedOnlyWithinTheBank)
{
    struct Case
    {
        int32_t bank;
        int32_t index;
        std::vector<uint32_t> expected;
    };
    // The banked feature is 878 plus rel, where rel is the index minus eight times the bank, and
    // it fires only while rel is 0 to 23. 526 plus the index always fires. For bank 7, index 63:
    // rel is 63 - 56 = 7, giving 885 and 589.
    const Case cases[] = {
        {1, 9, {878 + 1, 526 + 9}},    // second of the bank shown
        {1, 3, {526 + 3}},             // before the bank: rel -5
        {0, 30, {526 + 30}},           // rel 30, beyond the 24 banked features
        {0, 23, {878 + 23, 526 + 23}}, // the last banked feature
        {7, 63, {878 + 7, 526 + 63}},
    };
    for (const Case& c : cases)
    {
        f.playbacks.SetBanks(c.bank, 0);
        std::unique_ptr<CTestPlayback> fader = AddPlayback(0, c.index);
        fader->level = 0.5f;
        EXPECT_EQ(c.expected, Fire(Notification(TCmdClass::PlaybackFader, 301, c.index)))
            << "bank " << c.bank << " index " << c.index;
        for (const Fired& entry : f.actions.fired)
        {
            EXPECT_EQ(CValue(0.5f), entry.value);
        }
        // The map holds raw pointers, so it is cleared before the fader is destroyed at the end of
        // the iteration.
        f.playbacks.playbacks.clear();
    }
}

TEST_F(EngineTrigger, FaderRowsAndEverythingInOrder)
{
    f.playbacks.SetBanks(1, 0);
    std::unique_ptr<CTestPlayback> fader = AddPlayback(0, 10);
    fader->flash = true;
    fader->level = 0.1f;
    fader->speed = 0.2f;
    fader->attack = 0.3f;
    fader->active = true;
    fader->idle = false;
    fader->colour = CRgba(1, 2, 3, 255);
    // Code 0 fires every row. With bank 1 and index 10, rel is 2, so each row pairs a banked
    // feature (base + 2) with a fixed one (base + 10). The order is flash, level, speed, attack,
    // then active and idle banked, active and idle fixed, and the colour last.
    const std::vector<uint32_t> all = Fire(Notification(TCmdClass::PlaybackFader, 0, 10));
    const std::vector<uint32_t> expected = {950 + 2,  718 + 10, 878 + 2,  526 + 10, 902 + 2,
                                            590 + 10, 926 + 2,  654 + 10, 974 + 2,  998 + 2,
                                            398 + 10, 462 + 10, 334 + 10};
    EXPECT_EQ(expected, all);
    // The flash flag fires as 1.0, and the active and idle rows fire as booleans.
    const std::vector<CValue> values = {CValue(1.0f),
                                        CValue(1.0f),
                                        CValue(0.1f),
                                        CValue(0.1f),
                                        CValue(0.2f),
                                        CValue(0.2f),
                                        CValue(0.3f),
                                        CValue(0.3f),
                                        CValue(true),
                                        CValue(false),
                                        CValue(true),
                                        CValue(false),
                                        CValue(CRgba(1, 2, 3, 255))};
    ASSERT_EQ(values.size(), f.actions.fired.size());
    for (size_t i = 0; i < values.size(); ++i)
    {
        EXPECT_EQ(values[i], f.actions.fired[i].value) << i;
    }
    ExpectSystemChange();
    // Each row alone.
    EXPECT_EQ((std::vector<uint32_t>{952, 728}), Fire(Notification(TCmdClass::PlaybackFader, 316, 10)));
    EXPECT_EQ((std::vector<uint32_t>{904, 600}), Fire(Notification(TCmdClass::PlaybackFader, 302, 10)));
    EXPECT_EQ((std::vector<uint32_t>{928, 664}), Fire(Notification(TCmdClass::PlaybackFader, 303, 10)));
    EXPECT_EQ((std::vector<uint32_t>{976, 1000, 408, 472, 344}),
              Fire(Notification(TCmdClass::PlaybackFader, 7, 10)));
    // Code 4 fires nothing, and neither does index 11, which has no registered playback.
    EXPECT_TRUE(Fire(Notification(TCmdClass::PlaybackFader, 4, 10)).empty());
    EXPECT_TRUE(Fire(Notification(TCmdClass::PlaybackFader, 301, 11)).empty());
}

TEST_F(EngineTrigger, ButtonRowsAndEverythingInOrder)
{
    // Buttons are on bank 2, so index 17 is in the shown bank.
    f.playbacks.SetBanks(5, 2);
    std::unique_ptr<CTestPlayback> button = AddPlayback(1, 17);
    button->speed = 0.4f;
    button->attack = 0.6f;
    button->idle = true;
    // rel = 17 - 16 = 1.
    const std::vector<uint32_t> state = {783, 807, 78 + 17, 142 + 17, 14 + 17};
    // Code 0 fires speed and then attack, each banked then fixed, followed by the state row twice.
    std::vector<uint32_t> expected = {831, 206 + 17, 855, 270 + 17};
    expected.insert(expected.end(), state.begin(), state.end());
    expected.insert(expected.end(), state.begin(), state.end());
    EXPECT_EQ(expected, Fire(Notification(TCmdClass::PlaybackButton, 0, 17)));
    ExpectSystemChange();
    EXPECT_EQ(state, Fire(Notification(TCmdClass::PlaybackButton, 7, 17)));
    // Only idle was set, and the state row's first two values come out false then true.
    EXPECT_EQ(CValue(false), f.actions.fired[0].value);
    EXPECT_EQ(CValue(true), f.actions.fired[1].value);
    EXPECT_EQ(state, Fire(Notification(TCmdClass::PlaybackButton, 517, 17)));
    EXPECT_EQ((std::vector<uint32_t>{831, 223}), Fire(Notification(TCmdClass::PlaybackButton, 302, 17)));
    EXPECT_EQ(CValue(0.4f), f.actions.fired[0].value);
    // Codes 316 and 301 fire nothing for a button, though they fire the flash and level rows for a
    // fader.
    EXPECT_TRUE(Fire(Notification(TCmdClass::PlaybackButton, 316, 17)).empty());
    EXPECT_TRUE(Fire(Notification(TCmdClass::PlaybackButton, 301, 17)).empty());
}

TEST_F(EngineTrigger, GlobalPlaybacksFireNothing)
{
    // Kind 2 is registered directly as a PlaybackGlobal; neither of the codes that fire for faders
    // fires anything for it.
    std::unique_ptr<CTestPlayback> global(new CTestPlayback(&f.playbacks, 2, TCmdClass::PlaybackGlobal, 0));
    f.playbacks.playbacks[std::make_pair(2, 0)] = global.get();
    EXPECT_TRUE(Fire(Notification(TCmdClass::PlaybackGlobal, 301, 0)).empty());
    EXPECT_TRUE(Fire(Notification(TCmdClass::PlaybackGlobal, 0, 0)).empty());
}

TEST_F(EngineTrigger, WithoutActionListsNothingFires)
{
    // CSwap puts a null action list manager in place for this scope. With it gone, notifications
    // neither fire nor leave deferred triggers.
    CSwap<CActionListManager> none(CEngineTestAccess::ActionListManager(f.engine), nullptr);
    f.programmer.record = true;
    f.Notify(Notification(TCmdClass::Programmer, 311));
    f.Notify(Notification(TCmdClass::GroupManager, 503));
    EXPECT_TRUE(f.actions.fired.empty());
    EXPECT_EQ(0u, f.engine.GetCountDeferredTriggers());
}

TEST_F(EngineTrigger, ShutdownKeepsThePressSpecifier)
{
    // Stopping fires feature 1 from source 7 with specifier 1 and value 0.0, whereas the change
    // triggers above carry specifier 0.
    f.engine.RequestStop();
    f.engine.StopSequence();
    ASSERT_EQ(std::vector<uint32_t>{1}, f.actions.Features());
    EXPECT_EQ(1u, f.actions.fired[0].specifier);
    EXPECT_EQ(7, f.actions.fired[0].source);
    EXPECT_EQ(CValue(0.0f), f.actions.fired[0].value);
}

TEST_F(EngineTrigger, ATriggerThatTogglesWhatItListensToWaitsForTheNextTick)
{
    // An action on "Record Active" that toggles the record mode: without
    // the guard it would fire itself again from inside itself for ever.
    f.actions.onFire = [this](const Fired& entry)
    {
        // This runs inside the firing of 1024, so the Notify below re-enters the trigger path for
        // the same feature.
        if (entry.feature == 1024)
        {
            f.programmer.record = !f.programmer.record;
            f.engine.Notify(Notification(TCmdClass::Programmer, 311));
        }
    };
    f.programmer.record = true;
    f.engine.Notify(Notification(TCmdClass::Programmer, 311));
    // The re-fire was held back: one firing with the first value, and one deferred trigger left
    // for the next tick.
    ASSERT_EQ(1u, f.actions.fired.size());
    EXPECT_EQ(CValue(true), f.actions.fired[0].value);
    EXPECT_EQ(1u, f.engine.GetCountDeferredTriggers());

    // Other features still fire at once while one is being fired.
    f.actions.onFire = [this](const Fired& entry)
    {
        if (entry.feature == 1024)
        {
            f.programmer.record = !f.programmer.record;
            f.engine.Notify(Notification(TCmdClass::Programmer, 311));
            f.engine.Notify(Notification(TCmdClass::Programmer, 311));
            f.engine.Notify(Notification(TCmdClass::GroupManager, 505));
        }
    };
    // The tick fires the deferred 1024 with false, the flag as toggled. Inside it the flag goes
    // back to true, the two notifications for 1024 wait as one, and 505 fires 1052 straight away.
    f.engine.Tick();
    ASSERT_EQ(3u, f.actions.fired.size());
    EXPECT_EQ(1024u, f.actions.fired[1].feature);
    EXPECT_EQ(CValue(false), f.actions.fired[1].value);
    EXPECT_EQ(1052u, f.actions.fired[2].feature);
    // Repeated re-fires within one firing wait as one, with the latest value.
    EXPECT_EQ(1u, f.engine.GetCountDeferredTriggers());

    f.actions.onFire = nullptr;
    // With no hook set, the tick fires the single deferred trigger with true and the deferred
    // count returns to 0.
    f.engine.Tick();
    ASSERT_EQ(4u, f.actions.fired.size());
    EXPECT_EQ(1024u, f.actions.fired[3].feature);
    EXPECT_EQ(CValue(true), f.actions.fired[3].value);
    EXPECT_EQ(0u, f.engine.GetCountDeferredTriggers());
}
