/*
 * Builds 160-bit SHA-1 digests from fields fed in as text, and converts digests to and from 40 hex
 * characters. CDigestBuilder keeps a boost SHA-1 hash behind a private Impl. GetDigest caches its
 * result until another field is added. A CDigest's text form is its five words as eight uppercase
 * hex digits each, which FromText parses back.
 */
#include "engine/Digest.h"

#include <boost/uuid/detail/sha1.hpp>

#include <cstdio>

struct CDigestBuilder::Impl
{
    boost::uuids::detail::sha1 hash;
    bool pending = true;
    CDigest digest;
};

std::string CDigest::ToText() const
{
    char buffer[41];
    // Five %08X words make exactly 40 characters, and with the terminator they fill the 41-byte
    // buffer.
    std::snprintf(buffer, sizeof(buffer), "%08X%08X%08X%08X%08X", m_words[0], m_words[1], m_words[2],
                  m_words[3], m_words[4]);
    return buffer;
}

void CDigest::FromText(const std::string& text)
{
    // Any other length leaves the digest unchanged. So does a chunk that fails to parse, because
    // the words are copied in only after all five have parsed.
    if (text.size() != 40)
    {
        return;
    }
    uint32_t words[5];
    for (int i = 0; i < 5; ++i)
    {
        unsigned int word = 0;
        if (std::sscanf(text.substr(i * 8, 8).c_str(), "%X", &word) != 1)
        {
            return;
        }
        words[i] = word;
    }
    for (int i = 0; i < 5; ++i)
    {
        m_words[i] = words[i];
    }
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

CDigestBuilder::CDigestBuilder() : m_impl(new Impl) {}

CDigestBuilder::~CDigestBuilder()
{
    delete m_impl;
}

void CDigestBuilder::AddString(const std::string& text)
{
    if (!text.empty())
    {
        m_impl->hash.process_bytes(text.data(), text.size());
    }
    m_impl->pending = true;
}

void CDigestBuilder::AddInt(int32_t value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "%i", value);
    AddString(buffer);
}

void CDigestBuilder::AddUnsigned(uint32_t value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "%u", value);
    AddString(buffer);
}

void CDigestBuilder::AddFloat(float value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%f", static_cast<double>(value));
    AddString(buffer);
}

void CDigestBuilder::AddDigest(const CDigest& digest)
{
    AddString(digest.ToText());
}

CDigest CDigestBuilder::GetDigest()
{
    // Computes only when a field was added since the last call; otherwise the cached digest is
    // returned.
    if (m_impl->pending)
    {
        boost::uuids::detail::sha1::digest_type words;
        m_impl->hash.get_digest(words);
        for (int i = 0; i < 5; ++i)
        {
            m_impl->digest.m_words[i] = words[i];
        }
        m_impl->pending = false;
    }
    return m_impl->digest;
}
