#pragma once

#include "engine/core/AttributeVocabulary.h"
#include "engine/personality/DmxFunction.h"

#include <cstdint>
#include <string>

class CPersMode;
class CPersModel;
class TiXmlElement;

// The compact export of a fixture type: per model (or per mode) one byte
// per DMX channel saying what the channel does, written as hexadecimal.
// Only the first 32 channels are described.
const uint32_t kChannelCodeCount = 32;
// A channel that no range describes.
const uint8_t kChannelCodeNone = 0x80;
// Added to a code whose range runs downwards.
const uint8_t kChannelCodeFalling = 0x40;

// True when the model has cells of its own, or modes that all have cells:
// pixel layouts are not exported.
bool IsMatrixOnly(const CPersModel& model);
// Fills the model element the manufacturer export created.
void WriteChannelCodeXml(CPersModel& model, TiXmlElement* element);
// All bytes "no code", with an end mark at the footprint when below 32.
void InitChannelCodes(CPersModel& model, uint8_t* buffer, CPersMode* mode);
// Enters the codes of the object's own wheels (a model or a mode; cells are
// not looked at). The first code entered for a channel stays.
void FillChannelCodes(CPersMode& object, uint8_t* buffer);
void PutChannelCode(uint8_t* buffer, uint8_t code, const CDmxFunction& value, uint32_t footprint);
// The code of one range of a wheel of the given class; false when the range
// gets none. A true answer may leave the code at "no code".
bool GetChannelCode(UnitClass unitClass, const CDmxFunction& value, uint8_t& code, bool customSeen);
// The bytes up to the end mark (at most 32) as "%02X" each.
std::string FormatChannelCodes(const uint8_t* buffer);
