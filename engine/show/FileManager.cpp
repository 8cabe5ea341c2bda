/*
 * Saves and loads the whole show as one XML document whose root element "show" holds one section
 * per manager, and keeps the previously saved version of each show file in a History folder under
 * the data directory. Reading finds the show element first and clears the managers only once that
 * succeeds, then hands each known section to its manager. Writing builds all five sections and
 * passes WriteXmlFile a callback that copies the old file into History when asked. The manager
 * pointers come from the constructor or from Bind and are cleared by Unbind. Interface macros
 * drive Load, SaveAs, New and the path and digest queries.
 */
#include "engine/show/FileManager.h"

#include "engine/core/EngineServices.h"
#include "engine/core/NotifyCode.h"
#include "engine/core/Options.h"
#include "engine/cues/CueListManager.h"
#include "engine/cues/StackListManager.h"
#include "engine/patch/FixtureManager.h"
#include "engine/playback/GroupManager.h"
#include "engine/playback/PlaybackManager.h"
#include "engine/playback/Programmer.h"
#include "engine/show/FileBrowser.h"
#include "platform/Folders.h"
#include "util/ApplicationKind.h"
#include "util/Log.h"
#include "util/Version.h"
#include "util/XmlFile.h"

#include <boost/filesystem/operations.hpp>
#include <tinyxml.h>

namespace fs = boost::filesystem;

namespace
{
// Element names of the show's sections; ReadShow matches them exactly, case included, and
// WriteShow creates one element for each name.
const char* const kSectionFixtures = "fixtures";
const char* const kSectionGroups = "groups";
const char* const kSectionCueLists = "cuelists";
const char* const kSectionStackLists = "stacklists";
const char* const kSectionPlaybacks = "playbacks";

void LogFileManager(const std::string& text)
{
    LogMessage("FileManager", text);
}

// The first top-level node named show, as an element.
TiXmlElement* FindShow(TiXmlDocument& document)
{
    // Only top-level nodes are searched, so a show element nested inside another element is not
    // found; a declaration or comment before it is skipped.
    for (TiXmlNode* node = document.FirstChild(); node; node = node->NextSibling())
    {
        if (node->ValueStr() == "show")
        {
            return node->ToElement();
        }
    }
    return nullptr;
}

// Whether the file would load as a show.
bool IsLoadableShow(const fs::path& path)
{
    // Parses the whole file but looks at no section, so a file with a show element and broken
    // sections still counts as loadable.
    TiXmlDocument document;
    return ReadXmlFile(path, document) && FindShow(document);
}
} // namespace

// Bind may replace any of these pointers with the engine's own; the History folder is fixed here
// from the data directory.
CFileManager::CFileManager(CEngineServices* engine, CFixtureManager* patch, CGroupManager* groups,
                           CStackListManager* stackLists, CCueListManager* cueLists, CPlaybackManager* playbacks,
                           COptions* options, CFileBrowser* fileBrowser, CProgrammer* programmer)
    : CEnginePart(engine, TCmdClass::FileManager), m_engine(engine), m_fixtureManager(patch),
      m_groupManager(groups), m_stackListManager(stackLists), m_cueListManager(cueLists),
      m_playbackManager(playbacks), m_options(options), m_fileBrowser(fileBrowser), m_programmer(programmer),
      m_historyFolder(DataDirectory() / "History")
{
    // Text content of every XML file keeps its spaces and line breaks.
    TiXmlBase::SetCondenseWhiteSpace(false);
}

CFileManager::~CFileManager()
{
    // Sends the release notification through the overload below, which wraps the code with
    // MakeNotification.
    Notify(NOTIFY_RELEASE);
}

void CFileManager::Bind()
{
    // Without an engine the pointers given to the constructor stay in use.
    if (!m_engine)
    {
        return;
    }
    m_fixtureManager = m_engine->GetFixtureManager();
    m_groupManager = m_engine->GetGroupManager();
    m_stackListManager = m_engine->GetStackListManager();
    m_cueListManager = m_engine->GetCueListManager();
    m_playbackManager = m_engine->GetPlaybackManager();
    m_options = m_engine->GetOptions();
    m_fileBrowser = m_engine->GetFileBrowser();
    m_programmer = m_engine->GetProgrammer();
}

