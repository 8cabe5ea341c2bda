#pragma once

#include "engine/core/ClientMessage.h"

#include <cstddef>
#include <cstdint>

// The wire form of a remote-control record: 1044 bytes, little-endian, a
// 20-byte header and a 1024-byte value field.
const size_t kClientRecordSize = 1044;
const size_t kClientRecordHeaderSize = 20;
const size_t kClientRecordValueSize = 1024;

// Fills the record; every byte no field sets is 0. A text longer than the
// value field keeps its first 1023 bytes, cut on a character boundary.
void WriteClientRecord(const CClientMessage& message, uint8_t* record);

// Reads a received datagram of the given length as a record; a longer one
// is cut to the record, and a text is read only within the value field and
// its stated length. False for a datagram shorter than a whole record.
bool ReadClientRecord(const uint8_t* bytes, size_t length, const CClientAddress& sender,
                      CClientMessage& message);
