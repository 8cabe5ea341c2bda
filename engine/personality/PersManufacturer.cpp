/*
 * Holds one manufacturer of the library: its label, user flag, revision, state, progress and
 * models, and the file under the User or Factory folder that stores them. Models are read lazily.
 * StartLoading creates a CPersLoader for the file, the manager's Advance polls it each tick
 * through Advance, and HandOver adopts the parsed models, sets state 1 and has the manager refresh
 * fixtures. Code that needs the models calls EnsureLoaded, which waits a bounded time. Before
 * models go, fixtures are released through the manager's listeners. Saving and renaming a user
 * manufacturer refuse to proceed unless the models are loaded.
 */
#include "engine/personality/PersManufacturer.h"

#include "engine/core/AttributeVocabulary.h"
#include "engine/core/NotifyCode.h"
#include "engine/personality/PersChannelCodes.h"
#include "engine/personality/PersLoader.h"
#include "engine/personality/PersManager.h"
#include "engine/personality/PersModel.h"
#include "engine/personality/PersValues.h"
#include "util/ItemList.h"
#include "util/Log.h"
#include "util/Paths.h"
#include "util/UniqueName.h"
#include "util/Utf8.h"
#include "util/XmlFile.h"

#include <boost/filesystem.hpp>
#include <tinyxml.h>

#include <algorithm>
#include <cctype>

namespace
{
const char* const kLogSource = "PersonalityManufacturer";
// Commands with no named enumerators, matched in HandleCommand's default branch.
const TCmdCommand kSave = static_cast<TCmdCommand>(310);
const TCmdCommand kRefreshFixtures = static_cast<TCmdCommand>(445);

bool PathExists(const boost::filesystem::path& path)
{
    // The error_code overload turns errors into a plain false instead of an exception.
    boost::system::error_code error;
    return boost::filesystem::exists(path, error);
}

// Same file on disk: on a file system that ignores case, a rename from
// "Acme.xml" to "acme.xml" finds its own file at the target.
bool IsSameFile(const boost::filesystem::path& a, const boost::filesystem::path& b)
{
    boost::system::error_code error;
    // Any error, such as a missing path, counts as not the same file.
    const bool same = boost::filesystem::equivalent(a, b, error);
    return !error && same;
}
} // namespace

CPersManufacturer::CPersManufacturer(CPersManager* manager, CColourManager* colourManager,
                                     CGoboManager* goboManager, const std::string& extension)
    : CEnginePart(manager, TCmdClass::PersManufacturer), m_manager(manager), m_colourManager(colourManager),
      m_goboManager(goboManager), m_extension(extension)
{
}

CPersManufacturer::~CPersManufacturer()
{
    // The worker is stopped and joined before the models go; what it had
    // parsed goes with the loader.
    m_loader.reset();
    DeleteModels();
}

void CPersManufacturer::DeleteModels()
{
    DeleteItemsDetached(m_models);
}

int CPersManufacturer::GetIndex() const
{
    return m_manager ? m_manager->IndexOfManufacturer(this) : -1;
}

int CPersManufacturer::IndexOfModel(const CPersModel* model) const
{
    return IndexOfItem(m_models, model);
}

int CPersManufacturer::FillPath(CMacro& macro) const
{
    // The only path level is the manufacturer's list index; a model's own index goes in slot 1,
    // which HandleMacro reads.
    macro.SetIndex(0, GetIndex());
    return 1;
}

void CPersManufacturer::NotifyChange(uint32_t code)
{
    CMacro macro(TCmdClass::PersManufacturer, TCmdCommand::Notify);
    FillPath(macro);
    macro.SetValue(CValue(code));
    Notify(macro);
}

bool CPersManufacturer::IsLabelLess(const std::string& a, const std::string& b)
{
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    {
        // Compares byte by byte after toupper, so "acme" and "ACME" are equal. When one label is a
        // prefix of the other, the shorter sorts first: "Acm" is less than "acme", and neither of
        // "ab" and "AB" is less than the other.
        const int ca = std::toupper(static_cast<unsigned char>(a[i]));
        const int cb = std::toupper(static_cast<unsigned char>(b[i]));
        if (ca != cb)
        {
            return ca < cb;
        }
    }
    return a.size() < b.size();
}

