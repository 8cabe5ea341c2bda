#pragma once

#include <cstdint>
#include <string>

// The enumerations of action lists, their triggers and their tasks. The
// numbers are what handlers switch on and what the engine raises; the names
// are what MIDI map files store. Every stored enumeration has a name
// function (empty text for a code without a name or beyond Unknown) and a
// parse function that never fails (Unknown for a text that names nothing).

// The input source an action list listens to.
enum ActionSource : uint32_t
{
    asKeyboard = 0,
    asTouchScreen = 1,
    asDmxInput = 2,
    asJoystick = 3,
    asMidi = 4,
    asTimer = 5,
    asSchedular = 6,
    asSystem = 7,
    asGpi = 8,
    asUnknown = 9,
};

// What the value of a trigger is.
enum TriggerType : uint32_t
{
    ttUnsigned = 0,
    ttClock = 1,
    ttTime = 2,
    ttMidi = 3,
    ttUnknown = 4,
};

// Which edge of an event a trigger stands for.
enum TriggerSpecifier : uint32_t
{
    tsChange = 0,
    tsDown = 1,
    tsUp = 2,
    tsUnknown = 3,
};

// The value of an Unsigned trigger: the engine's own events. Blocks are
// named by their first code; playback n (from 1) of a block is first + n - 1.
enum ActionFeature : uint32_t
{
    afStartup = 0,
    afShutdown = 1,
    afMemoryFirst = 2,
    afDirectButtonState = 14,
    afDirectButtonActive = 78,
    afDirectButtonInactive = 142,
    afDirectButtonSpeed = 206,
    afDirectButtonAttack = 270,
    afDirectFaderState = 334,
    afDirectFaderActive = 398,
    afDirectFaderInactive = 462,
    afDirectFaderLevelPri = 526,
    afDirectFaderLevelSec = 590,
    afDirectFaderLevelTer = 654,
    afDirectFaderButtonPri = 718,
    afButtonActive = 782,
    afButtonInactive = 806,
    afButtonSpeed = 830,
    afButtonAttack = 854,
    afFaderIntensity = 878,
    afFaderLevelSec = 902,
    afFaderAttack = 926,
    afFaderButtonPri = 950,
    afFaderActive = 974,
    afFaderInactive = 998,
    afSelectionActive = 1022,
    afProgrammerActive = 1023,
    afRecordActive = 1024,
    afLoadActive = 1025,
    afDeleteActive = 1026,
    afReleaseActive = 1027,
    afStackActive = 1028,
    afTempoBreak = 1029,
    afFaderBankFirst = 1030,
    afButtonBankFirst = 1038,
    afFaderBank = 1046,
    afButtonBank = 1047,
    afMixerRed = 1048,
    afMixerGreen = 1049,
    afMixerBlue = 1050,
    afGrandMaster = 1051,
    afBlackout = 1052,
    afUnknown = 1053,
};

// What a task works on.
enum TaskType : uint32_t
{
    tkPlaybackFaderFirst = 0,
    tkPlaybackDirectFaderFirst = 24,
    tkPlaybackDirectGlobalFirst = 88,
    tkGlobalFog = 91,
    tkGlobalStrobe = 92,
    tkGlobalBlinder = 93,
    tkPlaybackButtonFirst = 94,
    tkPlaybackDirectButtonFirst = 126,
    tkMixer = 190,
    tkAttribute = 191,
    tkSequence = 192,
    tkSelection = 193,
    tkSpecial = 194,
    tkAction = 195,
    tkActionList = 196,
    tkAudio = 197,
    tkMidi = 198,
    tkGpo = 199,
    tkDmx = 200,
    tkUnknown = 201,
};

// How a task turns the trigger's value into an action.
enum TaskFunction : uint32_t
{
    tfSet = 0,
    tfToggle = 1,
    tfControl = 2,
    tfInvertedControl = 3,
    tfControlStartStop = 4,
    tfControlStartPause = 5,
    tfControlLaunchpad = 6,
    tfControlApc40 = 7,
    tfControlOhmRgb = 8,
    tfPulse = 9,
    tfEncoder = 10,
    tfDecrement = 11,
    tfIncrement = 12,
    tfUnknown = 13,
};

