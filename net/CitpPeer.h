#pragma once

#include "util/TimeValue.h"

#include <cstdint>
#include <string>

// A device that answered on the network, as the CITP announcer heard it.
class CCitpPeer
{
public:
    CCitpPeer() = default;

    const std::string& GetLabel() const { return m_label; }
    void SetLabel(const std::string& label) { m_label = label; }
    const std::string& GetVersion() const { return m_version; }
    void SetVersion(const std::string& version) { m_version = version; }
    const std::string& GetOs() const { return m_os; }
    void SetOs(const std::string& os) { m_os = os; }
    const std::string& GetIp() const { return m_ip; }
    void SetIp(const std::string& ip) { m_ip = ip; }
    uint32_t GetPort() const { return m_port; }
    void SetPort(uint32_t port) { m_port = port; }
    // The program clock's time of day when the device was last heard.
    const CTimeValue& GetTimeStamp() const { return m_timeStamp; }
    void SetTimeStamp(const CTimeValue& time) { m_timeStamp = time; }
    // When it was last heard on a clock that never jumps, in seconds; what
    // the expiry measures.
    double GetHeardAt() const { return m_heardAt; }
    void SetHeardAt(double seconds) { m_heardAt = seconds; }

    // Label, version, os, ip and port; the times take no part.
    bool operator==(const CCitpPeer& other) const;
    bool operator!=(const CCitpPeer& other) const { return !(*this == other); }

private:
    std::string m_label;
    std::string m_version;
    std::string m_os;
    std::string m_ip;
    uint32_t m_port = 0;
    CTimeValue m_timeStamp;
    double m_heardAt = 0.0;
};
