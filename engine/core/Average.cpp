/*
 * Keeps at most maximumCount samples and a cached mean that is recomputed only after an Add. Once
 * the set is full, a sample above the mean replaces the smallest stored sample and any other
 * sample replaces the largest, so the set follows new readings without growing.
 */
#include "engine/core/Average.h"

// A maximum of 0 is raised to 1, so a full set always holds a sample for Add to replace.
CAverage::CAverage(uint32_t maximumCount) : m_maximumCount(maximumCount < 1 ? 1 : maximumCount)
{
    m_samples.reserve(m_maximumCount);
}

void CAverage::Add(float sample)
{
    if (m_samples.size() < m_maximumCount)
    {
        m_samples.push_back(sample);
    }
    else
    {
        // Example: {1, 2, 9} has mean 4, so adding 5 replaces the 1 and adding 3 would replace the
        // 9. On ties the first index wins.
        const float mean = GetMean();
        size_t victim = 0;
        if (mean < sample)
        {
            for (size_t i = 1; i < m_samples.size(); ++i)
            {
                if (m_samples[i] < m_samples[victim])
                {
                    victim = i;
                }
            }
        }
        else
        {
            for (size_t i = 1; i < m_samples.size(); ++i)
            {
                if (m_samples[i] > m_samples[victim])
                {
                    victim = i;
                }
            }
        }
        m_samples[victim] = sample;
    }
    m_changed = true;
}

float CAverage::GetMean()
{
    if (m_samples.empty())
    {
        // With no samples the mean is 0. Samples are never removed, so this only happens before
        // the first Add.
        return m_mean;
    }
    if (m_changed)
    {
        double sum = 0.0;
        for (float sample : m_samples)
        {
            sum += sample;
        }
        m_mean = static_cast<float>(sum / static_cast<double>(m_samples.size()));
        m_changed = false;
    }
    return m_mean;
}
