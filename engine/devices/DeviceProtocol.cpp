/*
 * Stateless byte helpers for the interface protocol: they frame outgoing commands, read version
 * replies and look up model names.
 */
#include "engine/devices/DeviceProtocol.h"

size_t StuffFrame(const uint8_t* payload, size_t length, uint8_t* out)
{
    size_t written = 0;
    for (size_t i = 0; i < length; ++i)
    {
        // Both special bytes get a leading escape: payload 57 00 45 80 becomes 57 00 44 45 80 45,
        // six bytes for four.
        if (payload[i] == DeviceProtocol::kEscape || payload[i] == DeviceProtocol::kFrameEnd)
        {
            out[written++] = DeviceProtocol::kEscape;
        }
        out[written++] = payload[i];
    }
    out[written++] = DeviceProtocol::kFrameEnd;
    return written;
}

bool ReadVersionReply(const uint8_t* reply, size_t length, float minorUnits, float& version)
{
    if (!reply || length == 0)
    {
        return false;
    }
    const uint8_t minor = length >= 2 ? reply[1] : 0;
    // A reply of 3 25 read in hundredths gives 3.25.
    version = static_cast<float>(reply[0]) + static_cast<float>(minor) / minorUnits;
    return true;
}

bool TakesOneFramePerWrite(const uint8_t* reply, size_t length)
{
    if (!reply || length == 0)
    {
        return true;
    }
    const unsigned int minor = length >= 2 ? reply[1] : 0u;
    // The test is major times 100 plus minor. Reply 1 3 gives 103 and single frames, 1 4 gives 104
    // and packed writes, and 0 99 gives 99.
    return static_cast<unsigned int>(reply[0]) * 100u + minor <= 103u;
}

std::string InterfaceModelName(int code)
{
    static const char* const names[] = {
        "Unknown",  "DMX Out 1", "DMX Out 2", "DMX In/Out", "DMX Node",  "DMX Pro",    "DMX Pro Mk2",
        "DMX Mini", "DMX Wall",  "DMX Rack",  "DMX Stage",  "DMX Touch", "DMX Studio", "Dravlink",
    };
    if (code < 0 || code >= static_cast<int>(sizeof(names) / sizeof(names[0])))
    {
        return std::string();
    }
    return names[code];
}
