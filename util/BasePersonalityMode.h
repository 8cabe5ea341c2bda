#pragma once

#include <cstdint>
#include <string>

// Label and pixel-matrix settings shared by personality modes and models and
// their interface proxies.
class CBasePersonalityMode
{
public:
    // Matrix mapping code meaning "not set": a model then uses its own.
    static constexpr int32_t kMappingUnknown = 9;

    CBasePersonalityMode() = default;

    std::string GetLabel() const { return m_label; }
    int32_t GetMatrixWidth() const { return m_matrixWidth; }
    int32_t GetMatrixMapping() const { return m_matrixMapping; }

protected:
    std::string m_label;
    int32_t m_matrixMapping = kMappingUnknown;
    int32_t m_matrixWidth = 0;
};
