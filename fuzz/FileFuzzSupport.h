#pragma once

#include "FuzzCheck.h"

#include "engine/core/EngineReceiver.h"
#include "util/Log.h"

#include <boost/filesystem.hpp>
#include <tinyxml.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

// What the file harnesses share: a scratch folder, a log that keeps quiet,
// an interface that drops what the engine sends, and a check that stops the
// run with a message when a round trip breaks (FuzzCheck.h).

// The log lines of every run would only slow the search down.
class CQuietLog : public CLogSink
{
public:
    void Log(const std::string&, const std::string&, TLogLevel) override {}
};

class CDroppingReceiver : public CEngineReceiver
{
public:
    void Dispatch(const CMacroList&) override {}
};

// A folder of its own for the whole fuzzing run; in memory where there is
// such a file system, since every save is flushed to the disk.
inline boost::filesystem::path FuzzFolder(const std::string& name)
{
    boost::system::error_code error;
    const boost::filesystem::path memory("/dev/shm");
    const boost::filesystem::path base =
        boost::filesystem::is_directory(memory, error) ? memory : boost::filesystem::temp_directory_path();
    const boost::filesystem::path folder =
        base / boost::filesystem::unique_path("tavrik-fuzz-" + name + "-%%%%-%%%%");
    boost::filesystem::create_directories(folder);
    return folder;
}

inline void WriteBytes(const boost::filesystem::path& path, const std::string& bytes)
{
    std::ofstream file(path.string(), std::ios::binary | std::ios::trunc);
    file << bytes;
}

inline std::string ReadBytes(const boost::filesystem::path& path)
{
    std::ifstream file(path.string(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Once per run: the quiet log, and text content kept as written, as the
// program keeps it once its show-file manager exists.
inline void SetUpFileFuzzing()
{
    static CQuietLog log;
    SetLogSink(&log);
    TiXmlBase::SetCondenseWhiteSpace(false);
}
