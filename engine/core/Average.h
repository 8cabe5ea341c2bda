#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A bounded set of samples and their mean. Once full, each new sample
// replaces the stored sample at the opposite extreme from the mean.
class CAverage
{
public:
    explicit CAverage(uint32_t maximumCount);

    void Add(float sample);
    float GetMean();
    uint32_t GetCount() const { return static_cast<uint32_t>(m_samples.size()); }

private:
    std::vector<float> m_samples;
    uint32_t m_maximumCount;
    bool m_changed = false;
    float m_mean = 0.0f;
};