// What a playback task does to its playback.
enum PlaybackFeature : uint32_t
{
    pbfLevelPrimair = 0,
    pbfLevelSecundair = 1,
    pbfLevelTertiair = 2,
    pbfSpeedReset = 3,
    pbfAttackReset = 4,
    pbfPlayState = 5,
    pbfPosition = 6,
    pbfButtonPrimair = 7,
    pbfButtonSecundair = 8,
    pbfButtonTertiair = 9,
    pbfButtonQuadruple = 10,
    pbfSolo = 14,
    pbfBank = 15,
    pbfColourParameter1 = 16,
    pbfColourParameter2 = 17,
    pbfColourParameter3 = 18,
    pbfLevelParameter1 = 19,
    pbfLevelParameter2 = 20,
    pbfSwitchParameter1 = 21,
    pbfSwitchParameter2 = 22,
    pbfSwitchParameter3 = 23,
    pbfSwitchParameter4 = 24,
    pbfCoordinateParameter1 = 25,
    pbfUnknown = 26,
};

// The console functions of a special task.
enum SpecialFeature : uint32_t
{
    sfGrandMaster = 0,
    sfBlackout = 1,
    sfHome = 2,
    sfTempo = 3,
    sfTempoTap = 4,
    sfTempoBreak = 5,
    sfTempoRestart = 6,
    sfMovementSensitivity = 7,
    sfSampleGpiByte = 8,
    sfRunProgram = 9,
    sfStack = 10,
    sfRecord = 11,
    sfLoad = 12,
    sfDelete = 13,
    sfRelease = 14,
    sfClearProgrammer = 15,
    sfProgrammerWheelFirst = 16,
    sfProgrammerPage = 32,
    sfUnknown = 33,
};

// What a selection task does to the fixture selection.
enum SelectionCommand : uint32_t
{
    scSet = 0,
    scToggle = 1,
    scAll = 2,
    scClear = 3,
    scNext = 4,
    scPrevious = 5,
    scOdd = 6,
    scEven = 7,
    scInvert = 8,
    scHighlight = 9,
    scWiggle = 10,
    scUnknown = 11,
};

// The fixtures an action's target stands for; kept in memory only.
enum TargetScope : uint32_t
{
    tgsSpecific = 0,
    tgsSelection = 1,
    tgsInvertedSelection = 2,
    tgsAll = 3,
    tgsUnknown = 4,
};

// The on-screen control an action is shown as; kept in memory only.
enum ActionControl : uint32_t
{
    acButton = 0,
    acButtonM = 1,
    acButtonL = 2,
    acFaderHorizontal = 3,
    acFader = 4,
    acFaderVerticalMedium = 5,
    acAxis = 6,
    acPageBreak = 7,
    acColourPicker8 = 8,
    acColourPicker16 = 9,
    acHeader2 = 10,
    acHeader3 = 11,
    acClock = 12,
    acDummy = 13,
    acDummy5 = 14,
    acDummy10 = 15,
    acUnknown = 16,
};

std::string GetActionSourceName(uint32_t source);
ActionSource ParseActionSource(const std::string& text);
std::string GetTriggerTypeName(uint32_t type);
TriggerType ParseTriggerType(const std::string& text);
std::string GetTriggerSpecifierName(uint32_t specifier);
TriggerSpecifier ParseTriggerSpecifier(const std::string& text);
std::string GetActionFeatureName(uint32_t feature);
ActionFeature ParseActionFeature(const std::string& text);
std::string GetTaskTypeName(uint32_t type);
// Also reads the direct playback names by their number and the "Layer n"
// names of older files.
TaskType ParseTaskType(const std::string& text);
std::string GetTaskFunctionName(uint32_t function);
TaskFunction ParseTaskFunction(const std::string& text);
std::string GetPlaybackFeatureName(uint32_t feature);
PlaybackFeature ParsePlaybackFeature(const std::string& text);
std::string GetSpecialFeatureName(uint32_t feature);
SpecialFeature ParseSpecialFeature(const std::string& text);
std::string GetSelectionCommandName(uint32_t command);
SelectionCommand ParseSelectionCommand(const std::string& text);

// A decimal number with an optional sign, blanks around it allowed; false
// for anything else and for numbers outside 0..4294967295.
bool ParseActionNumber(const std::string& text, uint32_t& value);
// The stored text of a code: its name when the name reads back to it, else
// the code as a decimal (codes without a name, codes beyond Unknown).
std::string ActionCodeText(uint32_t code, const std::string& name, uint32_t nameReadsAs);
// The code of a stored text: what the parse function gave, unless that is
// Unknown and the text is a decimal number.
uint32_t ActionCodeOf(const std::string& text, uint32_t parsed, uint32_t unknown);

// Names and labels of this subsystem compare by ASCII upper case: equal
// length and equal characters after upper-casing.
std::string ActionUpperCase(const std::string& text);
bool ActionNamesEqual(const std::string& a, const std::string& b);
// The order of labels compared the same way: over the common length first,
// then the shorter is the smaller.
bool ActionNameLess(const std::string& a, const std::string& b);
