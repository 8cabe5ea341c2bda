/*
 * Keeps the library's list of manufacturers read from the Factory and User folders under the
 * common data folder, and answers the engine's messages about it. At start-up, Load removes an old
 * factory folder and reinstalls the shipped files when the version file is outdated. It then reads
 * only each manufacturer's label and revision; each manufacturer reads its own models later. The
 * list is kept in SortsBefore order with user manufacturers first, so user and factory indices are
 * offsets into it. Unbind, DeleteManufacturer and DeleteAll call the registered listeners before
 * deleting, so fixtures drop their pointers, and changes reach the engine as notify macros.
 */
#include "engine/personality/PersManager.h"

#include "engine/core/AttributeVocabulary.h"
#include "engine/core/EngineServices.h"
#include "engine/core/NotifyCode.h"
#include "engine/personality/PersListener.h"
#include "engine/personality/PersManufacturer.h"
#include "engine/personality/PersValues.h"
#include "platform/Folders.h"
#include "util/ApplicationKind.h"
#include "util/ItemList.h"
#include "util/Log.h"
#include "util/Paths.h"
#include "util/UniqueName.h"
#include "util/XmlFile.h"

#include <boost/filesystem.hpp>
#include <tinyxml.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace
{
const char* const kLogSource = "PersonalityManager";
// A command with no named enumerator in TCmdCommand; HandleCommand matches it in its default
// branch.
const TCmdCommand kSaveModifiedUser = static_cast<TCmdCommand>(310);

bool IsFolder(const boost::filesystem::path& path)
{
    // The error_code overload turns a missing or unreadable path into a plain false instead of an
    // exception.
    boost::system::error_code error;
    return boost::filesystem::is_directory(path, error);
}

bool CreateFolder(const boost::filesystem::path& path)
{
    boost::system::error_code error;
    // create_directories does not fail on a folder that already exists; the IsFolder check catches
    // a path that exists but is a file.
    boost::filesystem::create_directories(path, error);
    if (error || !IsFolder(path))
    {
        LogMessage(kLogSource, "Failed to create directory: " + path.string());
        return false;
    }
    return true;
}

// A decimal revision number; false for anything else.
bool ParseRevision(const char* text, uint32_t& revision)
{
    // The leading digit is checked first because strtoul would accept a sign or leading blanks and
    // wrap "-1" to a large value. "12" gives 12, while "" and "+5" are refused.
    if (!text || *text < '0' || *text > '9')
    {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 10);
    // The whole text must be digits, so "12a" is refused. "4294967296" parses where unsigned long
    // has 64 bits but exceeds 32 bits and is refused. On every refusal, revision keeps its
    // previous value.
    if (*end != '\0' || errno == ERANGE || value > 0xFFFFFFFFUL)
    {
        return false;
    }
    revision = static_cast<uint32_t>(value);
    return true;
}

boost::filesystem::path SubFolder(const boost::filesystem::path& base, const char* name)
{
    // An empty base stays empty rather than becoming the relative path "Personalities", and Load
    // then treats it as having no data folder.
    return base.empty() ? boost::filesystem::path() : base / name;
}
} // namespace

// The colour and gobo managers stay null until Bind, so a manufacturer added before Bind is built
// with null managers. The version file is tied to the data folder and the running program's
// version.
CPersManager::CPersManager(CEngineServices* engine)
    : CEnginePart(engine, TCmdClass::PersManager), m_engine(engine),
      m_folder(SubFolder(CommonDataDirectory(), "Personalities")),
      m_shippedFolder(SubFolder(ApplicationDirectory(), "personalities")),
      m_applicationDataFolder(DataDirectory()), m_versionFile(m_folder, GetProgramVersion())
{
}

CPersManager::~CPersManager()
{
    NotifyChange(NOTIFY_RELEASE);
    // Listeners are not called from here: the patch may be gone already, and
    // Unbind has released every fixture before the engine deletes anything.
    m_listeners.clear();
    DeleteItemsDetached(m_manufacturers);
}

void CPersManager::SetFolder(const boost::filesystem::path& folder)
{
    m_folder = folder;
    // The version file is rebuilt with the folder so that IsOutdated and WriteCurrent refer to the
    // new folder.
    m_versionFile = CVersionFile(folder, GetProgramVersion());
}

