#pragma once

#include "util/TimeValue.h"

#include <string>

class CValue;
class TiXmlElement;

// Times of cues and cue changes come from two outside sources, the show file
// and the interface's messages. Both are checked here before they can reach
// a running fade: a duration has no don't-care fields, so the hours are
// not 24, minutes and seconds stay below 60 and the milliseconds below 1000.

// Whether a time from a message is a duration the cue engine can run with
// (its sign is the caller's business).
bool IsUsableCueTime(const CTimeValue& time);
// The same for a message's value, which must also be of the Time kind: the
// bytes of any other kind read as a time would silently zero the time they
// were meant to set.
bool IsUsableCueTime(const CValue& value);
// A time from a message, set when the value is a usable duration; otherwise
// the time is left alone and "A <owner> ignored a time that is not a
// duration" is logged under the source.
bool TakeMessageTime(const CValue& value, CTimeValue& time, const char* source, const char* owner);

// Reads the attribute as a time in the show file's form ("HH-MM-SS-hh",
// ':' also taken as the separator, the hundredths optional, a leading '-'
// for a negative time). True with the time set when the attribute is there
// and readable; false with the time unchanged otherwise, and a log line
// naming the element when the text is there but malformed.
bool ReadCueTime(const TiXmlElement* element, const char* name, CTimeValue& time);
