#pragma once

#include "util/DmxAddress.h"

#include <cstdint>

// One patched fixture: its address and the channels it covers.
class CFixture
{
public:
    CFixture(const CDmxAddress& address, uint32_t footprint) : m_address(address), m_footprint(footprint) {}
    virtual ~CFixture() = default;

    CDmxAddress GetAddress() const { return m_address; }
    uint32_t GetFootprint() const { return m_footprint; }

private:
    CDmxAddress m_address;
    uint32_t m_footprint;
};
