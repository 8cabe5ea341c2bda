#pragma once

#include "util/XmlFile.h"

#include <boost/filesystem.hpp>
#include <tinyxml.h>

#include <sys/stat.h>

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

// A fresh folder in memory (/dev/shm), removed again when the test ends. On
// most machines that is another file system than the temporary folder, as a
// show on a USB stick is. Path() is empty when there is no such folder or it
// lies on the same file system as the given one.
class COtherDriveFolder
{
public:
    explicit COtherDriveFolder(const boost::filesystem::path& near)
    {
        struct stat memory = {};
        struct stat other = {};
        if (::stat("/dev/shm", &memory) != 0 || ::stat(near.string().c_str(), &other) != 0 ||
            memory.st_dev == other.st_dev)
        {
            return;
        }
        m_path =
            boost::filesystem::path("/dev/shm") / boost::filesystem::unique_path("tavrik-%%%%-%%%%-%%%%");
        boost::system::error_code error;
        boost::filesystem::create_directories(m_path, error);
        if (error)
        {
            m_path.clear();
        }
    }
    ~COtherDriveFolder()
    {
        if (!m_path.empty())
        {
            boost::system::error_code error;
            boost::filesystem::remove_all(m_path, error);
        }
    }
    COtherDriveFolder(const COtherDriveFolder&) = delete;
    COtherDriveFolder& operator=(const COtherDriveFolder&) = delete;

    const boost::filesystem::path& Path() const { return m_path; }

private:
    boost::filesystem::path m_path;
};