void CFileManager::Unbind()
{
    // Only the manager pointers are cleared; m_engine stays, so Bind can fetch them again. The
    // methods that use these pointers must not run until Bind has been called again.
    m_fixtureManager = nullptr;
    m_groupManager = nullptr;
    m_stackListManager = nullptr;
    m_cueListManager = nullptr;
    m_playbackManager = nullptr;
    m_options = nullptr;
    m_fileBrowser = nullptr;
    m_programmer = nullptr;
}

void CFileManager::Notify(uint32_t code)
{
    CEnginePart::Notify(MakeNotification(code));
}

fs::path CFileManager::GetShowFile() const
{
    return m_options ? m_options->GetShowFile() : fs::path();
}

fs::path CFileManager::ResolvePath(const std::string& text) const
{
    // A relative path from the interface means a file in the data folder.
    fs::path path(text);
    // For example "shows/a.xml" becomes the data folder joined with shows/a.xml, while an absolute
    // path is kept as given.
    if (path.is_relative())
    {
        path = DataDirectory() / path;
    }
    return path;
}

CDigest CFileManager::ComputeDigest()
{
    // Only the current show file's path goes into the digest, so it changes when another file
    // becomes current, not when the show's content changes.
    CDigestBuilder builder;
    builder.AddPath(GetShowFile());
    return builder.GetDigest();
}

void CFileManager::ClearShow()
{
    // Stack lists are optional and skipped when absent; the other managers must be bound.
    m_fixtureManager->Clear();
    m_groupManager->Clear();
    if (m_stackListManager)
    {
        m_stackListManager->Clear();
    }
    m_cueListManager->Clear();
    m_playbackManager->Clear();
    if (m_engine)
    {
        m_engine->ClearUndoHistory();
    }
}

bool CFileManager::ReadShow(const fs::path& path)
{
    TiXmlDocument document;
    std::string reason;
    if (!ReadXmlFile(path, document, &reason))
    {
        LogMessage("EngineThread",
                   "Error loading file \"" + path.string() + "\", error = \"" + reason + "\"");
        return false;
    }
    TiXmlElement* show = FindShow(document);
    if (!show)
    {
        LogMessage("EngineThread", "Not a show file: \"" + path.string() + "\"");
        return false;
    }
    // Clearing waits until the file has parsed and holds a show element, so both earlier failures
    // leave the show in memory untouched.
    ClearShow();
    // Sections may come in any order; unknown element names are skipped, and a name that occurs
    // twice is handed to its manager twice. A missing section leaves its manager empty after the
    // clear.
    for (TiXmlElement* section = show->FirstChildElement(); section; section = section->NextSiblingElement())
    {
        const std::string& name = section->ValueStr();
        if (name == kSectionFixtures)
        {
            m_fixtureManager->ReadXml(section);
        }
        else if (name == kSectionGroups)
        {
            m_groupManager->ReadXml(section);
        }
        else if (name == kSectionStackLists)
        {
            if (m_stackListManager)
            {
                m_stackListManager->ReadXml(section);
            }
        }
        else if (name == kSectionCueLists)
        {
            m_cueListManager->ReadXml(section);
        }
        else if (name == kSectionPlaybacks)
        {
            m_playbackManager->ReadXml(section);
        }
    }
    // True once the frame is read; what each manager makes of its section does not change the
    // result.
    return true;
}

bool CFileManager::Load()
{
    const bool loaded = ReadShow(GetShowFile());
    // Targets are bound after every attempt, also when reading failed and the old show is still in
    // memory.
    m_playbackManager->BindTargets();
    return loaded;
}

void CFileManager::MarkModified(bool fixtures, bool groups, bool cueLists, bool stackLists, bool playbacks)
{
    // Only raises flags; a false argument leaves that manager's flag as it currently is.
    if (fixtures)
        m_fixtureManager->SetModified(true);
    if (groups)
        m_groupManager->SetModified(true);
    if (cueLists)
        m_cueListManager->SetModified(true);
    if (stackLists && m_stackListManager)
        m_stackListManager->SetModified(true);
    if (playbacks)
        m_playbackManager->SetModified(true);
}

