/*
 * Pins down the fixed-size binary record that carries client messages. WriteClientRecord must
 * reproduce stored golden files byte for byte. ReadClientRecord must decode those files, reject
 * anything shorter than kClientRecordSize, and read oversized or malformed input without failing.
 * Messages are built with the Message helper and decoded into a CClientMessage, which also takes
 * the sender's address. Round trips check floats, unsigned numbers, and text cut on a UTF-8
 * character boundary.
 */
#include "net/ClientRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// Reads a golden file from the test data folder. A missing file gives an empty vector, which the
// size assertions then report.
std::vector<uint8_t> Golden(const std::string& name)
{
    std::ifstream in(std::string(TAVRIK_TEST_DATA) + "/net/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Sets every header field, so each golden file checks where each field lands.
CClientMessage Message(int32_t classId, int32_t attribute, int32_t index1, int32_t index2, int32_t extra,
                       const CValue& value)
{
    CClientMessage message(classId, attribute);
    message.SetIndex1(index1);
    message.SetIndex2(index2);
    message.SetExtraIndex(extra);
    message.SetValue(value);
    return message;
}

CClientAddress Sender(uint8_t a, uint8_t b, uint8_t c, uint8_t d, uint16_t port)
{
    CClientAddress address;
    address.bytes[0] = a;
    address.bytes[1] = b;
    address.bytes[2] = c;
    address.bytes[3] = d;
    address.port = port;
    return address;
}
} // namespace

TEST(ClientRecord, WritesTheGoldenRecords)
{
    struct Case
    {
        const char* file;
        CClientMessage message;
    };
    const Case cases[] = {
        {"record-float.bin", Message(41, 23, 3, -1, 0, CValue(0.75f))},
        {"record-unsigned.bin", Message(11, 50, -1, -1, 0, CValue(static_cast<uint32_t>(1)))},
        {"record-string.bin", Message(43, 5, 12, 5, 7, CValue("abc"))},
        {"record-bool-false.bin", Message(11, 37, -1, -1, 0, CValue(false))},
        {"record-bool-true.bin", Message(41, 34, 0, -1, 0, CValue(true))},
        {"record-unknown.bin", Message(40, 66, -1, -1, 0, CValue(vtUnknown))},
    };
    for (const Case& c : cases)
    {
        const std::vector<uint8_t> golden = Golden(c.file);
        // Checked first, so that a missing or truncated file fails with its name rather than as a
        // byte mismatch.
        ASSERT_EQ(kClientRecordSize, golden.size()) << c.file;
        uint8_t record[kClientRecordSize];
        WriteClientRecord(c.message, record);
        EXPECT_EQ(golden, std::vector<uint8_t>(record, record + sizeof(record))) << c.file;
    }
}

TEST(ClientRecord, ReadsTheGoldenRecordsBack)
{
    const CClientAddress sender = Sender(192, 168, 1, 20, 5000);
    // One message object is reused across reads; each check after a read relies on that read
    // overwriting the values from the one before.
    CClientMessage message;
    const std::vector<uint8_t> text = Golden("record-string.bin");
    ASSERT_TRUE(ReadClientRecord(text.data(), text.size(), sender, message));
    EXPECT_EQ(43, message.GetClassId());
    EXPECT_EQ(5, message.GetAttribute());
    EXPECT_EQ(12, message.GetIndex1());
    EXPECT_EQ(5, message.GetIndex2());
    // -1 travels as 0xFFFF and reads back as 65535.
    EXPECT_EQ(65535, message.GetSubType());
    EXPECT_EQ(7, message.GetExtraIndex());
    EXPECT_EQ(CValue("abc"), message.GetValue());
    EXPECT_TRUE(sender == message.GetAddress());

    const std::vector<uint8_t> level = Golden("record-float.bin");
    ASSERT_TRUE(ReadClientRecord(level.data(), level.size(), sender, message));
    EXPECT_EQ(CValue(0.75f), message.GetValue());
    // Index2 was written as -1 in this file and reads back as 65535, like the sub type.
    EXPECT_EQ(65535, message.GetIndex2());

    for (const char* file : {"record-bool-false.bin", "record-bool-true.bin"})
    {
        const std::vector<uint8_t> flag = Golden(file);
        ASSERT_TRUE(ReadClientRecord(flag.data(), flag.size(), sender, message));
        EXPECT_EQ(vtBool, message.GetValue().GetType()) << file;
        // Each file's expected flag comes from its name.
        EXPECT_EQ(std::string(file) == "record-bool-true.bin", message.GetValue().GetBool()) << file;
    }
    // The Unknown kind is written as 37; its low four bits read as Bool.
    const std::vector<uint8_t> unknown = Golden("record-unknown.bin");
    ASSERT_TRUE(ReadClientRecord(unknown.data(), unknown.size(), sender, message));
    EXPECT_EQ(CValue(false), message.GetValue());
}

TEST(ClientRecord, HostileDatagramsAreReadSafely)
{
    const CClientAddress sender = Sender(10, 0, 0, 1, 7000);
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        bool taken;
        TValueType type;
        std::string text;
    };
    // Every datagram that is taken is a whole record: these are padded to
    // 1044 bytes with zeros.
    const auto whole = [](std::vector<uint8_t> bytes)
    {
        // Pads with zeros up to a whole record; bytes already present are kept.
        bytes.resize(kClientRecordSize, 0);
        return bytes;
    };
    // Twenty zero bytes: as long as a header, but far short of a record.
    std::vector<uint8_t> header(20, 0);
    std::vector<uint8_t> stringHeader = header;
    // The string cases are built on this header, which differs from the plain one only in byte 1.
    stringHeader[1] = 2;
    // A string whose stated length runs past the value field, which holds
    // no zero.
    std::vector<uint8_t> unterminated = stringHeader;
    // Bytes 12 and 13 give the stated length, here 0xFFFF. The rest of the record is filled with
    // 'a', so there is no terminating zero, and the text is expected to stop at the end of the
    // value field, kClientRecordValueSize characters.
    unterminated[12] = 0xFF;
    unterminated[13] = 0xFF;
    unterminated.resize(kClientRecordSize, 'a');
    // A string whose stated length is shorter than its text.
    std::vector<uint8_t> shortLength = stringHeader;
    shortLength[12] = 2;
    // Stated length 2 with three letters: the expected text is "xy", so the stated length bounds
    // the read.
    shortLength.insert(shortLength.end(), {'x', 'y', 'z', 0});
    // Length 1 and 0: no text.
    std::vector<uint8_t> lengthOne = stringHeader;
    lengthOne[12] = 1;
    lengthOne.push_back(0);
    // Bytes that are not UTF-8 arrive as text all the same.
    std::vector<uint8_t> latin1 = stringHeader;
    latin1[12] = 5;
    latin1.insert(latin1.end(), {'C', 'a', 'f', 0xE9, 0});
    // A record cut short: what peers send is always whole.
    std::vector<uint8_t> cut = whole(shortLength);
    // whole() pads to 1044 bytes, and dropping one leaves 1043, which must be rejected.
    cut.pop_back();
    // Cases not passed through whole() stay shorter than a record and must not be taken. "a string
    // record without its value field" is 24 bytes: a header plus four bytes.
    const Case cases[] = {
        {"empty", {}, false, vtUnknown, ""},
        {"one byte", {41}, false, vtUnknown, ""},
        {"19 bytes", std::vector<uint8_t>(19, 0xFF), false, vtUnknown, ""},
        {"header only", header, false, vtUnknown, ""},
        {"a string record without its value field", shortLength, false, vtUnknown, ""},
        {"one byte short of a record", cut, false, vtUnknown, ""},
        {"a record of zeros", whole(header), true, vtFloat, ""},
        {"2048 bytes of 0xFF", std::vector<uint8_t>(2048, 0xFF), true, vtUnknown, ""},
        {"unterminated string", unterminated, true, vtString, std::string(kClientRecordValueSize, 'a')},
        {"stated length shorter than the text", whole(shortLength), true, vtString, "xy"},
        {"string of length one", whole(lengthOne), true, vtUnknown, ""},
        {"string header without text", whole(stringHeader), true, vtUnknown, ""},
        {"latin-1 text", whole(latin1), true, vtString, "Caf\xC3\xA9"},
    };
    for (const Case& c : cases)
    {
        // A fresh message for each case, so no value left from an earlier case can satisfy the
        // type check.
        CClientMessage message;
        EXPECT_EQ(c.taken, ReadClientRecord(c.bytes.data(), c.bytes.size(), sender, message)) << c.name;
        if (!c.taken)
        {
            continue;
        }
        EXPECT_EQ(c.type, message.GetValue().GetType()) << c.name;
        // Text is compared only for string results; the other types carry none.
        if (c.type == vtString)
        {
            EXPECT_EQ(c.text, message.GetValue().GetText()) << c.name;
        }
    }
    CClientMessage message;
    // 2048 bytes of 0xFF, longer than a record, are taken. The class reads as 255 and the
    // attribute as 65535, so the class comes from one byte and the attribute from two, both
    // unsigned.
    const std::vector<uint8_t> flood(2048, 0xFF);
    ASSERT_TRUE(ReadClientRecord(flood.data(), flood.size(), sender, message));
    EXPECT_EQ(255, message.GetClassId());
    EXPECT_EQ(65535, message.GetAttribute());
}