bool CPersManufacturer::SortsBefore(const CPersManufacturer& other) const
{
    // User manufacturers sort before factory ones, then by label ignoring case.
    if (m_user != other.m_user)
    {
        return m_user;
    }
    return IsLabelLess(m_label, other.m_label);
}

// ---------------------------------------------------------------------------
// Fields

void CPersManufacturer::SetUser(bool user, bool silent)
{
    if (user == m_user)
    {
        return;
    }
    m_user = user;
    // The silent path only invalidates and posts no notify; it is used while the manufacturer is
    // being created.
    if (silent)
    {
        Invalidate();
        return;
    }
    NotifyChange(NOTIFY_USER);
}

void CPersManufacturer::SetState(uint32_t state)
{
    if (state == m_state)
    {
        return;
    }
    m_state = state;
    NotifyChange(NOTIFY_STATE);
}

void CPersManufacturer::SetProgress(float progress)
{
    // Clamped from above only, so 1.2 becomes 1.0. An unchanged value posts nothing, so polling
    // each tick posts only real changes.
    progress = progress > 1.0f ? 1.0f : progress;
    if (progress == m_progress)
    {
        return;
    }
    m_progress = progress;
    NotifyChange(NOTIFY_PROGRESS);
}

bool CPersManufacturer::IsModified() const
{
    if (m_modified)
    {
        return true;
    }
    if (AnyModified(m_models))
    {
        return true;
    }
    return false;
}

void CPersManufacturer::SetModified(bool modified)
{
    // m_modifiedReported is cleared only when the flag flips, so repeated SetModified(true) posts
    // a single notify. SetModified(false) clears the models' flags every time but posts only after
    // a change.
    if (modified != m_modified)
    {
        m_modified = modified;
        m_modifiedReported = false;
    }
    if (!modified)
    {
        ClearModified(m_models);
    }
    if (!m_modifiedReported)
    {
        m_modifiedReported = true;
        NotifyChange(NOTIFY_MODIFIED);
    }
}

// ---------------------------------------------------------------------------
// Files

std::string CPersManufacturer::MakeFileStem(const std::string& label)
{
    static const std::string refused = "/\\:*?\"<>|";
    // Named after the label as it reads back from the file, so that a label
    // that came in with stray bytes still finds its file at the next start.
    std::string stem = ToValidUtf8(label);
    bool onlyDots = true;
    for (char& c : stem)
    {
        const unsigned char byte = static_cast<unsigned char>(c);
        // Control bytes, DEL and the refused characters become '_'; "AC/DC: Pro" gives "AC_DC_
        // Pro".
        if (byte < 0x20 || byte == 0x7F || refused.find(c) != std::string::npos)
        {
            c = '_';
        }
        onlyDots = onlyDots && (c == '.' || c == ' ');
    }
    // An empty label gives "_", and a label of only dots and blanks keeps its length as
    // underscores (".." gives "__"), so the stem never names the folder itself or its parent.
    if (stem.empty() || onlyDots)
    {
        return std::string(stem.empty() ? 1 : stem.size(), '_');
    }
    // Some file systems drop trailing dots and blanks, which would make two
    // labels share one file.
    for (auto it = stem.rbegin(); it != stem.rend() && (*it == '.' || *it == ' '); ++it)
    {
        *it = '_';
    }
    return stem;
}

boost::filesystem::path CPersManufacturer::GetPath(const std::string& extension) const
{
    const boost::filesystem::path folder = m_manager ? m_manager->GetFolder() : boost::filesystem::path();
    // A user manufacturer "Acme" in folder F maps to F/User/Acme.xml. Without a manager the path
    // is relative.
    return folder / (m_user ? "User" : "Factory") / (MakeFileStem(m_label) + "." + extension);
}

bool CPersManufacturer::IsFileTakenByOther(const boost::filesystem::path& path) const
{
    if (m_manager)
    {
        for (uint32_t i = 0; i < m_manager->GetCountManufacturer(); ++i)
        {
            const CPersManufacturer* other = m_manager->GetManufacturer(static_cast<int>(i));
            // Another manufacturer of the same group whose path matches ignoring case claims the
            // name, even before its file exists.
            if (other && other != this && other->IsUser() == m_user &&
                CompareNoCase(other->GetPath("xml").string(), path.string()) == 0)
            {
                return true;
            }
        }
    }
    // A file of that name that is not this manufacturer's own holds another
    // manufacturer's models.
    const boost::filesystem::path own = GetPath("xml");
    return PathExists(path) && !IsSameFile(own, path);
}

