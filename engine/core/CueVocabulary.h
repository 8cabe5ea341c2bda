#pragma once

#include <cstdint>
#include <string>

// Run state of a cue list (and of a stack list).
enum CueListState : uint32_t
{
    clsPlaying = 0,
    clsPaused = 1,
    clsReleasing = 2,
    clsStopped = 3,
    clsUnknown = 4,
};

// Run state of a cue (and of a stack); 0 is idle.
enum CueState : uint32_t
{
    csIdle = 0,
    csStarted = 1,
    csRunning = 2,
    csFinished = 3,
    csUnknown = 4,
};

// When a cue list starts a cue (and when a stack follows on).
enum CueCondition : uint32_t
{
    ccondHalt = 0,
    ccondFollow = 1,
    ccondWait = 2,
    ccondUnknown = 3,
};

// Length of a chase step, from "8/1" (0) to "1/8" (6).
enum TempoDivision : uint32_t
{
    tdEightPerBeat = 0,
    tdFourPerBeat = 1,
    tdTwoPerBeat = 2,
    tdOnePerBeat = 3,
    tdHalf = 4,
    tdQuarter = 5,
    tdEighth = 6,
    tdUnknown = 7,
};

// Fixture order of the cue-list chase generator; 5 stands for a name that
// matches none of the orders.
enum GeneratorOrder : uint32_t
{
    goForward = 0,
    goReversed = 1,
    goZigzag = 2,
    goSynchronous = 3,
    goRandom = 4,
    goUnknown = 5,
};

// The three global cue lists, and the global playbacks of the same number
// that play them.
enum GlobalListKind : uint32_t
{
    glkFog = 0,
    glkStrobe = 1,
    glkBlinder = 2,
};

// Every name function gives the text of the value, "Unknown" for the value
// that stands for no match, and an empty text for any larger number. Every
// parse function takes the whole text, ignoring letter case, and gives the
// first value whose text it is, or the "Unknown" value when there is none
// (a trailing blank is not forgiven: files and settings hold exact texts).

// "Playing", "Paused", "Releasing", "Stopped", "Unknown".
std::string GetCueListStateName(uint32_t state);
CueListState ParseCueListState(const std::string& text);

// An empty text for the idle state, then "Started", "Running", "Finished",
// "Unknown"; the empty text parses as idle.
std::string GetCueStateName(uint32_t state);
CueState ParseCueState(const std::string& text);

// "Halt", "Follow", "Wait", "Unknown".
std::string GetCueConditionName(uint32_t condition);
CueCondition ParseCueCondition(const std::string& text);

// "Forward", "Reversed", "Zigzag", "Synchronous", "Random", "Unknown".
std::string GetGeneratorOrderName(uint32_t order);
GeneratorOrder ParseGeneratorOrder(const std::string& text);

// "8/1", "4/1", "2/1", "1/1", "1/2", "1/4", "1/8", "Unknown".
std::string GetTempoDivisionName(uint32_t division);
TempoDivision ParseTempoDivision(const std::string& text);
// Eighths of a beat per chase step: 1 for "8/1" doubling up to 64 for
// "1/8"; 2 for anything else, so an unreadable divider still steps.
int GetTempoDivisionFactor(uint32_t division);
