/*
 * Produces the compact channel-code export, one byte per DMX channel, chosen from the class of the
 * wheel a range belongs to and the range's function. For each mode without cells, or once for a
 * model with no modes, WriteChannelCodeXml initialises the buffer, fills it from the model's
 * wheels and then the mode's, and formats it as hex. PutChannelCode keeps the first code it stores
 * for a channel, so the model's ranges win over the mode's.
 */
#include "engine/personality/PersChannelCodes.h"

#include "engine/personality/PersMode.h"
#include "engine/personality/PersModel.h"
#include "engine/personality/PersSlot.h"
#include "engine/personality/PersWheel.h"

#include <tinyxml.h>

#include <cstdio>

namespace
{
// Code of the first custom channel in a fill; once it is entered, later custom channels get 19.
const uint8_t kCodeCustom = 18;

// The code of a Control / Control LSB channel, or none for other functions.
bool ControlCode(ChannelFunction function, uint8_t coarse, uint8_t fine, uint8_t& code)
{
    if (function == cfControl)
    {
        code = coarse;
        return true;
    }
    if (function == cfControlLsb)
    {
        code = fine;
        return true;
    }
    return false;
}

struct SColourCode
{
    ChannelFunction coarse;
    uint8_t coarseCode;
    uint8_t fineCode;
};

// Each entry names the coarse function of a 16-bit colour pair. The fine function is the next enum
// value and gets fineCode.
const SColourCode kColourCodes[] = {
    {cfRed, 4, 36},
    {static_cast<ChannelFunction>(18), 5, 37},
    {static_cast<ChannelFunction>(20), 6, 38},
    {static_cast<ChannelFunction>(22), 8, 40},
    {static_cast<ChannelFunction>(26), 7, 39},
    {static_cast<ChannelFunction>(30), 68, 100},
    {static_cast<ChannelFunction>(32), 69, 101},
    {static_cast<ChannelFunction>(34), 70, 102},
};
} // namespace

bool GetChannelCode(UnitClass unitClass, const CDmxFunction& value, uint8_t& code, bool customSeen)
{
    const ChannelFunction function = value.GetFunction();
    switch (unitClass)
    {
    case ucPosition:
        // The case labels are ChannelFunction values compared as raw integers; any other function
        // on a position wheel gets no code.
        switch (static_cast<uint32_t>(function))
        {
        case 38:
            code = 2;
            return true;
        case 39:
            code = 34;
            return true;
        case 40:
            code = 3;
            return true;
        case 41:
            code = 35;
            return true;
        case 60:
            code = 20;
            return true;
        default:
            return false;
        }
    case ucDimmer:
    case ucFog:
        return ControlCode(function, 1, 33, code);
    case ucShutter:
        code = 12;
        return true;
    case ucIris:
        return ControlCode(function, 13, 45, code);
    case ucFocus:
        return ControlCode(function, 15, 47, code);
    case ucZoom:
        return ControlCode(function, 17, 49, code);
    case ucFrost:
        return ControlCode(function, 14, 46, code);
    case ucColourMix:
        for (const SColourCode& entry : kColourCodes)
        {
            if (function == entry.coarse)
            {
                code = entry.coarseCode;
                return true;
            }
            if (static_cast<uint32_t>(function) == static_cast<uint32_t>(entry.coarse) + 1)
            {
                code = entry.fineCode;
                return true;
            }
        }
        return false;
    case ucColourFix:
        code = 9;
        return true;
    case ucGobo:
        // Index MSB, rotation and the two rotate functions get 11, Index LSB gets 43, and every
        // other gobo function gets 10.
        if (function == cfIndexMsb || function == cfRotateCw || function == cfRotateCcw ||
            function == cfRotation)
        {
            code = 11;
        }
        else
        {
            code = function == cfIndexLsb ? 43 : 10;
        }
        return true;
    case ucPrism:
        code = 16;
        return true;
    case ucFan:
        return ControlCode(function, kCodeCustom, 50, code);
    case ucBarrel:
        code = 19;
        return true;
    case ucCustom:
        // The first custom range of a fill gets 18. Once any 18 has been entered, including one
        // from a fan Control channel, later ranges get 19.
        code = customSeen ? 19 : kCodeCustom;
        return true;
    case ucParked:
        // The code is chosen by the range's from value; for example, a from of 100 lies in 64..180
        // and gives 21.
        code = value.GetFrom() < 64 ? 20 : (value.GetFrom() <= 180 ? 21 : 22);
        return true;
    default:
        // CTC, lamp, reset, LAD, stand alone, display, macro, frame: the
        // channel is known to be used but has no code.
        return true;
    }
}