bool CPersManufacturer::SetLabel(const std::string& label, bool silent)
{
    // An exact compare, so a change of case only still goes through the rename below.
    if (label == m_label)
    {
        return true;
    }
    // The silent path sets the label without touching files or posting; creation and loading use
    // it.
    if (silent)
    {
        m_label = label;
        Invalidate();
        return true;
    }
    boost::filesystem::path oldPath;
    // Only a user manufacturer moves its file. A factory manufacturer just changes its label in
    // memory, and GetPath then names a different file.
    if (m_user)
    {
        oldPath = GetPath("xml");
        const boost::filesystem::path newPath =
            oldPath.parent_path() / (MakeFileStem(label) + "." + std::string("xml"));
        // Refused before anything changes, so the label and file stay as they were.
        if (IsFileTakenByOther(newPath))
        {
            LogMessage(kLogSource, "Failed to rename " + oldPath.string() + " to " + newPath.string() +
                                       ": the name belongs to another manufacturer");
            return false;
        }
        // The file names the manufacturer inside, so it is written anew under
        // the new label rather than moved; that needs the models in memory.
        EnsureLoaded();
        // EnsureLoaded may time out while the worker is still reading; the rename is then refused
        // rather than writing a file without models.
        if (m_state != 1)
        {
            LogMessage(kLogSource, "Failed to rename " + oldPath.string() + ": its models are still loading");
            return false;
        }
    }
    m_label = label;
    NotifyChange(NOTIFY_LABEL);
    SetModified(true);
    // oldPath is empty for factory manufacturers, so only user manufacturers write a new file
    // here. A user manufacturer whose file never existed is just marked modified.
    if (m_user && PathExists(oldPath))
    {
        const boost::filesystem::path newPath = GetPath("xml");
        // The old file is removed only after the new one is saved, and only when they are not the
        // same file; a change of case only on a file system that ignores case writes over the old
        // file, which must stay.
        if (Save() && !IsSameFile(oldPath, newPath))
        {
            boost::system::error_code error;
            boost::filesystem::remove(oldPath, error);
            if (error)
            {
                LogMessage(kLogSource, "Failed to remove file: " + oldPath.string());
            }
        }
    }
    return true;
}

bool CPersManufacturer::Save()
{
    return WriteFile(GetPath("xml"));
}

bool CPersManufacturer::WriteFile(const boost::filesystem::path& path)
{
    // Writing an unloaded manufacturer would replace its file by one without
    // models.
    EnsureLoaded();
    // A clash with another manufacturer is checked only when writing to this manufacturer's own
    // path.
    if (m_state != 1 || (path == GetPath("xml") && IsFileTakenByOther(path)))
    {
        LogMessage(kLogSource, "Failed to save " + path.string());
        return false;
    }
    TiXmlDocument document;
    document.InsertEndChild(TiXmlDeclaration("1.0", "UTF-8", "no"));
    TiXmlElement root("personalities");
    TiXmlElement manufacturer("manufacturer");
    manufacturer.SetAttribute("label", m_label);
    // The revision is written as stored (3 gives "3"), and the manager's LoadFile reads it back.
    manufacturer.SetAttribute("revision", std::to_string(m_revision));
    for (CPersModel* model : m_models)
    {
        TiXmlElement element("model");
        model->WriteXml(&element);
        manufacturer.InsertEndChild(element);
    }
    root.InsertEndChild(manufacturer);
    document.InsertEndChild(root);
    // Written beside the file, read back, and only then moved over it, so a
    // failed write never leaves half a file, or one that does not load.
    boost::system::error_code error;
    if (!path.parent_path().empty())
    {
        // Creating the folder lets the first save of a new user manufacturer succeed; an error
        // here is ignored.
        boost::filesystem::create_directories(path.parent_path(), error);
    }
    std::string reason;
    if (!WriteXmlFile(path, document, &reason))
    {
        LogMessage(kLogSource, "Failed to save " + path.string());
        LogMessage(kLogSource, reason);
        return false;
    }
    // Flags are cleared only after a successful write, so after a failure SaveModifiedUser tries
    // again.
    SetModified(false);
    return true;
}

