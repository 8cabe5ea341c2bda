#pragma once

#include <boost/filesystem/path.hpp>

#include <string>

class TiXmlDocument;

// The one way the program reads XML files (settings, shows, personalities,
// libraries, MIDI maps). The file is read into a buffer of our own that
// ends in zero bytes, so the parser never reads past it even when the file
// ends inside a character; bytes that are not UTF-8 are taken as Latin-1 and
// converted once, so everything in memory is valid UTF-8; the text is then
// parsed as UTF-8. False, with the reason in error, when the file cannot be
// read or does not parse; the document is then empty.
bool ReadXmlFile(const boost::filesystem::path& path, TiXmlDocument& document, std::string* error = nullptr);

// The same for text already in memory (a download, a test).
bool ParseXmlText(const std::string& bytes, TiXmlDocument& document, std::string* error = nullptr);

// The largest file ReadXmlFile takes.
const size_t kMaxXmlFileBytes = 64u * 1024u * 1024u;