void PutChannelCode(uint8_t* buffer, uint8_t code, const CDmxFunction& value, uint32_t footprint)
{
    const uint32_t offset = value.GetOffset();
    // Channels past the footprint or past the 32 described are skipped, and a channel that already
    // holds a code keeps it.
    if (offset >= footprint || offset >= kChannelCodeCount || buffer[offset] != kChannelCodeNone)
    {
        return;
    }
    const ChannelFunction function = value.GetFunction();
    // These functions never get the falling flag, even on a range from 255 to 0.
    const bool directionless = function == cfOn || function == cfOff || function == cfRotateCw ||
                               function == cfRotateCcw || static_cast<uint32_t>(function) == 42;
    if (value.GetFrom() > value.GetTo() && !directionless)
    {
        // Example: code 4 on a range 255..0 is stored as 0x44.
        code = static_cast<uint8_t>(code + kChannelCodeFalling);
    }
    buffer[offset] = code;
}

void FillChannelCodes(CPersMode& object, uint8_t* buffer)
{
    const uint32_t footprint = static_cast<CPersSub&>(object).GetFootprint();
    bool customSeen = false;
    auto enter = [&](UnitClass unitClass, const CDmxFunction& value)
    {
        uint8_t code = kChannelCodeNone;
        if (GetChannelCode(unitClass, value, code, customSeen))
        {
            if (code == kCodeCustom)
            {
                // The flag is set even if PutChannelCode then skips the channel, so the next
                // custom channel still gets 19.
                customSeen = true;
            }
            PutChannelCode(buffer, code, value, footprint);
        }
    };
    // The wheel's own ranges are entered before those of its slots, so they win on a shared
    // channel.
    for (uint32_t w = 0; w < object.GetCountWheel(); ++w)
    {
        const CPersWheel* wheel = object.GetWheelByIndex(static_cast<int>(w));
        const UnitClass unitClass = wheel->GetWheelClass();
        for (uint32_t r = 0; r < wheel->GetCountRange(); ++r)
        {
            enter(unitClass, wheel->GetRangeValue(static_cast<int>(r)));
        }
        for (uint32_t s = 0; s < wheel->GetCountSlot(); ++s)
        {
            const CPersSlot* slot = wheel->GetSlot(static_cast<int>(s));
            for (uint32_t r = 0; r < slot->GetCountRange(); ++r)
            {
                enter(unitClass, slot->GetRange(static_cast<int>(r)));
            }
        }
    }
}

void InitChannelCodes(CPersModel& model, uint8_t* buffer, CPersMode* mode)
{
    for (uint32_t i = 0; i < kChannelCodeCount; ++i)
    {
        buffer[i] = kChannelCodeNone;
    }
    const uint32_t footprint = model.GetFootprint(mode);
    if (footprint < kChannelCodeCount)
    {
        // A zero byte ends the text. A footprint of 32 or more gets no mark here, and
        // FormatChannelCodes stops at 32.
        buffer[footprint] = 0;
    }
}

std::string FormatChannelCodes(const uint8_t* buffer)
{
    std::string text;
    // Example: bytes 02, 03 and 80 followed by the mark give "020380".
    for (uint32_t i = 0; i < kChannelCodeCount && buffer[i] != 0; ++i)
    {
        char digits[3];
        std::snprintf(digits, sizeof(digits), "%02X", buffer[i]);
        text += digits;
    }
    return text;
}

bool IsMatrixOnly(const CPersModel& model)
{
    // Cells on the model itself make it matrix only; a model with no modes and no cells is not.
    if (model.GetCountSub() > 0)
    {
        return true;
    }
    if (model.GetCountMode() == 0)
    {
        return false;
    }
    for (uint32_t i = 0; i < model.GetCountMode(); ++i)
    {
        if (model.GetMode(static_cast<int>(i))->GetCountSub() == 0)
        {
            return false;
        }
    }
    return true;
}

void WriteChannelCodeXml(CPersModel& model, TiXmlElement* element)
{
    if (!element)
    {
        return;
    }
    element->SetAttribute("label", model.GetLabel());
    // One byte more than the channels, for the end mark of a 32-channel
    // layout.
    uint8_t buffer[kChannelCodeCount + 1] = {0};
    // A model without modes is exported as one text placed directly in its element.
    if (model.GetCountMode() == 0)
    {
        InitChannelCodes(model, buffer, nullptr);
        FillChannelCodes(model, buffer);
        element->InsertEndChild(TiXmlText(FormatChannelCodes(buffer)));
        return;
    }
    for (uint32_t i = 0; i < model.GetCountMode(); ++i)
    {
        CPersMode* mode = model.GetMode(static_cast<int>(i));
        // Modes that have cells are left out of the export.
        if (mode->GetCountSub() != 0)
        {
            continue;
        }
        TiXmlElement child("mode");
        InitChannelCodes(model, buffer, mode);
        FillChannelCodes(model, buffer);
        FillChannelCodes(*mode, buffer);
        child.SetAttribute("label", mode->GetLabel());
        child.InsertEndChild(TiXmlText(FormatChannelCodes(buffer)));
        element->InsertEndChild(child);
    }
}
