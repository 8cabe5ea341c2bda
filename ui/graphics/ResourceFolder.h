#pragma once

#include <boost/filesystem/path.hpp>

#include <string>
#include <vector>

// The entries of a resource folder ("glyphs", "skin", "fonts", "audio") that
// match a wildcard pattern, in name order ignoring case (then byte order), so
// glyph sizes, ties and duplicate names resolve the same on every file
// system. Files only, or sub-folders only. A missing folder lists nothing.
std::vector<boost::filesystem::path> ListResourceFiles(const boost::filesystem::path& folder,
                                                       const std::string& pattern);
std::vector<boost::filesystem::path> ListResourceFolders(const boost::filesystem::path& folder);

// Names of resources compare ignoring case: equal lengths, and every byte
// equal after toupper.
bool IsSameResourceName(const std::string& a, const std::string& b);

// A file name up to its last '.', the whole name when it holds none.
std::string ResourceStem(const std::string& fileName);

// Logs a resource manager's line at level 1, only while a logger is installed.
void LogResource(const std::string& category, const std::string& text);
