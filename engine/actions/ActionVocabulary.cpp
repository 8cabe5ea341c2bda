/*
 * Turns the action enumerations into their stored names and back, and supplies the number parsing,
 * decimal fallback and ASCII case rules that go with them. The names of each stored enumeration
 * live in a CNameTable, built on first use by a function-local static from a literal list or from
 * numbered blocks. A name's position in the list is its code, and the last entry is the Unknown
 * code. The Get…Name functions index the table and the Parse… functions look up the upper-cased
 * text; ParseTaskType first tries the numbered direct-playback and Layer forms. ActionCodeText and
 * ActionCodeOf wrap a name and a parse result so that codes without a readable name survive as
 * decimals.
 */
#include "engine/actions/ActionVocabulary.h"

#include <boost/regex.hpp>

#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{
// The names of one enumeration, from code 0 to its Unknown code, and the
// first code of every upper-cased name. Built once; a MIDI map with
// thousands of triggers then costs one hash look-up per name.
class CNameTable
{
public:
    explicit CNameTable(std::vector<std::string> names) : m_names(std::move(names))
    {
        // Unknown itself is not looked up: a text that names nothing gives
        // Unknown anyway. The first code of a name wins, so the empty text
        // finds the first code without a name.
        const uint32_t unknown = static_cast<uint32_t>(m_names.size()) - 1;
        for (uint32_t code = 0; code < unknown; ++code)
        {
            // emplace never overwrites an existing key, which is what makes the first code of a
            // name win: in PlaybackFeatureNames codes 11 to 13 share one name, and only 11 enters
            // the map.
            m_codes.emplace(ActionUpperCase(m_names[code]), code);
        }
    }

    // Codes past the last entry give the empty text, while Unknown, the last valid code, gives its
    // own name: in SpecifierNames code 3 gives "Unknown" and code 4 gives the empty text.
    std::string GetName(uint32_t code) const { return code < m_names.size() ? m_names[code] : std::string(); }

    // Both sides are upper-cased, so "down" finds code 1 of SpecifierNames; "Down " with a
    // trailing blank is a different key and gives Unknown (3).
    uint32_t Parse(const std::string& text) const
    {
        const auto found = m_codes.find(ActionUpperCase(text));
        return found == m_codes.end() ? static_cast<uint32_t>(m_names.size()) - 1 : found->second;
    }

private:
    std::vector<std::string> m_names;
    std::unordered_map<std::string, uint32_t> m_codes;
};

// Formats into a fixed 96-byte buffer; snprintf would cut a longer result short, but the formats
// used here stay well below that.
std::string Numbered(const char* format, uint32_t number)
{
    char text[96];
    std::snprintf(text, sizeof(text), format, number);
    return text;
}

// Appends count names formatted with the numbers 1 to count.
void AddBlock(std::vector<std::string>& names, const char* format, uint32_t count)
{
    // Numbering starts at 1, so the block's code first + n - 1 is named with n: "Memory %u" added
    // at position 2 makes code 2 "Memory 1" and code 13 "Memory 12".
    for (uint32_t n = 1; n <= count; ++n)
    {
        names.push_back(Numbered(format, n));
    }
}

const CNameTable& SourceNames()
{
    // The position is the code, so this order must match ActionSource, and Unknown must come last
    // because Parse uses the last position as Unknown.
    static const CNameTable table({"Keyboard", "Touch Screen", "Dmx Input", "Joystick", "MIDI", "Timer",
                                   "Schedular", "System", "GPI", "Unknown"});
    return table;
}

const CNameTable& TriggerTypeNames()
{
    static const CNameTable table({"Unsigned", "Clock", "Time", "Midi", "Unknown"});
    return table;
}

const CNameTable& SpecifierNames()
{
    static const CNameTable table({"Change", "Down", "Up", "Unknown"});
    return table;
}

