#pragma once

#include "util/Sha1.h"

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <string>
#include <vector>

class CDate;
class CRgba;
class CTimeValue;
class CValue;

// A 160-bit SHA-1 value. Engine parts and proxies compare these to decide
// whether a mirrored object must be fetched again.
class CDigest
{
public:
    CDigest() = default;

    // 40 upper-case hexadecimal digits, word 0 first.
    std::string ToText() const;
    // False, leaving the digest unchanged, unless the text is 40 hexadecimal
    // digits (either case).
    bool FromText(const std::string& text);

    bool operator==(const CDigest& other) const;
    bool operator!=(const CDigest& other) const { return !(*this == other); }

    uint32_t m_words[5] = {0, 0, 0, 0, 0};
};

// Feeds fields into a SHA-1 hash by their text forms. Nothing is fed between
// fields, so the engine object and the proxy that mirrors it must feed the
// same fields in the same order to agree.
class CDigestBuilder
{
public:
    CDigestBuilder() = default;
    CDigestBuilder(const CDigestBuilder&) = delete;
    CDigestBuilder& operator=(const CDigestBuilder&) = delete;

    void AddString(const std::string& text);
    void AddInt(int32_t value);
    void AddUnsigned(uint32_t value);
    void AddFixtureClass(uint32_t fixtureClass);
    void AddPlayState(uint32_t playState);
    void AddFloat(float value);
    void AddDigest(const CDigest& digest);
    void AddDate(const CDate& date);
    void AddTime(const CTimeValue& time);
    void AddRgba(const CRgba& colour);
    void AddPath(const boost::filesystem::path& path);
    // A typed value by its display text.
    void AddValue(const CValue& value);
    // A personality reference by its quoted text; the engine's and the
    // interface's references give the same text, so both feed the same bytes.
    template <typename TReference> void AddPersRef(const TReference& reference)
    {
        AddString(reference.GetText());
    }
    template <typename TReference> void AddPrxPersRef(const TReference& reference)
    {
        AddString(reference.GetText());
    }

    // The digests of a list of parts, in list order.
    template <typename TPart> void AddDigests(const std::vector<TPart*>& parts)
    {
        for (TPart* part : parts)
        {
            AddDigest(part->GetDigest());
        }
    }

    // The digest of everything fed; later calls return the same digest.
    CDigest GetDigest();

private:
    SHA1 m_hash;
    bool m_pending = true;
    CDigest m_digest;
};
