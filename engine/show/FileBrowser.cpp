/*
 * Lists one folder for the browser. Refresh deletes every entry and creates fresh ones for the
 * folder's contents, sorted with the way up first and folders before files, then announces the new
 * listing once. The selection is an index into that list, with -1 for none, and changing folder
 * resets it. Browser macros are handled here; entry macros go to the entry at the macro's first
 * index. The browser owns its entries and deletes them on each refresh and on destruction.
 */
#include "engine/show/FileBrowser.h"

#include "engine/core/EngineServices.h"
#include "engine/core/NotifyCode.h"
#include "engine/show/File.h"
#include "platform/Folders.h"
#include "util/Log.h"

#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <strings.h>

namespace fs = boost::filesystem;

// Without a folder, the browser starts in the data directory.
CFileBrowser::CFileBrowser(CEngineServices* engine) : CFileBrowser(engine, DataDirectory()) {}

CFileBrowser::CFileBrowser(CEnginePart* parent, const fs::path& folder)
    : CEnginePart(parent, TCmdClass::FileBrowser), m_folder(folder)
{
    Refresh();
}

CFileBrowser::~CFileBrowser()
{
    Notify(NOTIFY_RELEASE);
    DeleteFiles();
}

void CFileBrowser::Notify(uint32_t code)
{
    CEnginePart::Notify(MakeNotification(code));
}

void CFileBrowser::DeleteFiles()
{
    // Each entry is removed from the list before it is deleted, so its destructor's release
    // notification no longer finds it and carries index -1.
    while (!m_files.empty())
    {
        CFile* file = m_files.back();
        m_files.pop_back();
        delete file;
    }
}

void CFileBrowser::Refresh()
{
    DeleteFiles();
    boost::system::error_code error;
    // When the folder is not a directory, the listing stays empty but is still announced.
    if (fs::is_directory(m_folder, error))
    {
        std::vector<fs::path> paths;
        // Every folder but the file system's root has a way up.
        if (m_folder != m_folder.root_path())
        {
            paths.push_back(m_folder / "..");
        }
        // A folder that cannot be read, or an entry that vanishes while it is
        // listed, must not stop the engine: list what can be read.
        fs::directory_iterator it(m_folder, error);
        if (error)
        {
            LogMessage("FileBrowser", "Could not list folder " + m_folder.string() + ": " + error.message());
        }
        // Listing stops at the first error, and the entries read up to that point are kept.
        for (fs::directory_iterator end; !error && it != end; it.increment(error))
        {
            paths.push_back(it->path());
        }
        for (const fs::path& path : paths)
        {
            CFile* file = new CFile(this);
            file->SetPath(path, true);
            m_files.push_back(file);
        }
        std::stable_sort(m_files.begin(), m_files.end(),
                         [](const CFile* a, const CFile* b) { return a->SortsBefore(*b); });
    }
    Notify(NOTIFY_UNKNOWN);
}

void CFileBrowser::SetFolder(const fs::path& folder)
{
    boost::system::error_code error;
    // A path that is not a directory, or the current folder, changes nothing and keeps the
    // selection.
    if (!fs::is_directory(folder, error) || folder == m_folder)
    {
        return;
    }
    m_folder = folder;
    m_selected = -1;
    Refresh();
    Notify(NOTIFY_UNKNOWN);
}

fs::path CFileBrowser::GetNewFileName() const
{
    // With show01.xml and SHOW02.xml listed, the result is show03.xml. Only the current listing is
    // checked, not the disk, and past 99 the names grow to show100.xml.
    int number = 1;
    for (;;)
    {
        char candidate[32];
        std::snprintf(candidate, sizeof(candidate), "show%02i.xml", number);
        bool taken = false;
        for (const CFile* file : m_files)
        {
            if (strcasecmp(file->GetName().c_str(), candidate) == 0)
            {
                taken = true;
                break;
            }
        }
        if (!taken)
        {
            return m_folder / candidate;
        }
        ++number;
    }
}