std::vector<std::string> BuildFeatureNames()
{
    // The blocks must add up to the ActionFeature codes: 2 + 12 puts the first direct button block
    // at 14, each 64-block advances by 64 and each 24-block by 24, reaching afSelectionActive at
    // 1022.
    std::vector<std::string> names = {"Startup", "Shutdown"};
    AddBlock(names, "Memory %u", 12);
    AddBlock(names, "Playback Direct Button %02u State", 64);
    AddBlock(names, "Playback Direct Button %02u Active", 64);
    AddBlock(names, "Playback Direct Button %02u Inactive", 64);
    AddBlock(names, "Playback Direct Button %02u Speed", 64);
    AddBlock(names, "Playback Direct Button %02u Attack", 64);
    AddBlock(names, "Playback Direct Fader %02u State", 64);
    AddBlock(names, "Playback Direct Fader %02u Active", 64);
    AddBlock(names, "Playback Direct Fader %02u Inactive", 64);
    AddBlock(names, "Playback Direct Fader %02u LevelPri", 64);
    AddBlock(names, "Playback Direct Fader %02u LevelSec", 64);
    AddBlock(names, "Playback Direct Fader %02u LevelTer", 64);
    AddBlock(names, "Playback Direct Fader %02u ButtonPri", 64);
    AddBlock(names, "Playback Button %02u Active", 24);
    AddBlock(names, "Playback Button %02u Inactive", 24);
    AddBlock(names, "Playback Button %02u Speed", 24);
    AddBlock(names, "Playback Button %02u Attack", 24);
    // The format fixes the exact stored text: code 878 is "Playback Fader 1 Intensity" while 902
    // is "Playback Fader 01 LevelSec", so "Playback Fader 01 Intensity" names nothing and parses
    // to afUnknown.
    AddBlock(names, "Playback Fader %u Intensity", 24);
    AddBlock(names, "Playback Fader %02u LevelSec", 24);
    AddBlock(names, "Playback Fader %u Attack", 24);
    AddBlock(names, "Playback Fader %02u ButtonPri", 24);
    AddBlock(names, "Playback Fader %u Active", 24);
    AddBlock(names, "Playback Fader %u Inactive", 24);
    // The empty entry falls on code 1025, afLoadActive, so that code has no readable name.
    names.insert(names.end(), {"Selection Active", "Programmer Active", "Record Active", "", "Delete Active",
                               "Release Active", "Stack Active", "Tempo Break"});
    AddBlock(names, "Playback Fader Bank %u", 8);
    AddBlock(names, "Playback Button Bank %u", 8);
    names.insert(names.end(), {"Playback Fader Bank", "Playback Button Bank", "Mixer Red", "Mixer Green",
                               "Mixer Blue", "Grand Master", "Blackout", "Unknown"});
    return names;
}

const CNameTable& FeatureNames()
{
    static const CNameTable table(BuildFeatureNames());
    return table;
}

std::vector<std::string> BuildTaskTypeNames()
{
    std::vector<std::string> names;
    AddBlock(names, "Playback Fader %u", 24);
    AddBlock(names, "Playback Direct Fader %02u", 64);
    AddBlock(names, "Playback Direct Global %02u", 3);
    names.insert(names.end(), {"Global Fog", "Global Strobe", "Global Blinder"});
    AddBlock(names, "Playback Button %u", 32);
    AddBlock(names, "Playback Direct Button %02u", 64);
    names.insert(names.end(), {"Mixer", "Attribute", "Sequence", "Selection", "Special", "Action",
                               "Action List", "Audio", "MIDI", "GPO", "DMX", "Unknown"});
    return names;
}

const CNameTable& TaskTypeNames()
{
    static const CNameTable table(BuildTaskTypeNames());
    return table;
}

const CNameTable& FunctionNames()
{
    static const CNameTable table({"Set", "Toggle", "Control", "Inverted Control", "Control Start Stop",
                                   "Control Start Pause", "Control Launchpad", "Control APC40",
                                   "Control OhmRGB", "Pulse", "Encoder", "Decrement", "Increment",
                                   "Unknown"});
    return table;
}

const CNameTable& PlaybackFeatureNames()
{
    // Codes 11 to 13 have no name. The empty text parses to 11, so 12 and 13 do not read back, and
    // ActionCodeText stores them as decimals.
    static const CNameTable table({"LevelPrimair",
                                   "LevelSecundair",
                                   "LevelTertiair",
                                   "Speed Reset",
                                   "Attack Reset",
                                   "Play State",
                                   "Position",
                                   "ButtonPrimair",
                                   "ButtonSecundair",
                                   "ButtonTertiair",
                                   "ButtonQuadruple",
                                   "",
                                   "",
                                   "",
                                   "Solo",
                                   "Bank",
                                   "Colour Parameter 1",
                                   "Colour Parameter 2",
                                   "Colour Parameter 3",
                                   "Level Parameter 1",
                                   "Level Parameter 2",
                                   "Switch Parameter 1",
                                   "Switch Parameter 2",
                                   "Switch Parameter 3",
                                   "Switch Parameter 4",
                                   "Coordinate Parameter 1",
                                   "Unknown"});
    return table;
}

