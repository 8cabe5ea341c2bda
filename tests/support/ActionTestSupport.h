#pragma once

// Recording stand-ins for what the action tasks drive: playbacks and their
// manager, the programmer, the fixture selection and the MIDI output. Each
// call is written to a shared log as one text ("SetLevel 0.500"), so a test
// compares whole sequences.

#include "engine/actions/MidiManager.h"
#include "engine/core/MidiEvent.h"
#include "engine/playback/Playback.h"
#include "engine/playback/PlaybackManager.h"
#include "engine/playback/Programmer.h"
#include "engine/playback/SelectionFixture.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

typedef std::vector<std::string> ActionLog;

// Three decimals through snprintf, so 0.5 gives "SetLevel 0.500". Text longer than 63 characters
// is cut by snprintf to fit the buffer.
inline std::string LogLine(const std::string& what, float number)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%s %.3f", what.c_str(), static_cast<double>(number));
    return text;
}

// std::to_string prints no decimals: LogLine("StepWheel 2", -3) gives "StepWheel 2 -3".
inline std::string LogLine(const std::string& what, int64_t number)
{
    return what + " " + std::to_string(number);
}

// LogLine("SetFlash", true) gives "SetFlash on".
inline std::string LogLine(const std::string& what, bool on)
{
    return what + (on ? " on" : " off");
}

// A playback that keeps level, speed and attack (clamped as the real one
// does) and logs every call with the playback's kind and index.
class CRecordingPlayback : public CPlayback
{
public:
    // The fader command class is passed for every kind. The index is kept here because GetIndex is
    // answered from it.
    CRecordingPlayback(CPlaybackManager* manager, int32_t kind, int32_t index, ActionLog& log)
        : CPlayback(manager, kind, TCmdClass::PlaybackFader), m_index(index), m_log(log)
    {
    }
    int32_t GetIndex() const override { return m_index; }
    float GetLevel() const override { return level; }
    float GetSpeed() const override { return speed; }
    float GetAttack() const override { return attack; }
    // The clamped value is both stored and logged. A request of 1.5 logs "SetLevel 1.000", and
    // GetLevel then returns 1.0.
    void SetLevel(float value, bool silent) override
    {
        level = Clamp(value);
        Add(LogLine("SetLevel", level), silent);
    }
    void SetSpeed(float value, bool silent) override
    {
        speed = Clamp(value);
        Add(LogLine("SetSpeed", speed), silent);
    }
    void SetAttack(float value, bool silent) override
    {
        attack = Clamp(value);
        Add(LogLine("SetAttack", attack), silent);
    }
    void SetFlash(bool pressed, bool silent) override { Add(LogLine("SetFlash", pressed), silent); }
    void SetButtonGo(bool pressed, bool silent) override { Add(LogLine("SetButtonGo", pressed), silent); }
    void SetButtonBack(bool pressed, bool silent) override { Add(LogLine("SetButtonBack", pressed), silent); }
    void SetButtonRelease(bool pressed, bool silent) override
    {
        Add(LogLine("SetButtonRelease", pressed), silent);
    }
    // These calls take no silent flag, so their lines never end in "silent".
    void Go() override { Add("Go", false); }
    void GoBack() override { Add("GoBack", false); }
    void Pause() override { Add("Pause", false); }
    void Release() override { Add("Release", false); }

    // "<kind>/<index>", so a test sees which playback was driven.
    std::string Name() const { return std::to_string(GetKind()) + "/" + std::to_string(m_index); }

    // Public, so a test can preset a starting value without producing a log line.
    float level = 0.0f;
    float speed = 0.5f;
    float attack = 0.5f;

private:
    // Keeps values within 0 to 1: -0.2 becomes 0 and 1.5 becomes 1.
    static float Clamp(float value) { return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value); }
    void Add(const std::string& line, bool silent)
    {
        // SetLevel(0.5, true) on playback 0/3 logs "0/3 SetLevel 0.500 silent".
        m_log.push_back(Name() + " " + line + (silent ? " silent" : ""));
    }

    int32_t m_index;
    ActionLog& m_log;
};