void CPersManager::Bind()
{
    // Without an engine both managers stay null, and every manufacturer and model created
    // afterwards receives null.
    if (m_engine)
    {
        m_colourManager = m_engine->GetColourManager();
        m_goboManager = m_engine->GetGoboManager();
    }
}

void CPersManager::Unbind()
{
    // Taken from the back so each removal is cheap. Listeners are told before each delete, while
    // the manufacturer is still valid.
    while (!m_manufacturers.empty())
    {
        CPersManufacturer* manufacturer = m_manufacturers.back();
        ReleaseFixtures(manufacturer, nullptr);
        m_manufacturers.pop_back();
        delete manufacturer;
    }
    m_colourManager = nullptr;
    m_goboManager = nullptr;
}

// ---------------------------------------------------------------------------
// Start-up

void CPersManager::Load()
{
    // Runs even without a data folder, because it works in the application data folder.
    RemoveOldFactoryFolder();
    // Without a data folder (a test engine, a program that could not find
    // the documents folder) there is no library to install or read.
    if (!m_folder.empty())
    {
        if (m_versionFile.IsOutdated())
        {
            // The Factory folder is rebuilt only when the version file reports itself outdated;
            // the User folder's files are not touched here.
            InstallFactoryFiles();
        }
        if (LoadAll())
        {
            // The list notify is posted only when at least one file was listed.
            NotifyChange(NOTIFY_LIST);
        }
    }
    char line[64];
    // 64 bytes is enough for this text with any 32-bit count.
    std::snprintf(line, sizeof(line), "%u Manufacturer(s) found", GetCountManufacturer());
    LogMessage(kLogSource, line);
}

void CPersManager::RemoveOldFactoryFolder()
{
    if (m_applicationDataFolder.empty())
    {
        return;
    }
    const boost::filesystem::path folder = m_applicationDataFolder / "Personalities" / "Factory";
    boost::system::error_code error;
    boost::filesystem::remove_all(folder, error);
    if (error)
    {
        LogMessage(kLogSource, "Failed to remove directory: " + folder.string());
    }
}

bool CPersManager::InstallFactoryFiles()
{
    bool installed = true;
    if (!IsFolder(m_folder))
    {
        // CreateFolder is called before && installed, so it still runs after an earlier failure
        // and each step is tried.
        installed = CreateFolder(m_folder) && installed;
    }
    const boost::filesystem::path factory = m_folder / "Factory";
    boost::system::error_code error;
    // The Factory folder is emptied and recreated so that files no longer shipped do not stay
    // behind. A failed removal is ignored, and CreateFolder accepts the folder if it still exists.
    boost::filesystem::remove_all(factory, error);
    installed = CreateFolder(factory) && installed;
    const boost::filesystem::path user = m_folder / "User";
    if (!IsFolder(user))
    {
        installed = CreateFolder(user) && installed;
    }
    std::vector<boost::filesystem::path> files;
    bool failed = false;
    if (!IsFolder(m_shippedFolder))
    {
        LogMessage(kLogSource, "Failed to find the shipped personalities in " + m_shippedFolder.string());
        // Listing still runs; because installed is already false, the version is not written and
        // the install is tried again at the next start.
        installed = false;
    }
    ListDirectory(m_shippedFolder, "*.xml", files, true, &failed);
    installed = installed && !failed;
    for (const boost::filesystem::path& file : files)
    {
        // Our own copy: the library's fails between two file systems (the
        // program's folder and the documents) and leaves an empty file.
        std::string reason;
        if (!CopyXmlFile(file, factory / file.filename(), &reason))
        {
            LogMessage(kLogSource, "Failed to copy file: " + file.string());
            LogMessage(kLogSource, reason);
            installed = false;
        }
    }
    // The version is recorded only after a complete install, so that a
    // failed one is tried again at the next start.
    if (installed && !m_versionFile.WriteCurrent())
    {
        LogMessage(kLogSource, "Failed to write " + m_versionFile.GetPath().string());
        installed = false;
    }
    return installed;
}

bool CPersManager::LoadAll()
{
    LogMessage(kLogSource, "Loading XML from \"" + m_folder.string() + "\"");
    std::vector<boost::filesystem::path> factory;
    std::vector<boost::filesystem::path> user;
    // Factory files are read first, but the Sort at the end puts user manufacturers first
    // regardless of reading order.
    ListDirectory(m_folder / "Factory", "*.xml", factory, true);
    ListDirectory(m_folder / "User", "*.xml", user, true);
    for (const boost::filesystem::path& path : factory)
    {
        LoadFile(path, false);
    }
    for (const boost::filesystem::path& path : user)
    {
        LoadFile(path, true);
    }
    Sort();
    // Manufacturers were added silently, so nothing is flagged yet. SetModified(false) still
    // clears every flag and posts one modified notify.
    SetModified(false);
    return !factory.empty() || !user.empty();
}