std::vector<std::string> BuildSpecialFeatureNames()
{
    std::vector<std::string> names = {"Grand Master",
                                      "Blackout",
                                      "Home",
                                      "Tempo",
                                      "Tempo Tap",
                                      "Tempo Break",
                                      "Tempo Restart",
                                      "Movement Sensitivity",
                                      "Sample GPI Byte",
                                      "Run Program",
                                      "Stack",
                                      "Record",
                                      "Load",
                                      "Delete",
                                      "Release",
                                      "Clear Programmer"};
    // Four wheels of four names fill codes 16 to 31, so the plain entry of wheel w is
    // sfProgrammerWheelFirst + 4 * (w - 1), and "Programmer Page" lands on 32.
    for (uint32_t wheel = 1; wheel <= 4; ++wheel)
    {
        names.push_back(Numbered("Programmer Wheel %u", wheel));
        names.push_back(Numbered("Programmer Wheel %u Push", wheel));
        names.push_back(Numbered("Programmer Wheel %u Push Up", wheel));
        names.push_back(Numbered("Programmer Wheel %u Push Down", wheel));
    }
    names.insert(names.end(), {"Programmer Page", "Unknown"});
    return names;
}

const CNameTable& SpecialFeatureNames()
{
    static const CNameTable table(BuildSpecialFeatureNames());
    return table;
}

const CNameTable& SelectionCommandNames()
{
    static const CNameTable table({"Set", "Toggle", "All", "Clear", "Next", "Previous", "Odd", "Even",
                                   "Invert", "Highlight", "Wiggle", "Unknown"});
    return table;
}

