#pragma once

#include <boost/filesystem/path.hpp>

#include <cstddef>
#include <string>
#include <vector>

// Appends to output the entries of folder that match a wildcard pattern such
// as "*.xml" or "*.*" (sub-folders too unless filesOnly, never ".svn") and
// returns the number of paths in output. A missing folder adds nothing. A
// folder that cannot be read stops the listing; failed, when given, is then
// set, and the entries found so far stay in output.
size_t ListDirectory(const boost::filesystem::path& folder, const std::string& pattern,
                     std::vector<boost::filesystem::path>& output, bool filesOnly, bool* failed = nullptr);

// Case-insensitive orders: less-than of two paths, and -1/0/1 of two texts.
bool ComparePathsNoCase(const boost::filesystem::path& a, const boost::filesystem::path& b);
int CompareNoCase(const std::string& a, const std::string& b);
