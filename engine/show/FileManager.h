#pragma once

#include "engine/core/EnginePart.h"

#include <boost/filesystem/path.hpp>

#include <cstdint>

class CCueListManager;
class CEngineServices;
class CFileBrowser;
class CFixtureManager;
class CGroupManager;
class COptions;
class CPlaybackManager;
class CProgrammer;
class CStackListManager;
class TiXmlDocument;

// Stores the whole show (patch, groups, cue lists, stack lists, playbacks)
// in one XML file and reads it back. Each section's content belongs to the
// manager that owns those objects; this class owns the frame of the file.
class CFileManager : public CEnginePart
{
public:
    CFileManager(CEngineServices* engine, CFixtureManager* patch, CGroupManager* groups, CStackListManager* stackLists,
                 CCueListManager* cueLists, CPlaybackManager* playbacks, COptions* options,
                 CFileBrowser* fileBrowser, CProgrammer* programmer);
    ~CFileManager() override;

    void HandleMacro(const CMacro& macro) override;
    CDigest ComputeDigest() override;

    void Bind();
    void Unbind();

    boost::filesystem::path GetShowFile() const;
    // Reads the current show file; false when it is not a readable show, in
    // which case the show in memory is left as it was.
    bool Load();
    // Writes the show to the current file; false when it could not be
    // written, in which case the previous file is untouched.
    bool Save();
    void SaveIfModified();
    // Keeps a copy of the current file's last saved version in History.
    bool MoveToHistory();
    void SaveAs(const boost::filesystem::path& path);
    void New();

    using CEnginePart::Notify;
    void Notify(uint32_t code);

    const boost::filesystem::path& GetHistoryFolder() const { return m_historyFolder; }
    // The name the previous version of a show file is kept under in History.
    boost::filesystem::path GetHistoryPath(const boost::filesystem::path& showFile) const;

private:
    bool ReadShow(const boost::filesystem::path& path);
    bool WriteShow(bool keepHistory);
    void ClearShow();
    void MarkModified(bool fixtures, bool groups, bool cueLists, bool stackLists, bool playbacks);
    boost::filesystem::path ResolvePath(const std::string& text) const;

    CEngineServices* m_engine;
    CFixtureManager* m_fixtureManager;
    CGroupManager* m_groupManager;
    CStackListManager* m_stackListManager;
    CCueListManager* m_cueListManager;
    CPlaybackManager* m_playbackManager;
    COptions* m_options;
    CFileBrowser* m_fileBrowser;
    CProgrammer* m_programmer;
    boost::filesystem::path m_historyFolder;
};
