/*
 * Holds the gobo images of one folder. Load reads the label and description from "library.txt",
 * then lists the images in a fixed order and wraps each in a CGobo that points back to this
 * library. Gobos are reached by index or by name, ignoring case.
 */
#include "engine/library/GoboLibrary.h"

#include "engine/library/Gobo.h"
#include "util/Log.h"
#include "util/Paths.h"
#include "util/TextFileLines.h"
#include "util/Utf8.h"

#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <cstdio>
#include <string>

namespace
{
const char* const kLogSource = "GoboLibrary";
}

CGoboLibrary::CGoboLibrary(CGoboManager* manager) : m_manager(manager) {}

CGoboLibrary::~CGoboLibrary()
{
    DeleteGobos();
}

// Popping one at a time destroys the gobos newest first; every pointer handed out by GetGobo,
// FindGobo or AddGobo is invalid afterwards.
void CGoboLibrary::DeleteGobos()
{
    while (!m_gobos.empty())
    {
        m_gobos.pop_back();
    }
}

std::string CGoboLibrary::GetFolderName() const
{
    return ToValidUtf8(m_folder.filename().string());
}

const CGobo* CGoboLibrary::GetGobo(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_gobos.size())
    {
        return nullptr;
    }
    return m_gobos[static_cast<size_t>(index)].get();
}

// A linear search, so among images of the same name the earliest loaded wins: with OPEN.bmp and
// OPEN.gif both present, the .bmp one is returned.
const CGobo* CGoboLibrary::FindGobo(const std::string& name) const
{
    for (const auto& gobo : m_gobos)
    {
        if (CompareNoCase(gobo->GetName(), name) == 0)
        {
            return gobo.get();
        }
    }
    return nullptr;
}

const CGobo* CGoboLibrary::AddGobo(const boost::filesystem::path& file)
{
    if (m_gobos.size() >= kMaxGobos)
    {
        return nullptr;
    }
    m_gobos.push_back(std::unique_ptr<CGobo>(new CGobo(this, file)));
    return m_gobos.back().get();
}

void CGoboLibrary::Load()
{
    namespace fs = boost::filesystem;
    if (m_folder.empty())
    {
        return;
    }
    // The old gobos are dropped before "library.txt" is checked, so a folder without it ends with
    // no gobos but keeps its previous label and description.
    DeleteGobos();
    const fs::path description = m_folder / "library.txt";
    boost::system::error_code error;
    if (!fs::exists(description, error))
    {
        LogMessage(kLogSource, "Could not find corresponding \"library.txt\".");
        return;
    }
    std::vector<std::string> lines;
    if (ReadTextLines(description, lines) && lines.size() >= 2)
    {
        m_label = lines[0];
        ExtractQuoted(m_label);
        m_label = ToValidUtf8(m_label);
        m_description = lines[1];
        ExtractQuoted(m_description);
        m_description = ToValidUtf8(m_description);
    }
    else
    {
        LogMessage(kLogSource, "Error reading \"library.txt\".");
        m_label.clear();
        m_description.clear();
    }
    // The label is set before any image is added because each CGobo builds its reference from it
    // in its constructor.
    std::vector<fs::path> files;
    // Each kind in name order, as the listing of the original platform
    // gives them: which image of a name wins, and which fall beyond the
    // limit, is then the same on every start.
    for (const char* pattern : {"*.bmp", "*.gif", "*.jpg"})
    {
        std::vector<fs::path> kind;
        ListDirectory(m_folder, pattern, kind, true);
        std::sort(kind.begin(), kind.end(), ComparePathsNoCase);
        files.insert(files.end(), kind.begin(), kind.end());
    }
    // Cutting the list here keeps AddGobo's own limit from dropping images unlogged; with 2100
    // images the first 2048 stay and the last 52 of the ordered list, jpg before gif before bmp,
    // are dropped.
    if (files.size() > kMaxGobos)
    {
        LogMessage(kLogSource,
                   "The maximum number of gobos loaded per library is " + std::to_string(kMaxGobos) +
                       ".\nTherefor one or more gobos are not loaded from \"" + m_folder.string() + "\".");
        files.resize(kMaxGobos);
    }
    for (const fs::path& file : files)
    {
        AddGobo(file);
    }
    char line[64];
    std::snprintf(line, sizeof(line), "%u gobos loaded", GetCountGobo());
    LogMessage(kLogSource, line);
}