void CPersManager::LoadFile(const boost::filesystem::path& path, bool user)
{
    TiXmlDocument document;
    std::string reason;
    if (!ReadXmlFile(path, document, &reason))
    {
        LogMessage(kLogSource, "Error loading file \"" + path.string() + "\", error = \"" + reason + "\"");
        return;
    }
    const TiXmlElement* root = document.FirstChildElement("personalities");
    if (!root)
    {
        LogMessage(kLogSource,
                   "Error loading file \"" + path.string() + "\", error = \"No personalities element\"");
        return;
    }
    // The revision carries over between elements: one without the attribute, or with an invalid
    // one, takes the previous element's value, starting at 1. Revisions "3", none and "x" give 3,
    // 3 and 3.
    uint32_t revision = 1;
    for (const TiXmlElement* element = root->FirstChildElement(); element;
         element = element->NextSiblingElement())
    {
        const char* revisionText = element->Attribute("revision");
        if (revisionText && !ParseRevision(revisionText, revision))
        {
            LogMessage(kLogSource,
                       "Invalid revision \"" + std::string(revisionText) + "\" in " + path.string());
        }
        const char* label = element->Attribute("label");
        if (!label || !*label)
        {
            // A manufacturer without a name has no file of its own to load
            // its models from.
            LogMessage(kLogSource, "Manufacturer without label skipped in " + path.string());
            continue;
        }
        // A label already in the same group, matched ignoring case, only updates that
        // manufacturer's revision. The same label in the other group becomes a separate
        // manufacturer.
        CPersManufacturer* manufacturer = FindManufacturer(label, user);
        if (!manufacturer)
        {
            // Silent, so loading posts no notifies and sets no modified flag. For user labels, a
            // label whose file stem matches an existing user manufacturer receives a unique name
            // from AddManufacturer.
            manufacturer = AddManufacturer(label, true, user);
        }
        manufacturer->SetRevision(revision);
    }
}

// ---------------------------------------------------------------------------
// The list

CPersManufacturer* CPersManager::GetManufacturer(int index) const
{
    return ItemAt(m_manufacturers, index);
}

uint32_t CPersManager::GetCountUser() const
{
    return static_cast<uint32_t>(std::count_if(m_manufacturers.begin(), m_manufacturers.end(),
                                               [](const CPersManufacturer* m) { return m->IsUser(); }));
}

uint32_t CPersManager::GetCountFactory() const
{
    // Every manufacturer is either user or factory, so the factory count is the remainder.
    return GetCountManufacturer() - GetCountUser();
}

CPersManufacturer* CPersManager::GetUserManufacturer(int index) const
{
    // User manufacturers sit at the front of the list, so user index i is list index i. With 2
    // user and 5 factory manufacturers, user index 2 is refused and gives null.
    return (index >= 0 && static_cast<uint32_t>(index) < GetCountUser()) ? GetManufacturer(index) : nullptr;
}

CPersManufacturer* CPersManager::GetFactoryManufacturer(int index) const
{
    // Factory index i maps to list index GetCountUser() + i. With 2 user and 5 factory
    // manufacturers, factory index 0 is list index 2 and factory index 5 is refused.
    return (index >= 0 && static_cast<uint32_t>(index) < GetCountFactory())
               ? GetManufacturer(static_cast<int>(GetCountUser()) + index)
               : nullptr;
}

CPersManufacturer* CPersManager::FindManufacturer(const std::string& label, bool user) const
{
    for (CPersManufacturer* manufacturer : m_manufacturers)
    {
        // A linear search that ignores case; it does not use the list order.
        if (manufacturer->IsUser() == user && IsSameNameIgnoringCase(manufacturer->GetLabel(), label))
        {
            return manufacturer;
        }
    }
    return nullptr;
}

CPersManufacturer* CPersManager::FindUserManufacturer(const std::string& label) const
{
    return FindManufacturer(label, true);
}

