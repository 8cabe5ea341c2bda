/*
 * Lists a resource folder's entries through ListDirectory and sorts them by file name, ignoring
 * case first and byte order second. The folder lister also drops every entry that is not a
 * directory. Alongside are case-blind name matching, stem extraction and logging that runs only
 * while a log sink is installed.
 */
#include "ui/graphics/ResourceFolder.h"

#include "util/Log.h"
#include "util/Paths.h"

#include <boost/filesystem/operations.hpp>

#include <algorithm>

namespace
{
void SortByName(std::vector<boost::filesystem::path>& entries)
{
    std::sort(entries.begin(), entries.end(),
              [](const boost::filesystem::path& a, const boost::filesystem::path& b)
              {
                  const std::string nameA = a.filename().string();
                  const std::string nameB = b.filename().string();
                  const int order = CompareNoCase(nameA, nameB);
                  // Byte order breaks case-blind ties, so the order is total: "A.png" and "a.png"
                  // tie on CompareNoCase, then 'A' (65) sorts before 'a' (97).
                  return order != 0 ? order < 0 : nameA < nameB;
              });
}
} // namespace

std::vector<boost::filesystem::path> ListResourceFiles(const boost::filesystem::path& folder,
                                                       const std::string& pattern)
{
    std::vector<boost::filesystem::path> entries;
    ListDirectory(folder, pattern, entries, true);
    SortByName(entries);
    return entries;
}

std::vector<boost::filesystem::path> ListResourceFolders(const boost::filesystem::path& folder)
{
    std::vector<boost::filesystem::path> entries;
    ListDirectory(folder, "*.*", entries, false);
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [](const boost::filesystem::path& entry)
                                 {
                                     // With the error_code overload, an entry whose status cannot
                                     // be read counts as not a directory and is removed, instead
                                     // of throwing.
                                     boost::system::error_code error;
                                     return !boost::filesystem::is_directory(entry, error);
                                 }),
                  entries.end());
    SortByName(entries);
    return entries;
}

bool IsSameResourceName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

std::string ResourceStem(const std::string& fileName)
{
    // The last dot wins: "font.bold.ttf" gives "font.bold", and ".hidden" gives an empty stem.
    const size_t dot = fileName.rfind('.');
    return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

void LogResource(const std::string& category, const std::string& text)
{
    if (GetLogSink())
    {
        LogMessage(category, text, 1);
    }
}
