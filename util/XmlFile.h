#pragma once

#include <boost/filesystem/path.hpp>

#include <functional>
#include <string>

class TiXmlDocument;

// The one way the program reads XML files (settings, shows, personalities,
// libraries, MIDI maps). The file is read into a buffer of our own that
// ends in zero bytes, so the parser never reads past it even when the file
// ends inside a character; bytes that are not UTF-8 are taken as Latin-1 and
// converted once, so everything in memory is valid UTF-8; the text is then
// parsed as UTF-8. False, with the reason in error, when the file cannot be
// read, is nested deeper than kMaxXmlDepth or does not parse; the document
// is then empty.
bool ReadXmlFile(const boost::filesystem::path& path, TiXmlDocument& document, std::string* error = nullptr);

// The same for text already in memory (a download, a test).
bool ParseXmlText(const std::string& bytes, TiXmlDocument& document, std::string* error = nullptr);

// The deepest nesting of elements the readers take. The program's own files
// nest fewer than a dozen levels; far deeper ones would overrun the stack of
// the parser.
const size_t kMaxXmlDepth = 1000;

// The largest file ReadXmlFile takes by default.
const size_t kMaxXmlFileBytes = 64u * 1024u * 1024u;

// The largest file ReadXmlFile takes now. Tests lower it to see what a save
// does with a file that would not read back; the setter returns the limit
// it replaces.
size_t GetMaxXmlFileBytes();
size_t SetMaxXmlFileBytes(size_t bytes);

// The text the program writes for a document: TinyXML's printer, four
// blanks a level, a declaration that names UTF-8 (added or mended when the
// document lacks it), and valid UTF-8 throughout (stray bytes taken as
// Latin-1, as the reader takes them).
std::string PrintXmlText(TiXmlDocument& document);

// The one way the program writes XML files (settings, shows, personalities).
// The text of PrintXmlText goes to the path plus ".tmp", is flushed to the
// disk and read back with ReadXmlFile; only a file that reads back replaces
// the one at the path, by a rename, so the previous file stays whole until
// then. beforeReplace, when given, runs between that check and the rename.
// False, with the reason in error, when anything fails: the file at the
// path is then untouched and the temporary file is gone.
bool WriteXmlFile(const boost::filesystem::path& path, TiXmlDocument& document, std::string* error = nullptr,
                  const std::function<void()>& beforeReplace = std::function<void()>());

// Copies a file byte for byte the way WriteXmlFile writes one: beside the
// target, flushed, then renamed over it, so the target is either the old
// file or the whole copy. Works across file systems, where the file-system
// library's own copy fails and leaves an empty target. False, with the
// reason in error, when the source cannot be read (or is larger than the
// reader takes) or the copy cannot be written; the target is then untouched.
bool CopyXmlFile(const boost::filesystem::path& from, const boost::filesystem::path& to,
                 std::string* error = nullptr);