CPersManufacturer* CPersManager::FindFactoryManufacturer(const std::string& label) const
{
    return FindManufacturer(label, false);
}

CPersManufacturer* CPersManager::FindManufacturerPosition(const std::string& label) const
{
    for (CPersManufacturer* manufacturer : m_manufacturers)
    {
        // Compares labels only, walking the list in its user-first order. It returns the first
        // manufacturer whose label is not less than label, or null when every label is less.
        if (!CPersManufacturer::IsLabelLess(manufacturer->GetLabel(), label))
        {
            return manufacturer;
        }
    }
    return nullptr;
}

int CPersManager::IndexOfManufacturer(const CPersManufacturer* manufacturer) const
{
    return IndexOfItem(m_manufacturers, manufacturer);
}

uint32_t CPersManager::CountModels() const
{
    uint32_t count = 0;
    for (const CPersManufacturer* manufacturer : m_manufacturers)
    {
        // Adds up the models held now. CountModes below loads each manufacturer first, so it can
        // block on every unloaded manufacturer in turn.
        count += manufacturer->GetCountModel();
    }
    return count;
}

uint32_t CPersManager::CountModes()
{
    uint32_t count = 0;
    for (CPersManufacturer* manufacturer : m_manufacturers)
    {
        count += manufacturer->CountModes();
    }
    return count;
}

bool CPersManager::IsAllUnloaded() const
{
    // State 0 is the one StartLoading starts from; an empty list counts as all unloaded.
    return std::all_of(m_manufacturers.begin(), m_manufacturers.end(),
                       [](const CPersManufacturer* m) { return m->GetState() == 0; });
}

void CPersManager::Insert(CPersManufacturer* manufacturer)
{
    auto position = m_manufacturers.begin();
    // A linear walk that stops at the first entry the new one sorts before. A manufacturer with an
    // equal key goes after existing ones, as the stable sort would place it.
    while (position != m_manufacturers.end() && !manufacturer->SortsBefore(**position))
    {
        ++position;
    }
    m_manufacturers.insert(position, manufacturer);
}

void CPersManager::Sort()
{
    // A stable sort, so manufacturers with equal keys keep their reading order.
    std::stable_sort(m_manufacturers.begin(), m_manufacturers.end(),
                     [](const CPersManufacturer* a, const CPersManufacturer* b)
                     { return a->SortsBefore(*b); });
    Invalidate();
}

bool CPersManager::IsUserLabelTaken(const std::string& label) const
{
    // Distinct labels can share a stem: "A/B" and "A:B" both become "A_B", so the second counts as
    // taken.
    const std::string stem = CPersManufacturer::MakeFileStem(label);
    for (const CPersManufacturer* manufacturer : m_manufacturers)
    {
        // Two user labels must not share a file either.
        if (manufacturer->IsUser() &&
            (IsSameNameIgnoringCase(manufacturer->GetLabel(), label) ||
             CompareNoCase(CPersManufacturer::MakeFileStem(manufacturer->GetLabel()), stem) == 0))
        {
            return true;
        }
    }
    return false;
}

CPersManufacturer* CPersManager::AddManufacturer(const std::string& label, bool silent, bool user)
{
    CPersManufacturer* manufacturer = new CPersManufacturer(this, m_colourManager, m_goboManager, "xml");
    // A user name must be free both as a label and as a file stem among user manufacturers. A
    // factory name must only be free as a label among factory manufacturers.
    const std::string unique = MakeUniqueNameWith(
        [this, user](const std::string& name)
        { return user ? IsUserLabelTaken(name) : FindManufacturer(name, false) != nullptr; },
        label, "Manufacturer");
    manufacturer->SetLabel(unique, true);
    manufacturer->SetUser(user, true);
    Insert(manufacturer);
    Invalidate();
    // Silent callers, such as loading and the Add command, post their own notify or none at all.
    if (!silent)
    {
        NotifyChange(NOTIFY_LIST);
        SetModified(true);
    }
    return manufacturer;
}

