/*
 * Converts remote-control messages to and from fixed-size little-endian records. WriteClientRecord
 * zeroes the record, puts the header fields at fixed offsets and encodes the value by its type,
 * cutting a text to fit the value field. ReadClientRecord does the reverse, filling a message
 * stamped with the sender's address. The helpers in the anonymous namespace handle the byte order.
 * Both directions share the same offsets: class id 0, type 1, attribute 2, index1 4, index2 6,
 * subtype 8, value length 12, extra index 14, value from 20.
 */
#include "net/ClientRecord.h"

#include "util/Utf8.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
void Put16(uint8_t* at, int32_t value)
{
    // Only the low 16 bits are kept, lowest byte first; -1 is stored as FF FF, and Get16 reads
    // those bytes back as 65535.
    const uint32_t bits = static_cast<uint32_t>(value);
    at[0] = static_cast<uint8_t>(bits);
    at[1] = static_cast<uint8_t>(bits >> 8);
}

void Put32(uint8_t* at, uint32_t value)
{
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
    at[2] = static_cast<uint8_t>(value >> 16);
    at[3] = static_cast<uint8_t>(value >> 24);
}

uint16_t Get16(const uint8_t* at)
{
    return static_cast<uint16_t>(at[0] | (at[1] << 8));
}

uint32_t Get32(const uint8_t* at)
{
    return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) |
           (static_cast<uint32_t>(at[2]) << 16) | (static_cast<uint32_t>(at[3]) << 24);
}

// The longest start of the text that fits the bytes and ends on a whole
// character.
std::string CutOnCharacter(const std::string& text, size_t bytes)
{
    if (text.size() <= bytes)
    {
        return text;
    }
    // Cutting at index bytes drops text[bytes] and everything after it. If that byte continues a
    // character, the loop walks back to the character's lead byte so the whole character goes.
    // Example: with bytes 1023 and a two-byte character at 1022-1023, end becomes 1022 and 1022
    // bytes are kept.
    size_t end = bytes;
    // Step back over continuation bytes to the start of the cut character.
    while (end > 0 && (static_cast<uint8_t>(text[end]) & 0xC0) == 0x80)
    {
        --end;
    }
    return text.substr(0, end);
}
} // namespace

void WriteClientRecord(const CClientMessage& message, uint8_t* record)
{
    // Zeroing first leaves bytes 10-11 and 16-19 at zero. It also ends a text with a zero byte,
    // since at most 1023 text bytes are copied.
    std::memset(record, 0, kClientRecordSize);
    const CValue value = message.GetValue();
    record[0] = static_cast<uint8_t>(message.GetClassId());
    record[1] = static_cast<uint8_t>(value.GetType());
    Put16(record + 2, message.GetAttribute());
    Put16(record + 4, message.GetIndex1());
    Put16(record + 6, message.GetIndex2());
    Put16(record + 8, message.GetSubType());
    Put16(record + 14, message.GetExtraIndex());
    uint8_t* field = record + kClientRecordHeaderSize;
    uint32_t length = 0;
    switch (value.GetType())
    {
    case vtFloat:
    {
        const float number = value.GetFloat();
        uint32_t bits = 0;
        std::memcpy(&bits, &number, sizeof(bits));
        Put32(field, bits);
        length = 4;
        break;
    }
    case vtUnsigned:
        Put32(field, value.GetUnsigned());
        length = 4;
        break;
    case vtBool:
        // The same 32-bit word the reader takes, so a Bool answer arrives.
        Put32(field, value.GetBool() ? 1u : 0u);
        length = 4;
        break;
    case vtString:
    {
        const std::string text = CutOnCharacter(value.GetText(), kClientRecordValueSize - 1);
        std::memcpy(field, text.data(), text.size());
        // The stated length counts the terminating zero: "abc" gives 4.
        length = static_cast<uint32_t>(text.size() + 1);
        break;
    }
    default:
        break;
    }
    // Written after the switch so each branch only sets length; a type with no branch leaves
    // length 0 and an empty field.
    Put16(record + 12, static_cast<int32_t>(length));
}

bool ReadClientRecord(const uint8_t* bytes, size_t length, const CClientAddress& sender,
                      CClientMessage& message)
{
    // Every peer sends whole records: anything shorter is no record (a
    // few bytes must never make the registry answer with whole records).
    if (!bytes || length < kClientRecordSize)
    {
        return false;
    }
    // A long datagram is cut to the record.
    uint8_t record[kClientRecordSize];
    std::memset(record, 0, sizeof(record));
    // length is at least kClientRecordSize here, so received is always the full record size.
    const size_t received = std::min(length, kClientRecordSize);
    std::memcpy(record, bytes, received);

    message = CClientMessage(record[0], Get16(record + 2));
    message.SetIndex1(Get16(record + 4));
    message.SetIndex2(Get16(record + 6));
    message.SetSubType(Get16(record + 8));
    message.SetExtraIndex(Get16(record + 14));
    message.SetAddress(sender);

    const uint8_t* field = record + kClientRecordHeaderSize;
    const size_t stated = Get16(record + 12);
    // Only the low four bits of the type byte choose the value's type.
    switch (record[1] & 0x0F)
    {
    case vtFloat:
    {
        const uint32_t bits = Get32(field);
        float number = 0.0f;
        std::memcpy(&number, &bits, sizeof(number));
        message.SetValue(CValue(number));
        break;
    }
    case vtUnsigned:
        message.SetValue(CValue(Get32(field)));
        break;
    case vtString:
    {
        // Only what arrived, only what the length states, only the field.
        const size_t available = std::min(received - kClientRecordHeaderSize, kClientRecordValueSize);
        // Example: a stated length of 6 for "hello" plus its zero gives limit 6; memchr finds the
        // zero at 5, so the text is 5 bytes. With no zero within the limit, all limit bytes are
        // taken. A stated 0 or 1 gives an unknown value.
        const size_t limit = std::min(stated, available);
        if (stated > 1 && limit > 0)
        {
            const uint8_t* end = static_cast<const uint8_t*>(std::memchr(field, 0, limit));
            const size_t size = end ? static_cast<size_t>(end - field) : limit;
            // The bytes go through ToValidUtf8 before they become the value.
            message.SetValue(CValue(ToValidUtf8(std::string(reinterpret_cast<const char*>(field), size))));
        }
        else
        {
            message.SetValue(CValue(vtUnknown));
        }
        break;
    }
    case vtBool:
        message.SetValue(CValue(Get32(field) != 0));
        break;
    default:
        message.SetValue(CValue(vtUnknown));
        break;
    }
    return true;
}
