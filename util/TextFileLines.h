#pragma once

#include <boost/filesystem/path.hpp>

#include <string>
#include <vector>

// Line-oriented text files. Each returns false when the file could not be
// opened; nothing is written then, or the list stays empty.
bool WriteTextLines(const boost::filesystem::path& path, const std::vector<std::string>& lines);
bool ReadTextLines(const boost::filesystem::path& path, std::vector<std::string>& lines);

// Replaces text by the part between its last two double quotes; with one
// double quote by the part before it; with none by an empty string.
void ExtractQuoted(std::string& text);