void CPersManager::DeleteManufacturer(CPersManufacturer* manufacturer)
{
    // A manufacturer not in the list, null included, gives a negative index and nothing happens.
    // Remove by message depends on this when the index or label matches nothing.
    const int index = IndexOfManufacturer(manufacturer);
    if (index < 0)
    {
        return;
    }
    const boost::filesystem::path path = manufacturer->GetPath("xml");
    boost::system::error_code error;
    if (boost::filesystem::exists(path, error))
    {
        // A failed removal is logged, and the in-memory deletion still goes ahead.
        boost::filesystem::remove(path, error);
        if (error)
        {
            LogMessage(kLogSource, "Failed to remove file: " + path.string());
        }
    }
    // Listeners are told before the erase and delete, while the manufacturer is still valid.
    ReleaseFixtures(manufacturer, nullptr);
    m_manufacturers.erase(m_manufacturers.begin() + index);
    delete manufacturer;
    NotifyChange(NOTIFY_LIST);
    SetModified(true);
}

void CPersManager::DeleteAll()
{
    while (!m_manufacturers.empty())
    {
        CPersManufacturer* manufacturer = m_manufacturers.back();
        ReleaseFixtures(manufacturer, nullptr);
        m_manufacturers.pop_back();
        delete manufacturer;
    }
    // One list notify for the whole clear; the library is not flagged modified and no file is
    // removed.
    NotifyChange(NOTIFY_LIST);
}

bool CPersManager::IsModified() const
{
    // The library counts as modified through its own flag or any manufacturer's flag.
    return m_modified || AnyModified(m_manufacturers);
}

void CPersManager::SetModified(bool modified)
{
    // Read before the flag changes. Setting true while already modified posts nothing; setting
    // false always clears the manufacturers' flags and posts. A first edit posts once, and later
    // edits post nothing.
    const bool wasModified = IsModified();
    m_modified = modified;
    if (modified && wasModified)
    {
        return;
    }
    if (!modified)
    {
        ClearModified(m_manufacturers);
    }
    NotifyChange(NOTIFY_MODIFIED);
}

void CPersManager::SaveModifiedUser()
{
    LogMessage(kLogSource, "Saving user personalities... (if modfied)");
    for (CPersManufacturer* manufacturer : m_manufacturers)
    {
        // Only modified user manufacturers are written. Factory manufacturers are never saved from
        // here.
        if (manufacturer->IsUser() && manufacturer->IsModified())
        {
            manufacturer->Save();
        }
    }
}

void CPersManager::SaveUser()
{
    LogMessage(kLogSource, "Saving user personalities...");
    for (CPersManufacturer* manufacturer : m_manufacturers)
    {
        if (manufacturer->IsUser())
        {
            manufacturer->Save();
        }
    }
}

bool CPersManager::Export(bool user, const boost::filesystem::path& path)
{
    TiXmlDocument document;
    // Written as a standalone UTF-8 document.
    document.InsertEndChild(TiXmlDeclaration("1.0", "UTF-8", "no"));
    TiXmlElement root("personalities");
    for (CPersManufacturer* manufacturer : m_manufacturers)
    {
        if (manufacturer->IsUser() == user)
        {
            TiXmlElement element("manufacturer");
            // Each manufacturer fills its own "manufacturer" element, loading its models first.
            manufacturer->WriteExport(&element);
            root.InsertEndChild(element);
        }
    }
    document.InsertEndChild(root);
    boost::system::error_code error;
    // The export folder is created if missing, and a failure there is ignored. When the folder is
    // empty, WriteXmlFile is skipped and the preset reason is logged.
    if (!m_applicationDataFolder.empty())
    {
        boost::filesystem::create_directories(m_applicationDataFolder, error);
    }
    std::string reason = "no application data folder";
    if (m_applicationDataFolder.empty() || !WriteXmlFile(path, document, &reason))
    {
        LogMessage("PersonalityManufacturer", "Failed to export " + path.string());
        LogMessage("PersonalityManufacturer", reason);
        return false;
    }
    return true;
}

bool CPersManager::ExportUser()
{
    return Export(true, m_applicationDataFolder / "user.personality");
}

bool CPersManager::ExportFactory()
{
    return Export(false, m_applicationDataFolder / "personalities.xml");
}

// ---------------------------------------------------------------------------
// Fixtures and notifications

void CPersManager::AddListener(CPersListener* listener)
{
    // Null and duplicates are ignored, so each listener is called once per event.
    if (listener && std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
    {
        m_listeners.push_back(listener);
    }
}

void CPersManager::RemoveListener(CPersListener* listener)
{
    // Removes every copy; an unknown listener is a no-op.
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener), m_listeners.end());
}