TEST(ClientRecord, LongTextsAreCutOnACharacterAndRoundTrip)
{
    // 1022 ASCII bytes and a two-byte character: the character does not fit.
    const std::string text = std::string(1022, 'a') + "\xC3\xA9" + "tail";
    uint8_t record[kClientRecordSize];
    WriteClientRecord(Message(41, 5, 0, -1, 0, CValue(text)), record);
    CClientMessage message;
    ASSERT_TRUE(ReadClientRecord(record, sizeof(record), CClientAddress(), message));
    // Only the 1022 letters come back, so the cut drops the whole two-byte character instead of
    // leaving its first byte, and the text stays valid UTF-8.
    EXPECT_EQ(std::string(1022, 'a'), message.GetValue().GetText());

    // Quotes, angle brackets, an ampersand and multi-byte characters travel unchanged, with no
    // escaping in the record.
    const std::string hostile = "Caf\xC3\xA9 & <Bar> \"'\xE2\x82\xAC";
    WriteClientRecord(Message(41, 5, 0, -1, 0, CValue(hostile)), record);
    ASSERT_TRUE(ReadClientRecord(record, sizeof(record), CClientAddress(), message));
    EXPECT_EQ(hostile, message.GetValue().GetText());
}

TEST(ClientRecord, NumbersRoundTrip)
{
    uint8_t record[kClientRecordSize];
    CClientMessage message;
    // The values include zero, a negative, a fraction and a large number. Equality is exact, so
    // each float must come back unchanged.
    for (float level : {0.0f, 1.0f, -0.5f, 0.123456f, 1e9f})
    {
        WriteClientRecord(Message(41, 23, 1, 2, 3, CValue(level)), record);
        ASSERT_TRUE(ReadClientRecord(record, sizeof(record), CClientAddress(), message));
        EXPECT_EQ(CValue(level), message.GetValue());
    }
    // The unsigned range is covered at both ends, 0 and 4294967295.
    for (uint32_t number : {0u, 1u, 4294967295u, 123456789u})
    {
        WriteClientRecord(Message(41, 47, 1, 2, 3, CValue(number)), record);
        ASSERT_TRUE(ReadClientRecord(record, sizeof(record), CClientAddress(), message));
        EXPECT_EQ(CValue(number), message.GetValue());
    }
}