fs::path CFileManager::GetHistoryPath(const fs::path& showFile) const
{
    // Shows kept in the data folder keep their own name in History; shows
    // elsewhere carry their folder in the name, so that two shows of the
    // same name in different folders never replace each other's copy.
    boost::system::error_code error;
    const fs::path folder = showFile.parent_path();
    // The equivalence test fails when a folder does not exist, so the plain comparison also
    // catches the data folder written the same way; a bare file name with no folder counts as the
    // data folder.
    if (folder.empty() || fs::equivalent(folder, DataDirectory(), error) || folder == DataDirectory())
    {
        return m_historyFolder / showFile.filename();
    }
    std::string flat;
    // relative_path drops the root, so /srv/shows/a.xml with the data folder elsewhere gives the
    // elements srv and shows and the name srv_shows_a.xml in History.
    for (const fs::path& element : folder.relative_path())
    {
        if (!flat.empty())
        {
            flat += "_";
        }
        flat += element.string();
    }
    return m_historyFolder / (flat + "_" + showFile.filename().string());
}

bool CFileManager::MoveToHistory()
{
    const fs::path current = GetShowFile();
    boost::system::error_code error;
    // A show file that does not exist yet, as on its first save, has no previous version, which
    // counts as success.
    if (!fs::exists(current, error))
    {
        return true;
    }
    const fs::path copy = GetHistoryPath(current);
    // History holds the last version that loaded; a file that does not load
    // (damaged, or not a show) never takes that copy's place.
    if (!IsLoadableShow(current))
    {
        LogFileManager("Not a loadable show, History keeps its copy: " + current.string());
        return false;
    }
    // History is created on first use, including any missing parent folders.
    if (!fs::is_directory(m_historyFolder, error))
    {
        error.clear();
        fs::create_directories(m_historyFolder, error);
        if (error)
        {
            LogFileManager("Failed to create directory: " + m_historyFolder.string());
            return false;
        }
    }
    // The previous version is copied, not moved: the show file itself stays
    // in place until the new version has been written completely. The copy
    // replaces the old one only once it is whole, so History is never left
    // without one, also when the show lies on another drive.
    std::string reason;
    if (!CopyXmlFile(current, copy, &reason))
    {
        LogFileManager("Failed to move file to history: " + m_historyFolder.string());
        LogFileManager(reason);
        return false;
    }
    return true;
}

bool CFileManager::WriteShow(bool keepHistory)
{
    const fs::path path = GetShowFile();
    // The flags are captured before any WriteXml call so that, if the file cannot be written,
    // MarkModified can raise again exactly the ones that were set.
    const bool fixtures = m_fixtureManager->IsModified();
    const bool groups = m_groupManager->IsModified();
    const bool cueLists = m_cueListManager->IsModified();
    const bool stackLists = m_stackListManager && m_stackListManager->IsModified();
    const bool playbacks = m_playbackManager->IsModified();

    TiXmlDocument document;
    // LinkEndChild hands each new node to its parent, which takes ownership, so the document frees
    // them all when it goes out of scope.
    document.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    TiXmlElement* show = new TiXmlElement("show");
    show->SetAttribute("application", GetProgramKindName());
    show->SetAttribute("version", GetProgramVersion().GetText());
    document.LinkEndChild(show);
    TiXmlElement* fixturesSection = new TiXmlElement(kSectionFixtures);
    TiXmlElement* groupsSection = new TiXmlElement(kSectionGroups);
    TiXmlElement* cueListsSection = new TiXmlElement(kSectionCueLists);
    // The stack-lists element is written even with no stack-list manager, then empty, so every
    // saved file has all five sections in the same order.
    TiXmlElement* stackListsSection = new TiXmlElement(kSectionStackLists);
    TiXmlElement* playbacksSection = new TiXmlElement(kSectionPlaybacks);
    m_fixtureManager->WriteXml(fixturesSection);
    m_groupManager->WriteXml(groupsSection);
    m_cueListManager->WriteXml(cueListsSection);
    if (m_stackListManager)
    {
        m_stackListManager->WriteXml(stackListsSection);
    }
    m_playbackManager->WriteXml(playbacksSection);
    show->LinkEndChild(fixturesSection);
    show->LinkEndChild(groupsSection);
    show->LinkEndChild(cueListsSection);
    show->LinkEndChild(stackListsSection);
    show->LinkEndChild(playbacksSection);

    // Written beside the show and read back first; only a complete file
    // that loads replaces it, and only then is the previous version kept.
    std::string reason;
    // The callback captures keepHistory, so Save, which passes false, never touches History, while
    // SaveIfModified, which passes true, does.
    const bool written = WriteXmlFile(path, document, &reason,
                                      [this, keepHistory]()
                                      {
                                          if (keepHistory)
                                          {
                                              MoveToHistory();
                                          }
                                      });
    if (!written)
    {
        LogFileManager("Failed to save show file: " + path.string());
        LogFileManager(reason);
        // Raises again the flags captured above, so SaveIfModified still sees the show as unsaved
        // after a failed write.
        MarkModified(fixtures, groups, cueLists, stackLists, playbacks);
        return false;
    }
    return true;
}