void CPersManager::RefreshFixtures(const CPersManufacturer* manufacturer)
{
    // Iterates the live vector, so a callback must not add or remove listeners.
    for (CPersListener* listener : m_listeners)
    {
        listener->RefreshPersonality(manufacturer);
    }
}

void CPersManager::ReleaseFixtures(const CPersManufacturer* manufacturer, const CPersModel* model)
{
    for (CPersListener* listener : m_listeners)
    {
        listener->ReleasePersonality(manufacturer, model);
    }
}

void CPersManager::NotifyChange(uint32_t code, int64_t second)
{
    CMacro macro(TCmdClass::PersManager, TCmdCommand::Notify);
    macro.SetValue(CValue(code));
    // The default -1 means no second value. A given value is cast to 32 bits, so it must be a
    // non-negative index below 2^32.
    if (second != -1)
    {
        macro.SetSecondValue(CValue(static_cast<uint32_t>(second)));
    }
    Notify(macro);
}

void CPersManager::Advance()
{
    for (CPersManufacturer* manufacturer : m_manufacturers)
    {
        // Each manufacturer polls its own loader: it passes on progress and installs the models
        // once they are done.
        manufacturer->Advance();
    }
}

// ---------------------------------------------------------------------------
// Messages

void CPersManager::HandleMacro(const CMacro& macro)
{
    const int classId = static_cast<int>(macro.GetClassId());
    if (macro.GetClassId() == TCmdClass::PersManager)
    {
        HandleCommand(macro);
    }
    else if (classId == 4 || (classId >= 6 && classId <= 18) || (classId >= 22 && classId <= 33))
    {
        // Macros of the listed other class ids go to the manufacturer at path index 0. They are
        // dropped when no manufacturer is found there.
        if (CPersManufacturer* manufacturer = GetManufacturer(macro.GetIndex(0)))
        {
            manufacturer->HandleMacro(macro);
        }
    }
}

void CPersManager::HandleCommand(const CMacro& macro)
{
    CMacroList answers;
    const CValue first = macro.GetValue();
    switch (macro.GetCommand())
    {
    case TCmdCommand::GetCount:
        AddAnswer(answers, macro, CValue(GetCountManufacturer()));
        break;
    case TCmdCommand::Clear:
        DeleteAll();
        break;
    case TCmdCommand::Add:
        // Added silently as a user manufacturer and marked state 1 at once. StartLoading only
        // starts from state 0, so the new manufacturer never reads a file. The insert notify
        // carries its list index instead of a list notify, and the library is not flagged
        // modified.
        if (CPersManufacturer* manufacturer = AddManufacturer(first.GetString(), true, true))
        {
            manufacturer->SetState(1);
            NotifyChange(NOTIFY_INSERT, IndexOfManufacturer(manufacturer));
        }
        break;
    case TCmdCommand::Remove:
        // Removes by user index or by label among user manufacturers only. Factory manufacturers
        // cannot be removed by message, and other value types are ignored.
        if (first.GetType() == vtUnsigned)
        {
            DeleteManufacturer(GetUserManufacturer(static_cast<int>(first.GetUnsigned())));
        }
        else if (first.GetType() == vtString)
        {
            DeleteManufacturer(FindUserManufacturer(first.GetString()));
        }
        break;
    case TCmdCommand::Copy:
        // The source is looked up by list index, so it may be a user or a factory manufacturer.
        if (CPersManufacturer* source = GetManufacturer(static_cast<int>(first.GetUnsigned())))
        {
            // Added as a user manufacturer under a unique user label. CopyFrom then takes the
            // source's user flag and state, so the following SetUser restores the user flag,
            // posting a user notify if CopyFrom had cleared it.
            CPersManufacturer* copy = AddManufacturer(source->GetLabel(), false, true);
            copy->CopyFrom(*source);
            copy->SetUser(true, false);
        }
        break;
    case TCmdCommand::ccDigest:
        AddAnswer(answers, macro, MakeDigestValue(GetDigest()));
        break;
    default:
        // Commands with no named enumerator end up here.
        if (macro.GetCommand() == kSaveModifiedUser)
        {
            SaveModifiedUser();
        }
        break;
    }
    PostAnswers(*this, answers);
}

CDigest CPersManager::ComputeDigest()
{
    CDigestBuilder builder;
    // Combines the manufacturers' digests in list order, so reordering the list changes the
    // digest.
    builder.AddDigests(m_manufacturers);
    return builder.GetDigest();
}
