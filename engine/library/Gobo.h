#pragma once

#include <boost/filesystem/path.hpp>

#include <string>

class CGoboLibrary;

// One gobo image of a library. The engine keeps only its name and path;
// personality files, wheel slots and attribute units name it by its
// reference, and gobo wheels compare gobos by identity.
class CGobo
{
public:
    CGobo(CGoboLibrary* library, const boost::filesystem::path& path);
    CGobo(const CGobo&) = delete;
    CGobo& operator=(const CGobo&) = delete;

    // The file name up to its last ".", case unchanged ("OPEN" for OPEN.bmp).
    std::string GetName() const { return m_name; }
    // The library's label followed by the name, upper-cased ("STANDARD_OPEN").
    std::string GetReference() const { return m_reference; }
    const boost::filesystem::path& GetPath() const { return m_path; }
    CGoboLibrary* GetLibrary() const { return m_library; }

private:
    boost::filesystem::path m_path;
    CGoboLibrary* m_library;
    std::string m_name;
    std::string m_reference;
};