void CPersManufacturer::WriteExport(TiXmlElement* element)
{
    if (!element)
    {
        return;
    }
    // Unlike WriteFile, a load that times out does not stop the export; the element then lists
    // only the models in memory.
    EnsureLoaded();
    element->SetAttribute("label", m_label);
    for (CPersModel* model : m_models)
    {
        // Models that are matrix only are left out, and the rest are written as channel codes.
        if (!IsMatrixOnly(*model))
        {
            TiXmlElement child("model");
            WriteChannelCodeXml(*model, &child);
            element->InsertEndChild(child);
        }
    }
}

// ---------------------------------------------------------------------------
// Models

CPersModel* CPersManufacturer::GetModel(int index)
{
    // GetModel loads first; GetModelAt does not and is what message handling and copying use.
    EnsureLoaded();
    return GetModelAt(index);
}

CPersModel* CPersManufacturer::GetModelAt(int index) const
{
    return ItemAt(m_models, index);
}

CPersModel* CPersManufacturer::FindModel(const std::string& label) const
{
    // Ignores case and does not load, so before the first load it sees only models added by
    // message.
    for (CPersModel* model : m_models)
    {
        if (IsSameNameIgnoringCase(model->GetLabel(), label))
        {
            return model;
        }
    }
    return nullptr;
}

CPersModel* CPersManufacturer::FindModelLoaded(const std::string& label)
{
    EnsureLoaded();
    return FindModel(label);
}

CPersModel* CPersManufacturer::FindModelPosition(const std::string& label) const
{
    for (CPersModel* model : m_models)
    {
        // Returns the first model whose label is not less than label, or null when every label is
        // less.
        if (!IsLabelLess(model->GetLabel(), label))
        {
            return model;
        }
    }
    return nullptr;
}

uint32_t CPersManufacturer::CountModes()
{
    EnsureLoaded();
    uint32_t count = 0;
    for (const CPersModel* model : m_models)
    {
        // A model without modes counts as one: models with 0, 2 and 3 modes give 1 + 2 + 3 = 6.
        count += model->GetCountMode() == 0 ? 1 : model->GetCountMode();
    }
    return count;
}

void CPersManufacturer::InsertModel(CPersModel* model, int position)
{
    InsertItemAt(m_models, model, position);
}

CPersModel* CPersManufacturer::AddModel(const std::string& label, int position, bool silent)
{
    // The label is made unique only among the models held now, so before the first load it may
    // clash with one in the file; HandOver resolves that.
    const std::string unique = MakeUniqueNameWith(
        [this](const std::string& name) { return FindModel(name) != nullptr; }, label, "Model");
    CPersModel* model = new CPersModel(m_colourManager, m_goboManager, this);
    model->SetLabel(unique, true);
    InsertModel(model, position);
    // The silent path is used by CopyFrom, which posts one list notify after all models are added.
    if (silent)
    {
        Invalidate();
    }
    else
    {
        SetModified(true);
        NotifyChange(NOTIFY_LIST);
    }
    return model;
}

void CPersManufacturer::ReleaseModelUsers(const CPersModel* model)
{
    if (m_manager)
    {
        m_manager->ReleaseFixtures(this, model);
    }
}

void CPersManufacturer::RefreshModelUsers()
{
    if (m_manager)
    {
        m_manager->RefreshFixtures(this);
    }
}

void CPersManufacturer::RemoveModel(CPersModel* model)
{
    // A null model or one of another manufacturer is ignored.
    if (!model || IndexOfModel(model) < 0)
    {
        return;
    }
    if (m_manager)
    {
        // Fixtures release the model before RemoveItem, while it is still valid.
        m_manager->ReleaseFixtures(this, model);
    }
    RemoveItem(m_models, model, true);
    NotifyChange(NOTIFY_LIST);
    SetModified(true);
}

void CPersManufacturer::ClearModels()
{
    if (m_manager)
    {
        // Each model is released on its own; the manufacturer itself stays, so no
        // manufacturer-wide release is sent.
        for (const CPersModel* model : m_models)
        {
            m_manager->ReleaseFixtures(this, model);
        }
    }
    DeleteModels();
    NotifyChange(NOTIFY_LIST);
    SetModified(true);
}