bool CFileManager::Save()
{
    return WriteShow(false);
}

void CFileManager::SaveIfModified()
{
    // Any one modified manager causes the whole file to be written, with the previous version kept
    // in History.
    const bool modified =
        m_fixtureManager->IsModified() || m_groupManager->IsModified() || m_cueListManager->IsModified() ||
        (m_stackListManager && m_stackListManager->IsModified()) || m_playbackManager->IsModified();
    if (modified)
    {
        WriteShow(true);
    }
}

void CFileManager::SaveAs(const fs::path& path)
{
    if (!m_fileBrowser || !m_options)
    {
        return;
    }
    // WriteShow always writes to the current show file, so the new path is made current first and
    // put back when the write fails.
    const fs::path previous = m_options->GetShowFile();
    m_options->SetShowFile(path);
    if (!Save())
    {
        // The show stays tied to the file it came from.
        m_options->SetShowFile(previous);
        if (m_engine)
            m_engine->BeepFailure();
        return;
    }
    // The browser is refreshed so that a newly created file appears in its listing.
    m_fileBrowser->Refresh();
    Notify(NOTIFY_UNKNOWN);
    if (m_engine)
        m_engine->BeepSuccess();
}

void CFileManager::New()
{
    if (!m_fileBrowser || !m_options)
    {
        return;
    }
    m_programmer->Clear();
    // The new name comes from the browser; the cleared show is then saved at once so the file
    // exists on disk before the listing is refreshed.
    m_options->SetShowFile(m_fileBrowser->GetNewFileName());
    Notify(NOTIFY_UNKNOWN);
    ClearShow();
    Save();
    m_fileBrowser->Refresh();
}

void CFileManager::HandleMacro(const CMacro& macro)
{
    // Macros of other classes are ignored.
    if (macro.GetClassId() != TCmdClass::FileManager)
    {
        return;
    }
    switch (macro.GetCommand())
    {
    case TCmdCommand::Load:
    {
        if (!m_options)
        {
            return;
        }
        // Only a readable show replaces the current one; anything else
        // leaves both the show and the current file as they were.
        const fs::path path = ResolvePath(macro.GetValue().GetString());
        const bool loaded = ReadShow(path);
        m_playbackManager->BindTargets();
        if (!loaded)
        {
            if (m_engine)
                m_engine->BeepFailure();
            return;
        }
        // The path becomes current only after a successful read, so later saves go to the file
        // just loaded.
        m_options->SetShowFile(path);
        Notify(NOTIFY_UNKNOWN);
        if (m_engine)
            m_engine->BeepSuccess();
        break;
    }
    case TCmdCommand::SaveAs:
        SaveAs(ResolvePath(macro.GetValue().GetString()));
        break;
    case TCmdCommand::New:
        New();
        break;
    case TCmdCommand::ccGetPath:
    case TCmdCommand::ccDigest:
        // Both queries share one answer call; the command decides whether it carries the show
        // file's path as text or the digest.
        PostAnswer(macro, macro.GetCommand() == TCmdCommand::ccGetPath ? CValue(GetShowFile().string())
                                                                       : CValue(GetDigest()));
        break;
    default:
        break;
    }
}
