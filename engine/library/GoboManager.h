#pragma once

#include "engine/library/Gobo.h"
#include "engine/library/GoboLibrary.h"

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CEngineServices;

// Owner of the gobo libraries: the sub-folders of "glyphs/gobo" in the
// program's folder. They are read once at boot and never change
// afterwards, so the finds may be called from any thread without a lock.
class CGoboManager
{
public:
    static const uint32_t kMaxLibraries = 64;

    // The gobo folder is "glyphs/gobo" of the process's application folder.
    explicit CGoboManager(CEngineServices* engine);
    ~CGoboManager();
    CGoboManager(const CGoboManager&) = delete;
    CGoboManager& operator=(const CGoboManager&) = delete;

    void SetFolder(const boost::filesystem::path& folder) { m_folder = folder; }
    const boost::filesystem::path& GetFolder() const { return m_folder; }

    // Reads the libraries. Only once: fixtures and personality slots keep
    // pointers to the gobos, so a second load is refused.
    void Load();

    uint32_t GetCountLibrary() const { return static_cast<uint32_t>(m_libraries.size()); }
    const CGoboLibrary* GetLibrary(int index) const;
    // The first library whose label equals the text without regard to case.
    const CGoboLibrary* FindLibrary(const std::string& label) const;
    // The gobo of a reference text: the library by the text up to and
    // including its first "_", the gobo by the rest (case ignored).
    const CGobo* FindGobo(const std::string& reference) const;
    // Searched anew: the gobo "OPEN" of the first library in the folder
    // named exactly "Standard".
    const CGobo* GetOpenGobo() const;
    // The open ("OPEN") and closed ("closed") gobos of the "Standard"
    // library as the last load found them; none before.
    const CGobo* GetStandardOpen() const { return m_openGobo; }
    const CGobo* GetStandardClosed() const { return m_closedGobo; }
    const CGobo* GetOpen() const { return m_openGobo; }
    const CGobo* GetClosed() const { return m_closedGobo; }
    // The gobos of all libraries together.
    uint32_t GetCountGobo() const;

    // Registers a gobo by reference without reading any folder, as if a
    // library labelled up to the first "_" held an image of that name. A
    // library labelled "Standard_" stands in the folder "Standard", so it
    // gives the standard open and closed gobos. For tests and tools; must
    // not be used once the gobos are shared with other threads.
    const CGobo* AddGobo(const std::string& reference);

private:
    void FindStandardGobos();

    std::vector<std::unique_ptr<CGoboLibrary>> m_libraries;
    const CGobo* m_openGobo = nullptr;
    const CGobo* m_closedGobo = nullptr;
    CEngineServices* m_engine = nullptr;
    boost::filesystem::path m_folder;
    bool m_loaded = false;
};
