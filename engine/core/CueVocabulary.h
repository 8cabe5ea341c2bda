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

// "Forward" ... "Random", "Unknown" for 5, empty above.
std::string GetGeneratorOrderName(uint32_t order);
// The first order 0..4 whose name equals the text ignoring letter case; 5
// when none does.
GeneratorOrder ParseGeneratorOrder(const std::string& text);
