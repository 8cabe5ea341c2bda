/*
 * Writes and reads the 40-digit text form of a digest, and feeds typed fields into the hash as
 * text. Every Add function formats its value and hands the bytes to AddString, which marks the
 * builder as having unread input. GetDigest finalises the hash only while that mark is set.
 */
#include "engine/core/Digest.h"

#include "engine/core/Value.h"

#include "util/Date.h"
#include "util/Rgba.h"
#include "util/TimeValue.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

std::string CDigest::ToText() const
{
    // Five words of eight digits make 40 characters plus the terminator, which fits in 48.
    char buffer[48];
    std::snprintf(buffer, sizeof(buffer), "%08X%08X%08X%08X%08X", m_words[0], m_words[1], m_words[2],
                  m_words[3], m_words[4]);
    return buffer;
}

bool CDigest::FromText(const std::string& text)
{
    if (text.size() != 40)
    {
        return false;
    }
    // Every character is checked before any word is parsed, so a bad text leaves all five words as
    // they were, and strtoul never meets a sign or a blank.
    for (char c : text)
    {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
        {
            return false;
        }
    }
    for (int i = 0; i < 5; ++i)
    {
        m_words[i] = static_cast<uint32_t>(std::strtoul(text.substr(i * 8, 8).c_str(), nullptr, 16));
    }
    return true;
}

bool CDigest::operator==(const CDigest& other) const
{
    for (int i = 0; i < 5; ++i)
    {
        if (m_words[i] != other.m_words[i])
        {
            return false;
        }
    }
    return true;
}

void CDigestBuilder::AddString(const std::string& text)
{
    m_hash.Input(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    m_pending = true;
}

void CDigestBuilder::AddInt(int32_t value)
{
    char buffer[16];
    // "-2147483648" needs 12 bytes with its terminator. Fields follow each other with no
    // separator, so AddInt(12) then AddInt(3) feeds the same bytes as AddInt(1) then AddInt(23).
    std::snprintf(buffer, sizeof(buffer), "%i", value);
    AddString(buffer);
}

void CDigestBuilder::AddUnsigned(uint32_t value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "%u", value);
    AddString(buffer);
}

void CDigestBuilder::AddFixtureClass(uint32_t fixtureClass)
{
    AddUnsigned(fixtureClass);
}

void CDigestBuilder::AddPlayState(uint32_t playState)
{
    AddUnsigned(playState);
}

void CDigestBuilder::AddFloat(float value)
{
    char buffer[512];
    // %f writes six decimals, so floats that differ only below that feed the same text; the
    // largest float gives 39 whole digits, well inside the buffer.
    std::snprintf(buffer, sizeof(buffer), "%f", static_cast<double>(value));
    AddString(buffer);
}

void CDigestBuilder::AddDigest(const CDigest& digest)
{
    AddString(digest.ToText());
}

void CDigestBuilder::AddDate(const CDate& date)
{
    AddString(date.GetText());
}

void CDigestBuilder::AddTime(const CTimeValue& time)
{
    AddString(time.GetStorageText());
}

void CDigestBuilder::AddRgba(const CRgba& colour)
{
    AddString(colour.GetHexText());
}

void CDigestBuilder::AddPath(const boost::filesystem::path& path)
{
    AddString(path.string());
}

CDigest CDigestBuilder::GetDigest()
{
    if (m_pending)
    {
        uint32_t words[5];
        // When the hash gives no result, the digest keeps its earlier words; either way the input
        // counts as read.
        if (m_hash.Result(words))
        {
            for (int i = 0; i < 5; ++i)
            {
                m_digest.m_words[i] = words[i];
            }
        }
        m_pending = false;
    }
    return m_digest;
}

void CDigestBuilder::AddValue(const CValue& value)
{
    AddString(value.GetDisplayText());
}