// A playback manager with 64 faders, 64 buttons and 3 globals; the bank
// logic is the real one.
class CRecordingPlaybackManager : public CPlaybackManager
{
public:
    // Every collaborator of the base is null. The map below is the only source of playbacks.
    explicit CRecordingPlaybackManager(ActionLog& log)
        : CPlaybackManager(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr)
    {
        // This makes 131 playbacks in all, each keyed by its (kind, index) pair.
        for (int32_t kind = 0; kind < 3; ++kind)
        {
            const int32_t count = kind == 2 ? 3 : 64;
            for (int32_t index = 0; index < count; ++index)
            {
                m_playbacks[std::make_pair(kind, index)].reset(
                    new CRecordingPlayback(this, kind, index, log));
            }
        }
    }
    CPlayback* GetPlayback(int32_t kind, int32_t index) const override
    {
        const auto found = m_playbacks.find(std::make_pair(kind, index));
        // A kind above 2, or an index outside that kind's count, gives null. find never inserts,
        // so the map stays at 131 entries.
        return found == m_playbacks.end() ? nullptr : found->second.get();
    }
    CRecordingPlayback* Get(int32_t kind, int32_t index) const
    {
        // The cast is sound because the map holds only CRecordingPlayback objects. An unknown key
        // comes back null.
        return static_cast<CRecordingPlayback*>(GetPlayback(kind, index));
    }

private:
    // The manager owns its playbacks, so pointers from Get or GetPlayback die with it.
    std::map<std::pair<int32_t, int32_t>, std::unique_ptr<CRecordingPlayback>> m_playbacks;
};

class CRecordingProgrammer : public CProgrammer
{
public:
    explicit CRecordingProgrammer(ActionLog& log) : CProgrammer(nullptr), m_log(log) {}
    void SetStackButton(bool pressed) override { m_log.push_back(LogLine("SetStackButton", pressed)); }
    void SetRecordButton(bool pressed) override { m_log.push_back(LogLine("SetRecordButton", pressed)); }
    void SetLoadButton(bool pressed) override { m_log.push_back(LogLine("SetLoadButton", pressed)); }
    void SetDeleteButton(bool pressed) override { m_log.push_back(LogLine("SetDeleteButton", pressed)); }
    void SetReleaseButton(bool pressed) override { m_log.push_back(LogLine("SetReleaseButton", pressed)); }
    void SetClearButton(bool pressed) override { m_log.push_back(LogLine("SetClearButton", pressed)); }
    void SetWheelValue(uint32_t wheel, float value) override
    {
        // The wheel number goes into the text and the value is printed as a float: wheel 1 at 0.25
        // logs "SetWheelValue 1 0.250".
        m_log.push_back(LogLine("SetWheelValue " + std::to_string(wheel), value));
    }
    void StepWheel(uint32_t wheel, int32_t steps) override
    {
        // The cast selects the integer LogLine. A bare int32_t would match the float, int64_t and
        // bool overloads equally, and the call would not compile.
        m_log.push_back(LogLine("StepWheel " + std::to_string(wheel), static_cast<int64_t>(steps)));
    }
    void PushWheel(uint32_t wheel) override
    {
        // The wheel number is the logged value, as in "PushWheel 2".
        m_log.push_back(LogLine("PushWheel", static_cast<int64_t>(wheel)));
    }
    void SetPage(uint32_t page) override { m_log.push_back(LogLine("SetPage", static_cast<int64_t>(page))); }
    void NextPage() override { m_log.push_back("NextPage"); }
    void PreviousPage() override { m_log.push_back("PreviousPage"); }

private:
    ActionLog& m_log;
};

class CRecordingSelection : public CSelectionFixture
{
public:
    explicit CRecordingSelection(ActionLog& log) : CSelectionFixture(nullptr), m_log(log) {}
    void Clear() override { m_log.push_back("Clear"); }
    void SelectAll() override { m_log.push_back("SelectAll"); }
    void SelectNext() override { m_log.push_back("SelectNext"); }
    void SelectPrevious() override { m_log.push_back("SelectPrevious"); }
    void SetHighlightButton(bool pressed) override
    {
        m_log.push_back(LogLine("SetHighlightButton", pressed));
    }
    void SetWiggleButton(bool pressed) override { m_log.push_back(LogLine("SetWiggleButton", pressed)); }

private:
    ActionLog& m_log;
};

// Keeps every event it is asked to send.
class CRecordingMidiManager : public CMidiManager
{
public:
    CRecordingMidiManager() : CMidiManager(nullptr) {}
    // Each event is copied into sent in call order, so a test inspects events rather than log
    // lines.
    void Send(const CMidiEvent& event) override { sent.push_back(event); }
    std::vector<CMidiEvent> sent;
};