CFile* CFileBrowser::FindFile(const std::string& name) const
{
    for (CFile* file : m_files)
    {
        // Names are compared without case; the first match in listing order wins.
        if (strcasecmp(file->GetName().c_str(), name.c_str()) == 0)
        {
            return file;
        }
    }
    return nullptr;
}

void CFileBrowser::SelectByName(const std::string& name)
{
    CFile* file = FindFile(name);
    if (!file)
    {
        return;
    }
    const int index = IndexOfFile(file);
    // A name that is not found, or is already selected, leaves the selection as it is and
    // announces nothing.
    if (index != m_selected)
    {
        m_selected = index;
        Notify(NOTIFY_SELECTION);
    }
}

int CFileBrowser::IndexOfFile(const CFile* file) const
{
    const auto it = std::find(m_files.begin(), m_files.end(), file);
    return it == m_files.end() ? -1 : static_cast<int>(it - m_files.begin());
}

void CFileBrowser::Select(float index)
{
    int selected = -1;
    // NaN, negative values, or values at or past the count deselect. Fractions are cut off, so 2.7
    // with five entries selects index 2.
    if (std::isfinite(index) && index >= 0.0f && index < static_cast<float>(m_files.size()))
    {
        selected = static_cast<int>(index);
    }
    if (selected != m_selected)
    {
        m_selected = selected;
        Notify(NOTIFY_SELECTION);
    }
}

CDigest CFileBrowser::ComputeDigest()
{
    CDigestBuilder builder;
    builder.AddPath(m_folder);
    builder.AddInt(m_selected);
    // Entries are added in listing order, so a different sort gives a different digest.
    for (CFile* file : m_files)
    {
        builder.AddDigest(file->GetDigest());
    }
    return builder.GetDigest();
}

void CFileBrowser::HandleMacro(const CMacro& macro)
{
    if (macro.GetClassId() == TCmdClass::FileBrowser)
    {
        HandleOwnMacro(macro);
    }
    else if (macro.GetClassId() == TCmdClass::File)
    {
        const int index = macro.GetIndex0();
        // An entry macro with an index outside the listing is dropped without an answer.
        if (index >= 0 && static_cast<size_t>(index) < m_files.size())
        {
            m_files[static_cast<size_t>(index)]->HandleMacro(macro);
        }
    }
}

void CFileBrowser::HandleOwnMacro(const CMacro& macro)
{
    switch (macro.GetCommand())
    {
    case TCmdCommand::GetCount:
        PostAnswer(macro, CValue(GetCountFile()));
        break;
    case TCmdCommand::SetFilename:
    {
        // The full name is split into its folder and its file name. If the folder cannot be
        // opened, the name is looked up in the current listing.
        const fs::path path(macro.GetValue().GetString());
        SetFolder(path.parent_path());
        SelectByName(path.filename().string());
        break;
    }
    case TCmdCommand::Click:
    case TCmdCommand::ccSetSelection:
        Select(macro.GetValue().GetFloat());
        break;
    case TCmdCommand::DblClick:
    {
        Select(macro.GetValue().GetFloat());
        // The click selects first. Only a folder entry then opens; a file stays selected.
        CFile* file = m_selected >= 0 ? GetFile(static_cast<unsigned int>(m_selected)) : nullptr;
        if (file && file->IsDirectory())
        {
            if (file->GetName() == "..")
            {
                // The parent of the current folder is used instead of the entry's "/.." path, so
                // "/a/b" becomes "/a".
                SetFolder(m_folder.parent_path());
            }
            else
            {
                SetFolder(file->GetPath());
            }
        }
        break;
    }
    case TCmdCommand::Refresh:
        Refresh();
        break;
    case TCmdCommand::ccGetPath:
        PostAnswer(macro, CValue(m_folder.string()));
        break;
    case TCmdCommand::ccGetSelection:
        // No selection is answered as -1.
        PostAnswer(macro, CValue(static_cast<float>(m_selected)));
        break;
    case TCmdCommand::ccDigest:
        PostAnswer(macro, CValue(GetDigest()));
        break;
    default:
        break;
    }
}