void CPersManufacturer::CopyFrom(CPersManufacturer& source)
{
    // A copy of a manufacturer whose models were never read would be empty.
    source.EnsureLoaded();
    SetUser(source.IsUser(), false);
    // The state is copied too. When the source loaded, the copy is at state 1 and never reads a
    // file of its own.
    SetState(source.GetState());
    if (m_manager)
    {
        for (const CPersModel* model : m_models)
        {
            m_manager->ReleaseFixtures(this, model);
        }
    }
    DeleteModels();
    for (uint32_t i = 0; i < source.GetCountModel(); ++i)
    {
        const CPersModel* other = source.GetModelAt(static_cast<int>(i));
        // AddModel gives a unique label first, and Assign then copies the source model's content.
        AddModel(other->GetLabel(), -1, true)->Assign(*other);
    }
    NotifyChange(NOTIFY_LIST);
}

// ---------------------------------------------------------------------------
// Lazy loading

void CPersManufacturer::StartLoading()
{
    // Starts at most one loader, and only from state 0, so a loaded manufacturer does not read its
    // file again here.
    if (m_state != 0 || m_loader)
    {
        return;
    }
    // The path uses m_extension, which the manager sets to "xml", and the loader finds this
    // label's element ignoring case.
    m_loader.reset(new CPersLoader(m_colourManager, m_goboManager, GetPath(m_extension), m_label));
}

void CPersManufacturer::EnsureLoaded()
{
    if (m_state == 1)
    {
        return;
    }
    StartLoading();
    if (!m_loader)
    {
        return;
    }
    // Waits up to kLoadWaitMs. On a time-out the loader keeps running, and a later tick's Advance
    // installs the models.
    if (!m_loader->WaitDone(kLoadWaitMs))
    {
        LogMessage(kLogSource, "Still loading \"" + m_label + "\"; going on without its models for now");
        return;
    }
    // Installs the models at once instead of waiting for the next tick.
    Advance();
    NotifyChange(NOTIFY_STATE);
}

bool CPersManufacturer::WaitLoaded(uint32_t timeoutMs)
{
    // No loader means loading either finished or never started, and both count as loaded.
    return !m_loader || m_loader->WaitDone(timeoutMs);
}

bool CPersManufacturer::Advance()
{
    if (!m_loader)
    {
        return false;
    }
    // Progress is posted each tick while loading; SetProgress posts only changes.
    SetProgress(m_loader->GetProgress());
    if (!m_loader->IsDone())
    {
        return false;
    }
    // Taken before reset, because the loader's destructor deletes any models it still holds.
    std::vector<CPersModel*> models = m_loader->TakeModels();
    m_loader.reset();
    HandOver(models);
    return true;
}

void CPersManufacturer::HandOver(std::vector<CPersModel*> models)
{
    // Sorted by label whatever the file's order; the sort is stable, so equal labels keep file
    // order.
    std::stable_sort(models.begin(), models.end(),
                     [](const CPersModel* a, const CPersModel* b) { return a->IsLabelLess(*b); });
    for (CPersModel* model : models)
    {
        // The worker left the models without a parent; they join this manufacturer here, on the
        // engine thread.
        model->SetParent(this);
    }
    // Models added by message before the first load stay, after the loaded
    // ones; a label the file also has gets a copy name.
    std::vector<CPersModel*> added;
    added.swap(m_models);
    m_models = models;
    for (CPersModel* model : added)
    {
        const std::string label = model->GetLabel();
        // FindModel sees the loaded models plus the added ones already appended, so two added
        // models also stay distinct.
        const std::string unique = MakeUniqueNameWith(
            [this](const std::string& name) { return FindModel(name) != nullptr; }, label, "Model");
        if (unique != label)
        {
            LogMessage(kLogSource,
                       "Model \"" + label + "\" of \"" + m_label + "\" renamed to \"" + unique + "\"");
            model->SetLabel(unique, true);
        }
        m_models.push_back(model);
    }
    NotifyChange(NOTIFY_LIST);
    // The state is set after the list is in place, so fixtures refreshed below find the models.
    SetState(1);
    if (m_manager)
    {
        m_manager->RefreshFixtures(this);
    }
}

// ---------------------------------------------------------------------------
// Messages

