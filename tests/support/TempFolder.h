/*
 * CTempFolder creates a folder with a random unique name under the system temporary folder when
 * constructed and deletes it with all its contents when destroyed. Write and Read take names
 * relative to that folder. CScopedEnv records an environment variable's state, then sets or clears
 * it; its destructor puts the earlier state back. Both classes forbid copying, so only one object
 * removes the folder or restores the variable.
 */
#pragma once

#include <boost/filesystem.hpp>

#include <fstream>
#include <iterator>
#include <string>

// A fresh folder under the system's temporary folder, removed again when
// the test ends.
class CTempFolder
{
public:
    CTempFolder()
    {
        // Boost's unique_path replaces each % with a random hexadecimal digit.
        m_path = boost::filesystem::temp_directory_path() /
                 boost::filesystem::unique_path("tavrik-%%%%-%%%%-%%%%");
        boost::filesystem::create_directories(m_path);
    }
    ~CTempFolder()
    {
        // The error_code overload keeps the destructor from throwing when removal fails.
        boost::system::error_code error;
        boost::filesystem::remove_all(m_path, error);
    }
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    const boost::filesystem::path& Path() const { return m_path; }
    std::string String() const { return m_path.string(); }

    boost::filesystem::path Write(const std::string& name, const std::string& bytes) const
    {
        const boost::filesystem::path file = m_path / name;
        // Overwrites an existing file. The file's parent folder must already exist, since no
        // folders are created here.
        std::ofstream(file.string(), std::ios::binary) << bytes;
        return file;
    }

    std::string Read(const std::string& name) const
    {
        // A missing file reads as an empty string.
        std::ifstream in((m_path / name).string(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    boost::filesystem::path m_path;
};

// Sets an environment variable for one scope and restores it afterwards.
class CScopedEnv
{
public:
    CScopedEnv(const char* name, const char* value) : m_name(name)
    {
        const char* old = std::getenv(name);
        // Tracks whether the variable was set at all, as distinct from set to an empty value, so
        // the destructor can unset it rather than set it empty.
        m_had = old != nullptr;
        if (old)
        {
            m_old = old;
        }
        // A null value clears the variable for the scope.
        if (value)
        {
            setenv(name, value, 1);
        }
        else
        {
            unsetenv(name);
        }
    }
    ~CScopedEnv()
    {
        if (m_had)
        {
            setenv(m_name.c_str(), m_old.c_str(), 1);
        }
        else
        {
            unsetenv(m_name.c_str());
        }
    }
    CScopedEnv(const CScopedEnv&) = delete;
    CScopedEnv& operator=(const CScopedEnv&) = delete;

private:
    std::string m_name;
    std::string m_old;
    bool m_had = false;
};
