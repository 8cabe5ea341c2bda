#pragma once

#include <cstdint>
#include <string>

// A fixed-point amount in ten-thousandths, set to whole hundredths.
class CAmount
{
public:
    CAmount() = default;

    // The count becomes the truncation of float(x + 0.005) * 100, times
    // 100; amounts beyond the 32-bit count are held at its ends.
    void Set(float number);
    void Add(const CAmount& other);
    // The count times the factor, truncated.
    void Scale(double factor);

    int32_t GetCount() const { return m_count; }
    // The whole part, truncated towards 0.
    int32_t GetWhole() const { return m_count / 10000; }
    // "%0.2f" of the amount rounded to hundredths.
    std::string ToText() const;

private:
    int32_t m_count = 0;
};