// Whole-text match of "<prefix>[0-9]{2}"; the two digits give the number.
bool MatchDirect(const std::string& text, const boost::regex& expression, uint32_t& number)
{
    // boost::regex_match can throw when a match grows too complex; any exception then counts as no
    // match.
    try
    {
        if (!boost::regex_match(text, expression))
        {
            return false;
        }
        // The expression ends in exactly two digits, so these are the last two characters:
        // "Playback Direct Fader 07" gives 7.
        const std::string digits = text.substr(text.size() - 2);
        number = static_cast<uint32_t>((digits[0] - '0') * 10 + (digits[1] - '0'));
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

// The number of "Layer n" for n 1 to 12, written exactly; 0 otherwise.
uint32_t LayerNumber(const std::string& text)
{
    // The comparison is exact, case included: "Layer 3" gives 3, while "layer 3" gives 0 and then
    // fails the name table too.
    for (uint32_t n = 1; n <= 12; ++n)
    {
        if (text == Numbered("Layer %u", n))
        {
            return n;
        }
    }
    return 0;
}
} // namespace

// Examples: " +7 " gives 7 and "-0" gives 0, while "-5", "1 2", "+" and a text of blanks give
// false and leave value untouched.
bool ParseActionNumber(const std::string& text, uint32_t& value)
{
    const char* const blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
    {
        return false;
    }
    const size_t last = text.find_last_not_of(blanks);
    size_t pos = first;
    bool negative = false;
    if (text[pos] == '+' || text[pos] == '-')
    {
        negative = text[pos] == '-';
        ++pos;
    }
    if (pos > last)
    {
        return false;
    }
    uint64_t number = 0;
    for (; pos <= last; ++pos)
    {
        const char c = text[pos];
        if (c < '0' || c > '9')
        {
            return false;
        }
        number = number * 10 + static_cast<uint64_t>(c - '0');
        // The check runs after each digit, so the 64-bit accumulator never goes past 0xFFFFFFFF *
        // 10 + 9 and cannot wrap; "4294967296" fails at its last digit.
        if (number > 0xFFFFFFFFull)
        {
            return false;
        }
    }
    // Only zero may carry a minus: "-0" reads as 0 and "-5" fails.
    if (negative && number != 0)
    {
        return false;
    }
    value = static_cast<uint32_t>(number);
    return true;
}

std::string ActionCodeText(uint32_t code, const std::string& name, uint32_t nameReadsAs)
{
    // nameReadsAs is what the caller's parse gave for name. For playback feature 12 the name is
    // empty and parses to 11, so the text is "12"; for 14 the name "Solo" parses back to 14 and is
    // kept.
    return nameReadsAs == code ? name : std::to_string(code);
}

uint32_t ActionCodeOf(const std::string& text, uint32_t parsed, uint32_t unknown)
{
    uint32_t number = 0;
    // The decimal is tried only when the name lookup failed, so a code beyond Unknown round-trips:
    // for a playback feature "999" parses to 26, then gives 999.
    if (parsed == unknown && ParseActionNumber(text, number))
    {
        return number;
    }
    return parsed;
}

std::string ActionUpperCase(const std::string& text)
{
    std::string upper(text);
    for (char& c : upper)
    {
        // Only ASCII letters change; other bytes pass through untouched, so letters outside ASCII
        // compare by exact byte.
        if (c >= 'a' && c <= 'z')
        {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return upper;
}

bool ActionNamesEqual(const std::string& a, const std::string& b)
{
    // The size test is only a shortcut, since upper-casing never changes the length.
    return a.size() == b.size() && ActionUpperCase(a) == ActionUpperCase(b);
}

bool ActionNameLess(const std::string& a, const std::string& b)
{
    // Byte order of the upper-cased texts is exactly "common length first,
    // then the shorter one".
    return ActionUpperCase(a) < ActionUpperCase(b);
}

std::string GetActionSourceName(uint32_t source)
{
    return SourceNames().GetName(source);
}

ActionSource ParseActionSource(const std::string& text)
{
    return static_cast<ActionSource>(SourceNames().Parse(text));
}

std::string GetTriggerTypeName(uint32_t type)
{
    return TriggerTypeNames().GetName(type);
}

TriggerType ParseTriggerType(const std::string& text)
{
    return static_cast<TriggerType>(TriggerTypeNames().Parse(text));
}

std::string GetTriggerSpecifierName(uint32_t specifier)
{
    return SpecifierNames().GetName(specifier);
}

TriggerSpecifier ParseTriggerSpecifier(const std::string& text)
{
    return static_cast<TriggerSpecifier>(SpecifierNames().Parse(text));
}

std::string GetActionFeatureName(uint32_t feature)
{
    return FeatureNames().GetName(feature);
}

ActionFeature ParseActionFeature(const std::string& text)
{
    return static_cast<ActionFeature>(FeatureNames().Parse(text));
}

std::string GetTaskTypeName(uint32_t type)
{
    return TaskTypeNames().GetName(type);
}

TaskType ParseTaskType(const std::string& text)
{
    // The expressions are case-sensitive and need exactly two digits. "playback direct fader 07"
    // and "Playback Direct Fader 7" skip them and go to the name table, where only the first is
    // found, as a table name in another case.
    static const boost::regex directFader("Playback Direct Fader [0-9]{2}");
    static const boost::regex directButton("Playback Direct Button [0-9]{2}");
    static const boost::regex directGlobal("Playback Direct Global [0-9]{2}");
    uint32_t number = 0;
    if (MatchDirect(text, directFader, number))
    {
        // The offsets put number 1 on the block's first code: Fader 05 gives 23 + 5 = 28,
        // tkPlaybackDirectFaderFirst + 4. Numbers 00 and 65 to 99 match the expression but give
        // tkUnknown without trying the table.
        return number >= 1 && number <= 64 ? static_cast<TaskType>(23 + number) : tkUnknown;
    }
    if (MatchDirect(text, directButton, number))
    {
        // Button 01 gives 126, tkPlaybackDirectButtonFirst, and 64 gives 189, the last code before
        // tkMixer.
        return number >= 1 && number <= 64 ? static_cast<TaskType>(125 + number) : tkUnknown;
    }
    if (MatchDirect(text, directGlobal, number))
    {
        // Global 01 gives 88 and 03 gives 90, the last code before tkGlobalFog.
        return number >= 1 && number <= 3 ? static_cast<TaskType>(87 + number) : tkUnknown;
    }
    const uint32_t layer = LayerNumber(text);
    if (layer != 0)
    {
        // Older files called the bank-relative faders layers.
        return static_cast<TaskType>(tkPlaybackFaderFirst + layer - 1);
    }
    return static_cast<TaskType>(TaskTypeNames().Parse(text));
}

std::string GetTaskFunctionName(uint32_t function)
{
    return FunctionNames().GetName(function);
}

TaskFunction ParseTaskFunction(const std::string& text)
{
    return static_cast<TaskFunction>(FunctionNames().Parse(text));
}

std::string GetPlaybackFeatureName(uint32_t feature)
{
    return PlaybackFeatureNames().GetName(feature);
}

PlaybackFeature ParsePlaybackFeature(const std::string& text)
{
    return static_cast<PlaybackFeature>(PlaybackFeatureNames().Parse(text));
}

std::string GetSpecialFeatureName(uint32_t feature)
{
    return SpecialFeatureNames().GetName(feature);
}

SpecialFeature ParseSpecialFeature(const std::string& text)
{
    return static_cast<SpecialFeature>(SpecialFeatureNames().Parse(text));
}

std::string GetSelectionCommandName(uint32_t command)
{
    return SelectionCommandNames().GetName(command);
}

SelectionCommand ParseSelectionCommand(const std::string& text)
{
    return static_cast<SelectionCommand>(SelectionCommandNames().Parse(text));
}