void CPersManufacturer::HandleMacro(const CMacro& macro)
{
    const int classId = static_cast<int>(macro.GetClassId());
    if (macro.GetClassId() == TCmdClass::PersManufacturer)
    {
        HandleCommand(macro);
    }
    else if ((classId >= 6 && classId <= 18) || (classId >= 22 && classId <= 33))
    {
        // The model comes from path index 1. GetModelAt does not load, so before the first load
        // only models added by message are reached.
        if (CPersModel* model = GetModelAt(macro.GetIndex(1)))
        {
            model->HandleMacro(macro);
        }
    }
}

void CPersManufacturer::HandleCommand(const CMacro& macro)
{
    CMacroList answers;
    const CValue first = macro.GetValue();
    const CValue second = macro.GetSecondValue();
    const TCmdCommand command = macro.GetCommand();
    switch (command)
    {
    case TCmdCommand::GetCount:
        AddAnswer(answers, macro, CValue(GetCountModel()));
        break;
    case TCmdCommand::Clear:
        ClearModels();
        break;
    case TCmdCommand::Load:
        StartLoading();
        break;
    case TCmdCommand::GetLabel:
        AddAnswer(answers, macro, CValue(m_label));
        break;
    case TCmdCommand::SetLabel:
        // Renames by message do not report failure; a refused rename leaves the label and logs.
        SetLabel(first.GetString(), false);
        break;
    case TCmdCommand::Add:
        // The position comes from path index 1, and AddModel makes the label unique.
        if (CPersModel* model = AddModel(first.GetString(), macro.GetIndex(1), false))
        {
            model->AddChange(second.GetString(), "Initial version", -1, false);
        }
        break;
    case TCmdCommand::Remove:
        if (first.GetType() == vtUnsigned)
        {
            // Like the manager's Remove, but for models already in memory; nothing is loaded
            // first.
            RemoveModel(GetModelAt(static_cast<int>(first.GetUnsigned())));
        }
        else if (first.GetType() == vtString)
        {
            RemoveModel(FindModel(first.GetString()));
        }
        break;
    case TCmdCommand::GetState:
        AddAnswer(answers, macro, CValue(m_state));
        break;
    case TCmdCommand::Copy:
        if (m_manager)
        {
            // The source manufacturer is looked up by list index, and its model by index without
            // loading, so an unloaded source yields nothing.
            CPersManufacturer* source = m_manager->GetManufacturer(static_cast<int>(first.GetUnsigned()));
            const CPersModel* model =
                source ? source->GetModelAt(static_cast<int>(second.GetUnsigned())) : nullptr;
            if (model)
            {
                AddModel(model->GetLabel(), -1, false)->Assign(*model);
            }
        }
        break;
    case TCmdCommand::ccGetInitialInfo:
    {
        CMacro label(macro);
        label.SetCommand(TCmdCommand::GetLabel);
        label.SetValue(CValue(m_label));
        answers.Add(label);
        // The state and user answers are added only when they differ from 0 and false.
        if (m_state != 0)
        {
            CMacro state(macro);
            state.SetCommand(TCmdCommand::GetState);
            state.SetValue(CValue(m_state));
            answers.Add(state);
        }
        if (m_user)
        {
            CMacro user(macro);
            user.SetCommand(TCmdCommand::GetUser);
            user.SetValue(CValue(true));
            answers.Add(user);
        }
        break;
    }
    case TCmdCommand::GetUser:
        AddAnswer(answers, macro, CValue(m_user));
        break;
    case TCmdCommand::ccGetLoop:
    case TCmdCommand::ccDigest:
        AddAnswer(answers, macro, MakeDigestValue(GetDigest()));
        break;
    case TCmdCommand::ccGetModified:
        AddAnswer(answers, macro, CValue(IsModified()));
        break;
    default:
        if (command == kSave)
        {
            Save();
        }
        else if (command == kRefreshFixtures && m_manager)
        {
            // Lets a message ask fixtures naming this manufacturer to bind again.
            m_manager->RefreshFixtures(this);
        }
        break;
    }
    PostAnswers(*this, answers);
}

CDigest CPersManufacturer::ComputeDigest()
{
    CDigestBuilder builder;
    // The digest covers the label, the user flag and the models' digests; state, progress and
    // revision do not enter it.
    builder.AddString(m_label);
    builder.AddInt(m_user ? 1 : 0);
    builder.AddDigests(m_models);
    return builder.GetDigest();
}
