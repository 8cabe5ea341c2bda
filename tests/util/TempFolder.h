/*
 * Gives each test its own empty folder, plus helpers that write and read whole files in it by
 * name.
 */
#pragma once

#include <boost/filesystem.hpp>

#include <fstream>
#include <string>

// A fresh folder under the system's temporary directory, removed with its
// content when the test ends.
class CTempFolder
{
public:
    // The % signs become random hex digits, so concurrent tests do not share a folder.
    CTempFolder()
        : m_path(boost::filesystem::temp_directory_path() /
                 boost::filesystem::unique_path("tavrik-%%%%-%%%%-%%%%"))
    {
        boost::filesystem::create_directories(m_path);
    }
    ~CTempFolder()
    {
        boost::system::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        boost::filesystem::remove_all(m_path, ignored);
    }
    // Copies are refused, so only one object removes the folder.
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    const boost::filesystem::path& Path() const { return m_path; }

    boost::filesystem::path Write(const std::string& name, const std::string& bytes) const
    {
        const boost::filesystem::path file = m_path / name;
        // The temporary stream closes at the end of this statement, so the bytes are written
        // before the path is returned.
        std::ofstream(file.string(), std::ios::binary) << bytes;
        return file;
    }

    std::string Read(const std::string& name) const
    {
        std::ifstream in((m_path / name).string(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    boost::filesystem::path m_path;
};
