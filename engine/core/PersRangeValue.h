#pragma once

#include <cstdint>

// A personality value range as it travels in a message: three words that
// are copied and compared only as a whole.
class CPersRangeValue
{
public:
    static constexpr int kWords = 3;

    CPersRangeValue() = default;
    CPersRangeValue(uint32_t word0, uint32_t word1, uint32_t word2) : m_words{word0, word1, word2} {}

    uint32_t GetWord(int index) const { return index >= 0 && index < kWords ? m_words[index] : 0; }
    void SetWord(int index, uint32_t word)
    {
        if (index >= 0 && index < kWords)
        {
            m_words[index] = word;
        }
    }

    bool operator==(const CPersRangeValue& other) const
    {
        return m_words[0] == other.m_words[0] && m_words[1] == other.m_words[1] &&
               m_words[2] == other.m_words[2];
    }
    bool operator!=(const CPersRangeValue& other) const { return !(*this == other); }

private:
    uint32_t m_words[kWords] = {0, 0, 0};
};
