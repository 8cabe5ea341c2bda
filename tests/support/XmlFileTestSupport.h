#pragma once

#include "util/XmlFile.h"

#include <tinyxml.h>

#include <fstream>
#include <iterator>
#include <string>

// Lowers the size limit of the XML reader for one scope, so a test can see
// what a writer does with a file that would not read back.
class CScopedXmlLimit
{
public:
    explicit CScopedXmlLimit(size_t bytes) : m_previous(SetMaxXmlFileBytes(bytes)) {}
    ~CScopedXmlLimit() { SetMaxXmlFileBytes(m_previous); }
    CScopedXmlLimit(const CScopedXmlLimit&) = delete;
    CScopedXmlLimit& operator=(const CScopedXmlLimit&) = delete;

private:
    size_t m_previous;
};

// Text content keeps its blanks and line breaks for one scope, as it does
// in the program once the show-file manager exists.
class CScopedWhiteSpaceKept
{
public:
    CScopedWhiteSpaceKept() : m_previous(TiXmlBase::IsWhiteSpaceCondensed())
    {
        TiXmlBase::SetCondenseWhiteSpace(false);
    }
    ~CScopedWhiteSpaceKept() { TiXmlBase::SetCondenseWhiteSpace(m_previous); }
    CScopedWhiteSpaceKept(const CScopedWhiteSpaceKept&) = delete;
    CScopedWhiteSpaceKept& operator=(const CScopedWhiteSpaceKept&) = delete;

private:
    bool m_previous;
};

// Text no writer may spoil: UTF-8 beyond ASCII, Latin-1 bytes (which come
// back converted), markup characters, entity look-alikes, control
// characters, a long run, and a character cut short at the end.
inline std::string HostileText(size_t longRun = 20000)
{
    std::string text =
        "Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xAD Caf\xE9 \xAB\xBB & &amp; <b> \"q\" 'a' &#x41; ]]> -- ";
    text += "\t\n\r end ";
    text += std::string(longRun, 'x');
    text += "\xED";
    return text;
}

// The bytes of a golden file in tests/data.
inline std::string ReadGolden(const std::string& name)
{
    std::ifstream file(std::string(TAVRIK_TEST_DATA) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
