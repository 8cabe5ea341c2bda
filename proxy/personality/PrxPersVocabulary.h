#pragma once

#include "engine/core/CmdVocabulary.h"

#include <cstdint>
#include <string>

// The commands and change codes of the personality mirror that have no name
// in the shared vocabularies, and the label orders its lookups use.
namespace PrxPers
{
// Commands.
const TCmdCommand kMoveSub = static_cast<TCmdCommand>(50);
const TCmdCommand kClearSlots = static_cast<TCmdCommand>(79);
const TCmdCommand kClearRanges = static_cast<TCmdCommand>(80);
const TCmdCommand kClearColours = static_cast<TCmdCommand>(85);
const TCmdCommand kRemoveChange = static_cast<TCmdCommand>(136);
const TCmdCommand kGetNotes = static_cast<TCmdCommand>(142);
const TCmdCommand kSetNotes = static_cast<TCmdCommand>(143);
const TCmdCommand kResyncPoll = TCmdCommand::ccGetLoop;
const TCmdCommand kSetDate = static_cast<TCmdCommand>(185);
const TCmdCommand kSave = static_cast<TCmdCommand>(310);
const TCmdCommand kSetMatrixMapping = static_cast<TCmdCommand>(343);
const TCmdCommand kSetMatrixWidth = static_cast<TCmdCommand>(345);
const TCmdCommand kSetSlotRangeOffsets = static_cast<TCmdCommand>(372);
const TCmdCommand kSetRangeOffsets = static_cast<TCmdCommand>(373);
const TCmdCommand kResyncDone = static_cast<TCmdCommand>(445);
const TCmdCommand kGetDateAndTime = static_cast<TCmdCommand>(458);
const TCmdCommand kGetOffsetAndFunction = static_cast<TCmdCommand>(459);

// Change codes.
const int kCodeFunction = 22;
const int kCodeResynced = 69;
const int kCodeFixtureClass = 96;
const int kCodeDate = 105;
const int kCodeMatrixMapping = 181;
const int kCodeMatrixWidth = 182;
const int kCodeChangeLog = 204;
const int kCodePart = 203;
const int kCodeColour = 517;
const int kCodeChannels = 1000;

// Whether a sorts before b: byte by byte after upper-casing a to z, bytes
// taken as signed (so 0x80 and up sort before every ASCII character), the
// shorter first when one is the start of the other.
bool IsLabelLess(const std::string& a, const std::string& b);
// Equal without regard to the case of a to z, lengths equal.
bool IsSameLabel(const std::string& a, const std::string& b);
} // namespace PrxPers
