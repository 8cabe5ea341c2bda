#pragma once

#include "engine/Engine.h"
#include "engine/personality/PersManager.h"
#include "platform/Folders.h"

#include <boost/filesystem.hpp>

// A benchmark's own data folder for as long as it lives: the engine saves its
// show there when it is destroyed (never into the folder the benchmark was
// started from), and the folder goes with everything in it. Declare it before
// the engine so that it outlives it.
class CBenchFolder
{
public:
    CBenchFolder()
        : m_path(boost::filesystem::temp_directory_path() /
                 boost::filesystem::unique_path("tavrik-bench-%%%%-%%%%")),
          m_previous(DataDirectory())
    {
        boost::filesystem::create_directories(m_path);
        DataDirectory() = m_path;
    }
    ~CBenchFolder()
    {
        DataDirectory() = m_previous;
        boost::system::error_code error;
        boost::filesystem::remove_all(m_path, error);
    }
    CBenchFolder(const CBenchFolder&) = delete;
    CBenchFolder& operator=(const CBenchFolder&) = delete;

    const boost::filesystem::path& Path() const { return m_path; }

private:
    boost::filesystem::path m_path;
    boost::filesystem::path m_previous;
};

// Gives the engine the shipped factory personalities, read from the bench
// folder, as a benchmark's patch needs them.
inline void LoadFactoryPersonalities(CEngine& engine, const CBenchFolder& folder)
{
    namespace fs = boost::filesystem;
    fs::create_directories(folder.Path() / "Factory");
    fs::copy_file(fs::path(TAVRIK_SOURCE_DIR) / "data" / "personalities" / "Generic.xml",
                  folder.Path() / "Factory" / "Generic.xml");
    engine.GetPersManager()->SetFolder(folder.Path());
    engine.GetPersManager()->LoadAll();
}
