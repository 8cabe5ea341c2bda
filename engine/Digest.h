#pragma once

#include <cstdint>
#include <string>

// A 160-bit SHA-1 value. Engine parts and proxies compare these to decide
// whether a mirrored object must be fetched again.
class CDigest
{
public:
    CDigest() = default;

    std::string ToText() const;
    void FromText(const std::string& text);

    bool operator==(const CDigest& other) const;
    bool operator!=(const CDigest& other) const { return !(*this == other); }

    uint32_t m_words[5] = {0, 0, 0, 0, 0};
};

// Feeds fields into a SHA-1 hash by their text forms.
class CDigestBuilder
{
public:
    CDigestBuilder();
    ~CDigestBuilder();
    CDigestBuilder(const CDigestBuilder&) = delete;
    CDigestBuilder& operator=(const CDigestBuilder&) = delete;

    void AddString(const std::string& text);
    void AddInt(int32_t value);
    void AddUnsigned(uint32_t value);
    void AddFloat(float value);
    void AddDigest(const CDigest& digest);

    CDigest GetDigest();

private:
    struct Impl;
    Impl* m_impl;
};
