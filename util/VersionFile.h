#pragma once

#include "util/Version.h"

#include <boost/filesystem/path.hpp>

// The "version.txt" of a factory-file folder: which program version last
// filled the folder, so that a newer program fills it again.
class CVersionFile
{
public:
    // running is the version of this program, written by WriteCurrent and
    // compared by IsOutdated.
    CVersionFile(const boost::filesystem::path& folder, const CVersion& running);

    // False when the file could not be written.
    bool WriteCurrent();
    // False, keeping the stored version, when the file could not be read.
    bool Read();
    bool IsOutdated();

    const CVersion& GetStoredVersion() const { return m_stored; }
    const boost::filesystem::path& GetPath() const { return m_path; }

private:
    boost::filesystem::path m_path;
    CVersion m_stored;
    CVersion m_running;
};
