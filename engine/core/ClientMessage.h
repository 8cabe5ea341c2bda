#pragma once

#include "engine/core/Value.h"

#include <cstdint>

// A remote peer on the local network: its four IPv4 address bytes (first
// byte most significant) and its UDP port.
struct CClientAddress
{
    uint8_t bytes[4] = {0, 0, 0, 0};
    uint16_t port = 0;

    // The four bytes as one number, first byte most significant: the order
    // in which the registry keeps its clients.
    uint32_t GetHost() const
    {
        return (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16) |
               (static_cast<uint32_t>(bytes[2]) << 8) | bytes[3];
    }
    void SetHost(uint32_t host)
    {
        bytes[0] = static_cast<uint8_t>(host >> 24);
        bytes[1] = static_cast<uint8_t>(host >> 16);
        bytes[2] = static_cast<uint8_t>(host >> 8);
        bytes[3] = static_cast<uint8_t>(host);
    }
    bool operator==(const CClientAddress& other) const
    {
        return GetHost() == other.GetHost() && port == other.port;
    }
};

// One record of the remote-control protocol: what a remote application asks
// of the playbacks, or what the program tells it. The playbacks build them;
// the UDP server carries them as fixed-size datagrams.
class CClientMessage
{
public:
    CClientMessage() = default;
    CClientMessage(int32_t classId, int32_t attribute);

    void Assign(const CClientMessage& other) { *this = other; }

    int32_t GetClassId() const { return m_classId; }
    void SetClassId(int32_t classId) { m_classId = classId; }
    // 0 marks a notification, which goes to every client.
    int32_t GetAttribute() const { return m_attribute; }
    void SetAttribute(int32_t attribute) { m_attribute = attribute; }
    int32_t GetIndex1() const { return m_index1; }
    void SetIndex1(int32_t index) { m_index1 = index; }
    int32_t GetIndex2() const { return m_index2; }
    void SetIndex2(int32_t index) { m_index2 = index; }
    int32_t GetSubType() const { return m_subType; }
    void SetSubType(int32_t subType) { m_subType = subType; }
    int32_t GetExtraIndex() const { return m_extraIndex; }
    void SetExtraIndex(int32_t index) { m_extraIndex = index; }
    CValue GetValue() const { return m_value; }
    void SetValue(const CValue& value) { m_value = value; }
    const CClientAddress& GetAddress() const { return m_address; }
    void SetAddress(const CClientAddress& address) { m_address = address; }

private:
    int32_t m_classId = 0;
    int32_t m_attribute = 0;
    int32_t m_index1 = -1;
    int32_t m_index2 = -1;
    int32_t m_subType = -1;
    int32_t m_extraIndex = 0;
    CValue m_value{vtUnknown};
    CClientAddress m_address;
};
