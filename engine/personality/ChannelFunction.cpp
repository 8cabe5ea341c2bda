/*
 * Maps channel functions to display names and back. Each function indexes one row of kNames, which
 * holds a short and a long name. ParseChannelFunction matches text without regard to case: first
 * against a few aliases, then against every short name, then every long name, and falls back to
 * cfUnknown.
 */
#include "engine/personality/ChannelFunction.h"

#include "engine/core/AttributeVocabulary.h"

#include <initializer_list>

namespace
{
// The short name is the one shown; the long name can differ, as Red does from Red MSB.
struct FunctionNames
{
    const char* shortName;
    const char* longName;
};

// Rows are looked up by ChannelFunction value, so their order must follow the enumeration exactly.
const FunctionNames kNames[kChannelFunctionCount] = {
    {"On", "On"},
    {"Off", "Off"},
    {"Idle", "Idle"},
    {"Reserved", "Reserved"},
    {"Control", "Control MSB"},
    {"Control LSB", "Control LSB"},
    {"Closed", "Closed"},
    {"Random", "Random"},
    {"Linear", "Linear"},
    {"Pulse", "Pulse"},
    {"Shake", "Shake"},
    {"Index MSB", "Index MSB"},
    {"Index LSB", "Index LSB"},
    {"Rotate CW", "Rotate CW"},
    {"Rotate CCW", "Rotate CCW"},
    {"", ""},
    {"Red", "Red MSB"},
    {"Red LSB", "Red LSB"},
    {"Green", "Green MSB"},
    {"Green LSB", "Green LSB"},
    {"Blue", "Blue MSB"},
    {"Blue LSB", "Blue LSB"},
    {"Cold White", "White MSB"},
    {"Cold White LSB", "White LSB"},
    {"Warm White", "Warm MSB"},
    {"Warm White LSB", "Warm LSB"},
    {"Amber", "Amber MSB"},
    {"Amber LSB", "Amber LSB"},
    {"UV", "UV MSB"},
    {"UV LSB", "UV LSB"},
    {"Cyan", "Cyan MSB"},
    {"Cyan LSB", "Cyan LSB"},
    {"Magenta", "Magenta MSB"},
    {"Magenta LSB", "Magenta LSB"},
    {"Yellow", "Yellow MSB"},
    {"Yellow LSB", "Yellow LSB"},
    {"Hue MSB", "Hue MSB"},
    {"Saturation MSB", "Saturation MSB"},
    {"Pan", "Pan MSB"},
    {"Pan LSB", "Pan LSB"},
    {"Tilt", "Tilt MSB"},
    {"Tilt LSB", "Tilt LSB"},
    {"Scroll", "Scroll"},
    {"Function Manual", "Function Manual"},
    {"Function Scroll", "Function Scroll"},
    {"Function Random", "Function Random"},
    {"Function Rotation CW", "Function Rotation CW"},
    {"Function Rotation CCW", "Function Rotation CCW"},
    {"Function Shake", "Function Shake"},
    {"Function Scroll and Rotation CW", "Function Scroll and Rotation CW"},
    {"Function Scroll and Rotation CCW", "Function Scroll and Rotation CCW"},
    {"Blade 1A", "Blade 1A"},
    {"Blade 1B", "Blade 1B"},
    {"Blade 2A", "Blade 2A"},
    {"Blade 2B", "Blade 2B"},
    {"Blade 3A", "Blade 3A"},
    {"Blade 3B", "Blade 3B"},
    {"Blade 4A", "Blade 4A"},
    {"Blade 4B", "Blade 4B"},
    {"Rotation", "Rotation"},
    {"Speed", "Speed"},
    {"Z", "Z"},
    {"Z LSB", "Z LSB"},
    {"Unknown", "Unknown"},
};

// True when the text equals any listed name, ignoring case.
bool IsAnyOf(const std::string& text, std::initializer_list<const char*> names)
{
    for (const char* name : names)
    {
        if (IsSameNameIgnoringCase(text, name))
        {
            return true;
        }
    }
    return false;
}
} // namespace

std::string GetChannelFunctionName(ChannelFunction function)
{
    // Values past the table give an empty string rather than reading out of range.
    return function < kChannelFunctionCount ? kNames[function].shortName : "";
}

std::string GetChannelFunctionLongName(ChannelFunction function)
{
    return function < kChannelFunctionCount ? kNames[function].longName : "";
}

ChannelFunction ParseChannelFunction(const std::string& text)
{
    std::string name = text;
    // Function Index is renamed, not returned, so it then resolves through the table loops as
    // Function Manual would.
    if (IsSameNameIgnoringCase(name, "Function Index"))
    {
        name = "Function Manual";
    }
    else if (IsAnyOf(name, {"Cold White", "Cold", "White", "White MSB"}))
    {
        // White aliases return at once, before the loops, so Cold or a plain White resolves to
        // cfColdWhite.
        return cfColdWhite;
    }
    else if (IsAnyOf(name, {"Cold White LSB", "Cold LSB", "White LSB"}))
    {
        return cfColdWhiteLsb;
    }
    // Every short name is tried before any long name, so text that is one row's short name and
    // another's long name resolves to the first row.
    for (uint32_t function = 0; function < cfUnknown; ++function)
    {
        if (IsSameNameIgnoringCase(name, kNames[function].shortName))
        {
            return static_cast<ChannelFunction>(function);
        }
    }
    // Example: Red MSB matches no short name and resolves here to the Red row.
    for (uint32_t function = 0; function < cfUnknown; ++function)
    {
        if (IsSameNameIgnoringCase(name, kNames[function].longName))
        {
            return static_cast<ChannelFunction>(function);
        }
    }
    // Unmatched text gives cfUnknown; the loops never test the cfUnknown row itself.
    return cfUnknown;
}
