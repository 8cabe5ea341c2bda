#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The interface's wire protocol: one-byte commands framed by escaping.
namespace DeviceProtocol
{
const uint8_t kEscape = 0x44;      // "D": the next byte is taken literally
const uint8_t kFrameEnd = 0x45;    // "E": ends a frame
const uint8_t kSetChannel = 0x57;  // "W": address high, address low, level
const uint8_t kSetRun = 0x59;      // "Y": address high, address low, count, levels
const uint8_t kKeepAlive = 0x48;   // "H"
const uint8_t kGetFirmware = 0x67; // "g": answers major, minor
const uint8_t kGetPcb = 0x55;      // "U": answers major, minor

const int kChannels = 512;
const int kMaxRun = 24;
// The longest frame: a full run with every byte escaped, plus the frame end.
const size_t kMaxFrame = 2 * (4 + kMaxRun) + 1;
} // namespace DeviceProtocol

// Escapes the payload into `out` (room for 2 x length + 1 bytes), putting
// 0x44 before every 0x44 or 0x45, and appends the frame end. Returns the
// number of bytes written.
size_t StuffFrame(const uint8_t* payload, size_t length, uint8_t* out);

// Reads the answer to "g" (firmware, minor in hundredths: 1 4 is 1.04) or
// "U" (PCB, minor in tenths: 2 1 is 2.1): byte 0 the major, byte 1 the minor,
// 0 when only one byte came. Extra bytes are ignored. False, leaving the
// version as it was, when the reply is empty.
bool ReadVersionReply(const uint8_t* reply, size_t length, float minorUnits, float& version);

// Whether firmware of that reply takes one frame per write: version 1.03 or
// older, an empty reply (an unread version) included. Judged on the bytes,
// so no rounding of the version as a float can change the answer.
bool TakesOneFramePerWrite(const uint8_t* reply, size_t length);

// The names of the maker's interface models; the empty text outside 0..13.
std::string InterfaceModelName(int code);
const int kInterfaceModelDravlink = 13;
