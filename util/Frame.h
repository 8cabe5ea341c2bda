/*
 * Holds a framing-shutter module as nine float levels in one array indexed by the enum, so the
 * operators, Parse and GetText can loop over all of them alike. The named getters and setters wrap
 * that array, and the setters clamp through Set.
 */
#pragma once

#include <string>

// The state of a framing-shutter module: four pairs of blades and the
// module's rotation, each a level 0..1.
class CFrame
{
public:
    // The order here is the order of the levels in the array and in the text of Parse and GetText;
    // kValues is their count, nine.
    enum
    {
        kBlade1A,
        kBlade1B,
        kBlade2A,
        kBlade2B,
        kBlade3A,
        kBlade3B,
        kBlade4A,
        kBlade4B,
        kRotation,
        kValues
    };

    CFrame();

    float GetBlade1A() const { return m_values[kBlade1A]; }
    float GetBlade1B() const { return m_values[kBlade1B]; }
    float GetBlade2A() const { return m_values[kBlade2A]; }
    float GetBlade2B() const { return m_values[kBlade2B]; }
    float GetBlade3A() const { return m_values[kBlade3A]; }
    float GetBlade3B() const { return m_values[kBlade3B]; }
    float GetBlade4A() const { return m_values[kBlade4A]; }
    float GetBlade4B() const { return m_values[kBlade4B]; }
    float GetRotation() const { return m_values[kRotation]; }
    void SetBlade1A(float level) { Set(kBlade1A, level); }
    void SetBlade1B(float level) { Set(kBlade1B, level); }
    void SetBlade2A(float level) { Set(kBlade2A, level); }
    void SetBlade2B(float level) { Set(kBlade2B, level); }
    void SetBlade3A(float level) { Set(kBlade3A, level); }
    void SetBlade3B(float level) { Set(kBlade3B, level); }
    void SetBlade4A(float level) { Set(kBlade4A, level); }
    void SetBlade4B(float level) { Set(kBlade4B, level); }
    void SetRotation(float level) { Set(kRotation, level); }

    bool operator==(const CFrame& other) const;
    bool operator!=(const CFrame& other) const { return !(*this == other); }
    bool operator<(const CFrame& other) const;
    CFrame& operator*=(float factor);
    CFrame& operator+=(const CFrame& other);
    CFrame& operator-=(const CFrame& other);

    int Parse(const std::string& text);
    std::string GetText() const;

private:
    void Set(int index, float level);
    // Used only to order frames in operator<.
    float Sum() const;

    // Indexed by the enum: the eight blades first, rotation at kRotation.
    float m_values[kValues];
};
