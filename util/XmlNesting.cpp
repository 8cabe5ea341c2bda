#include "util/XmlNesting.h"

#include "util/Utf8.h"

#include <algorithm>
#include <cstring>

namespace
{
// Walks the text the way the XML reader tokenises it. Positions past the
// end read as zero bytes, as the reader's zero-padded buffer does, and the
// text ends at its first zero byte, where the reader stops.
class CNestingScan
{
public:
    CNestingScan(const std::string& text, size_t stopAbove)
        : m_text(ToValidUtf8(text)), m_end(std::min(m_text.size(), std::strlen(m_text.c_str()))),
          m_stopAbove(stopAbove)
    {
    }

    size_t Run();

private:
    unsigned char At(size_t p) const { return p < m_end ? static_cast<unsigned char>(m_text[p]) : 0; }
    bool StartsWith(size_t p, const char* tag, bool ignoreCase) const;
    static bool IsSpace(unsigned char c)
    {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    }
    // Byte-order marks count as white space to the reader, wherever they are.
    size_t SkipWhiteSpace(size_t p) const;
    // The reader takes bytes from 127 up as letters.
    static bool IsNameStart(unsigned char c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 127;
    }
    static bool IsNameChar(unsigned char c)
    {
        return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ':';
    }
    size_t Find(size_t p, const char* tag) const;
    size_t SkipToClose(size_t p) const;
    size_t SkipDeclaration(size_t p) const;
    size_t SkipDeclarationAttribute(size_t p) const;
    size_t SkipStartTag(size_t p, bool& selfClosing) const;

    std::string m_text;
    size_t m_end;
    size_t m_stopAbove;
};

bool CNestingScan::StartsWith(size_t p, const char* tag, bool ignoreCase) const
{
    for (size_t i = 0; tag[i] != '\0'; ++i)
    {
        unsigned char c = At(p + i);
        unsigned char t = static_cast<unsigned char>(tag[i]);
        if (ignoreCase)
        {
            c = (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
            t = (t >= 'A' && t <= 'Z') ? static_cast<unsigned char>(t - 'A' + 'a') : t;
        }
        if (c != t)
        {
            return false;
        }
    }
    return true;
}

size_t CNestingScan::SkipWhiteSpace(size_t p) const
{
    while (p < m_end)
    {
        if (At(p) == 0xEF &&
            ((At(p + 1) == 0xBB && At(p + 2) == 0xBF) || (At(p + 1) == 0xBF && At(p + 2) == 0xBE) ||
             (At(p + 1) == 0xBF && At(p + 2) == 0xBF)))
        {
            p += 3;
            continue;
        }
        if (!IsSpace(At(p)))
        {
            break;
        }
        ++p;
    }
    return p;
}

// The position just after the tag, or the end when the tag never comes.
size_t CNestingScan::Find(size_t p, const char* tag) const
{
    const size_t found = m_text.find(tag, p);
    return (found == std::string::npos || found >= m_end) ? m_end : found + std::strlen(tag);
}

// Just after the first '>', or the end.
size_t CNestingScan::SkipToClose(size_t p) const
{
    return Find(p, ">");
}

// The reader honours quotes in a declaration only in the values of its
// version, encoding and standalone attributes; elsewhere it reads up to the
// first '>'.
size_t CNestingScan::SkipDeclaration(size_t p) const
{
    p += 5;
    while (p < m_end)
    {
        if (At(p) == '>')
        {
            return p + 1;
        }
        p = SkipWhiteSpace(p);
        if (StartsWith(p, "version", true) || StartsWith(p, "encoding", true) ||
            StartsWith(p, "standalone", true))
        {
            p = SkipDeclarationAttribute(p);
        }
        else
        {
            while (p < m_end && At(p) != '>' && !IsSpace(At(p)))
            {
                ++p;
            }
        }
    }
    return m_end;
}

size_t CNestingScan::SkipDeclarationAttribute(size_t p) const
{
    while (p < m_end && IsNameChar(At(p)))
    {
        ++p;
    }
    p = SkipWhiteSpace(p);
    if (At(p) != '=')
    {
        // The reader gives up here; going on from this point can only find
        // more markup than it would.
        return p;
    }
    p = SkipWhiteSpace(p + 1);
    const unsigned char quote = At(p);
    if (quote == '\'' || quote == '"')
    {
        const char tag[2] = {static_cast<char>(quote), '\0'};
        return Find(p + 1, tag);
    }
    while (p < m_end && !IsSpace(At(p)) && At(p) != '/' && At(p) != '>' && At(p) != '\'' && At(p) != '"')
    {
        ++p;
    }
    return p;
}

// From just after the '<' of an element: past its '>', telling whether it
// closed itself. A quote in a tag is either the start of an attribute value,
// which the reader skips to the matching quote, or an error that ends the
// reading, after which nothing counts.
size_t CNestingScan::SkipStartTag(size_t p, bool& selfClosing) const
{
    selfClosing = false;
    while (p < m_end)
    {
        const unsigned char c = At(p);
        if (c == '\'' || c == '"')
        {
            const char tag[2] = {static_cast<char>(c), '\0'};
            p = Find(p + 1, tag);
        }
        else if (c == '/' && At(p + 1) == '>')
        {
            selfClosing = true;
            return p + 2;
        }
        else if (c == '>')
        {
            return p + 1;
        }
        else
        {
            ++p;
        }
    }
    return m_end;
}

size_t CNestingScan::Run()
{
    size_t depth = 0;
    size_t deepest = 0;
    size_t p = 0;
    while (p < m_end)
    {
        if (At(p) != '<')
        {
            // Text runs to the next '<'.
            const size_t next = m_text.find('<', p);
            p = (next == std::string::npos || next >= m_end) ? m_end : next;
            continue;
        }
        if (At(p + 1) == '/')
        {
            // An end tag; at the top level the reader skips it as unknown.
            depth = depth > 0 ? depth - 1 : 0;
            p = SkipToClose(p + 2);
        }
        else if (StartsWith(p, "<?xml", true))
        {
            p = SkipDeclaration(p);
        }
        else if (StartsWith(p, "<!--", false))
        {
            p = Find(p + 4, "-->");
        }
        else if (StartsWith(p, "<![CDATA[", false))
        {
            p = Find(p + 9, "]]>");
        }
        else if (IsNameStart(At(p + 1)))
        {
            bool selfClosing = false;
            p = SkipStartTag(p + 1, selfClosing);
            deepest = std::max(deepest, depth + 1);
            if (!selfClosing)
            {
                ++depth;
            }
            if (deepest > m_stopAbove)
            {
                return m_stopAbove + 1;
            }
        }
        else
        {
            // "<!" markup, "<?" other than a declaration, or a '<' before
            // something that cannot start a name: read up to the first '>'.
            p = SkipToClose(p + 1);
        }
    }
    return deepest;
}
} // namespace

size_t MeasureXmlNesting(const std::string& text, size_t stopAbove)
{
    CNestingScan scan(text, stopAbove);
    return scan.Run();
}
