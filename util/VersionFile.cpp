/*
 * Keeps the program version in a version.txt inside a folder. WriteCurrent writes the running
 * version's text, Read parses the file's whole text into the stored version, and IsOutdated reads
 * and then compares the two.
 */
#include "util/VersionFile.h"

#include <cstdio>
#include <string>

CVersionFile::CVersionFile(const boost::filesystem::path& folder, const CVersion& running)
    : m_path(folder / "version.txt"), m_running(running)
{
}

bool CVersionFile::WriteCurrent()
{
    std::FILE* file = std::fopen(m_path.string().c_str(), "wt");
    if (file == nullptr)
    {
        return false;
    }
    const std::string text = m_running.GetText();
    const bool written = std::fputs(text.c_str(), file) >= 0;
    // The file is closed even when fputs failed; the result is true only when both the write and
    // the close succeeded.
    return std::fclose(file) == 0 && written;
}

bool CVersionFile::Read()
{
    std::FILE* file = std::fopen(m_path.string().c_str(), "rt");
    if (file == nullptr)
    {
        return false;
    }
    std::string text;
    int c = 0;
    while ((c = std::fgetc(file)) != EOF)
    {
        text += static_cast<char>(c);
    }
    std::fclose(file);
    m_stored.Parse(text);
    return true;
}

bool CVersionFile::IsOutdated()
{
    // Read's result is ignored, so an unreadable file leaves the stored version as it was (zero in
    // a fresh object). The result is true exactly when operator> finds the running version above
    // the stored one.
    Read();
    return !(m_running <= m_stored);
}
