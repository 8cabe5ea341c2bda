/*
 * Reads, parses, prints and writes XML documents through TinyXML. Input bytes are made valid
 * UTF-8, checked for nesting depth, padded with zero bytes and parsed; afterwards names, values
 * and texts are mended again. Output is printed with a UTF-8 declaration, written to a ".tmp" file
 * beside the target, flushed to disk, read back and only then renamed over the target. A
 * process-wide atomic limit bounds the size of every file read, including the read-back check of a
 * save.
 */
#include "util/XmlFile.h"

#include "util/Utf8.h"

#include <boost/filesystem/operations.hpp>
#include <tinyxml.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace
{
// Zero bytes after the text: the parser may look a few bytes ahead of a
// multi-byte lead byte before it sees the end.
const size_t kTrailingZeros = 8;

// Loader threads read files while the engine thread writes them.
std::atomic<size_t> g_maxXmlFileBytes{kMaxXmlFileBytes};

// error may be null, in which case the text is dropped.
void SetError(std::string* error, const std::string& text)
{
    if (error)
    {
        *error = text;
    }
}

void MakeValid(std::string& text)
{
    if (!IsValidUtf8(text))
    {
        text = ToValidUtf8(text);
    }
}

// The parser and the document's own destructor recurse once per level of
// nesting; a file nested some ten thousand levels deep would run them out of
// stack. Counts start tags that are not empty-element tags against end tags,
// stepping over comments, character data, declarations and quoted values.
bool IsNestedDeeperThan(const std::string& text, size_t limit)
{
    const size_t size = text.size();
    size_t depth = 0;
    size_t at = 0;
    // Moves at just past the next occurrence of end, or to size when there is none, which ends the
    // outer loop.
    auto skipPast = [&](const char* end)
    {
        const size_t found = text.find(end, at);
        at = found == std::string::npos ? size : found + std::strlen(end);
    };
    while (at < size)
    {
        at = text.find('<', at);
        if (at == std::string::npos)
        {
            break;
        }
        if (text.compare(at, 4, "<!--") == 0)
        {
            skipPast("-->");
        }
        else if (text.compare(at, 9, "<![CDATA[") == 0)
        {
            skipPast("]]>");
        }
        else if (text.compare(at, 2, "<?") == 0)
        {
            skipPast("?>");
        }
        else if (text.compare(at, 2, "<!") == 0)
        {
            skipPast(">");
        }
        else if (text.compare(at, 2, "</") == 0)
        {
            // A stray end tag at the top level never takes the depth below zero.
            depth -= depth > 0 ? 1 : 0;
            skipPast(">");
        }
        else
        {
            char quote = 0;
            bool empty = false;
            // Scans from just after '<' to the first '>' outside single or double quotes, so a '>'
            // inside an attribute value does not end the tag.
            for (++at; at < size; ++at)
            {
                const char c = text[at];
                if (quote)
                {
                    quote = c == quote ? 0 : quote;
                }
                else if (c == '"' || c == '\'')
                {
                    quote = c;
                }
                else if (c == '>')
                {
                    empty = text[at - 1] == '/';
                    break;
                }
            }
            // Steps past the '>'; for an unterminated tag it goes beyond size, which also ends the
            // loop.
            ++at;
            // Only tags that stay open count. For "<a><b/></a>", b is empty and the depth reaches
            // 1; with a limit of 1000, the 1001st open start tag returns true.
            if (!empty && ++depth > limit)
            {
                return true;
            }
        }
    }
    return false;
}

// Character references can still name what UTF-8 cannot hold (a surrogate,
// say); the parser writes those as they come, so every name, value and text
// is checked once more after parsing. A loop, not a recursion: the depth of
// a document is the file's to choose.
void MakeDocumentValid(TiXmlDocument& document)
{
    // A work list instead of recursion; the order in which nodes are visited does not matter
    // because each node is mended on its own.
    std::vector<TiXmlNode*> pending;
    for (TiXmlNode* node = document.FirstChild(); node; node = node->NextSibling())
    {
        pending.push_back(node);
    }
    while (!pending.empty())
    {
        TiXmlNode* node = pending.back();
        pending.pop_back();
        if (!IsValidUtf8(node->ValueStr()))
        {
            node->SetValue(ToValidUtf8(node->ValueStr()));
        }
        if (TiXmlElement* element = node->ToElement())
        {
            for (TiXmlAttribute* attribute = element->FirstAttribute(); attribute;
                 attribute = attribute->Next())
            {
                // Copied out because the setters replace the attribute's strings.
                std::string name = attribute->NameTStr();
                std::string value = attribute->ValueStr();
                if (!IsValidUtf8(name) || !IsValidUtf8(value))
                {
                    MakeValid(name);
                    MakeValid(value);
                    attribute->SetName(name);
                    attribute->SetValue(value);
                }
            }
        }
        for (TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling())
        {
            pending.push_back(child);
        }
    }
}

// The document's declaration names UTF-8, keeping its version and its
// standalone attribute; a document without one gets one.
void DeclareUtf8(TiXmlDocument& document)
{
    TiXmlNode* first = document.FirstChild();
    TiXmlDeclaration* declaration = first ? first->ToDeclaration() : nullptr;
    if (!declaration)
    {
        TiXmlDeclaration added("1.0", "UTF-8", "");
        if (first)
        {
            // TinyXML inserts a copy of the node, so the local declaration can go out of scope.
            document.InsertBeforeChild(first, added);
        }
        else
        {
            document.InsertEndChild(added);
        }
        return;
    }
    if (std::strcmp(declaration->Encoding(), "UTF-8") == 0)
    {
        return;
    }
    // An empty version becomes "1.0".
    const std::string version = *declaration->Version() ? declaration->Version() : "1.0";
    const TiXmlDeclaration mended(version, "UTF-8", declaration->Standalone());
    // The old declaration is deleted by the replacement, so the pointer must not be used after
    // this call.
    document.ReplaceChild(declaration, mended);
}

// The whole file, up to the reader's limit.
bool ReadFileBytes(const boost::filesystem::path& path, std::string& bytes, std::string* error)
{
    bytes.clear();
    std::ifstream in(path.string(), std::ios::binary);
    if (!in)
    {
        SetError(error, "cannot open the file");
        return false;
    }
    const size_t limit = g_maxXmlFileBytes.load();
    char chunk[65536];
    // The last, partial chunk makes read fail but still leaves bytes in gcount, so it is appended;
    // the next read yields zero and ends the loop.
    while (in.read(chunk, sizeof(chunk)) || in.gcount() > 0)
    {
        bytes.append(chunk, static_cast<size_t>(in.gcount()));
        // Checked after each chunk, so a file of exactly the limit is accepted and one byte more
        // is refused.
        if (bytes.size() > limit)
        {
            SetError(error, "the file is too large");
            return false;
        }
    }
    // End of file sets only failbit and eofbit; only badbit means the reading itself failed.
    if (in.bad())
    {
        SetError(error, "cannot read the file");
        return false;
    }
    return true;
}

bool WriteAll(int file, const std::string& text)
{
    size_t done = 0;
    while (done < text.size())
    {
        // A short write is continued from where it stopped; an interrupted call is retried.
        const ssize_t count = ::write(file, text.data() + done, text.size() - done);
        if (count < 0 && errno == EINTR)
        {
            continue;
        }
        // A result of zero counts as failure, so the loop cannot spin without making progress.
        if (count <= 0)
        {
            return false;
        }
        done += static_cast<size_t>(count);
    }
    return true;
}

bool WriteTemporary(const boost::filesystem::path& temporary, const std::string& text, std::string* error)
{
    // O_TRUNC discards a temporary left by an earlier attempt; the mode is further reduced by the
    // process umask.
    const int file = ::open(temporary.string().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0)
    {
        SetError(error,
                 std::string("cannot create ") + temporary.string() + " (" + std::strerror(errno) + ")");
        return false;
    }
    bool written = WriteAll(file, text);
    // errno is captured at once, before fsync or close can overwrite it.
    int reason = written ? 0 : errno;
    // fsync puts the data on the disk before the rename can make it the real file.
    if (written && ::fsync(file) != 0)
    {
        written = false;
        reason = errno;
    }
    // A failure to close is reported only when nothing failed before it, so the first reason is
    // kept.
    if (::close(file) != 0 && written)
    {
        written = false;
        reason = errno;
    }
    if (!written)
    {
        SetError(error,
                 std::string("cannot write ") + temporary.string() + " (" + std::strerror(reason) + ")");
        boost::system::error_code ignored;
        boost::filesystem::remove(temporary, ignored);
    }
    return written;
}
} // namespace

size_t GetMaxXmlFileBytes()
{
    return g_maxXmlFileBytes.load();
}

size_t SetMaxXmlFileBytes(size_t bytes)
{
    // Atomic, so loader threads calling ReadFileBytes see either the old limit or the new one.
    return g_maxXmlFileBytes.exchange(bytes);
}

bool ParseXmlText(const std::string& bytes, TiXmlDocument& document, std::string* error)
{
    // Cleared first, so every failure leaves an empty document.
    document.Clear();
    std::string buffer = ToValidUtf8(bytes);
    // Measured before parsing, so that an overly deep text never reaches the recursive parser.
    if (IsNestedDeeperThan(buffer, kMaxXmlDepth))
    {
        SetError(error, "the document is nested more than " + std::to_string(kMaxXmlDepth) + " levels deep");
        return false;
    }
    buffer.append(kTrailingZeros, '\0');
    document.Parse(buffer.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (document.Error())
    {
        std::ostringstream reason;
        reason << document.ErrorDesc() << " (line " << document.ErrorRow() << ", column " << document.ErrorCol()
               << ")";
        SetError(error, reason.str());
        // A failed parse can leave partial nodes behind, so the document is cleared again.
        document.Clear();
        return false;
    }
    // Text holding only a declaration or comments parses without error but has no root element,
    // and is refused here.
    if (!document.RootElement())
    {
        SetError(error, "no root element");
        document.Clear();
        return false;
    }
    MakeDocumentValid(document);
    return true;
}

bool ReadXmlFile(const boost::filesystem::path& path, TiXmlDocument& document, std::string* error)
{
    document.Clear();
    std::string bytes;
    if (!ReadFileBytes(path, bytes, error) || !ParseXmlText(bytes, document, error))
    {
        return false;
    }
    // The document's value holds the path it was read from.
    document.SetValue(path.string());
    return true;
}

std::string PrintXmlText(TiXmlDocument& document)
{
    // This may insert or replace the first node, so the document passed in is changed.
    DeclareUtf8(document);
    TiXmlPrinter printer;
    printer.SetIndent("    ");
    document.Accept(&printer);
    return ToValidUtf8(printer.Str());
}

bool WriteXmlFile(const boost::filesystem::path& path, TiXmlDocument& document, std::string* error,
                  const std::function<void()>& beforeReplace)
{
    const std::string text = PrintXmlText(document);
    const boost::filesystem::path temporary = path.string() + ".tmp";
    boost::system::error_code ignored;
    if (!WriteTemporary(temporary, text, error))
    {
        return false;
    }
    // What is on the disk now is what the next start reads; a file that
    // would not load must never take the place of one that does.
    TiXmlDocument check;
    std::string reason;
    // The read-back uses the same size limit as any other read, so a document printing larger than
    // GetMaxXmlFileBytes cannot be saved.
    if (!ReadXmlFile(temporary, check, &reason))
    {
        SetError(error, "the written file does not read back: " + reason);
        boost::filesystem::remove(temporary, ignored);
        return false;
    }
    // Frees the parsed copy before the target is replaced.
    check.Clear();
    if (beforeReplace)
    {
        beforeReplace();
    }
    boost::system::error_code renamed;
    // The temporary lies beside the target, so the rename stays within one file system and
    // replaces the target in a single step.
    boost::filesystem::rename(temporary, path, renamed);
    if (renamed)
    {
        SetError(error, "cannot replace " + path.string() + " (" + renamed.message() + ")");
        boost::filesystem::remove(temporary, ignored);
        return false;
    }
    return true;
}

bool CopyXmlFile(const boost::filesystem::path& from, const boost::filesystem::path& to, std::string* error)
{
    std::string bytes;
    // The bytes are copied as they are; nothing is parsed or read back.
    if (!ReadFileBytes(from, bytes, error))
    {
        return false;
    }
    const boost::filesystem::path temporary = to.string() + ".tmp";
    if (!WriteTemporary(temporary, bytes, error))
    {
        return false;
    }
    boost::system::error_code renamed;
    boost::filesystem::rename(temporary, to, renamed);
    if (renamed)
    {
        SetError(error, "cannot replace " + to.string() + " (" + renamed.message() + ")");
        boost::system::error_code ignored;
        boost::filesystem::remove(temporary, ignored);
        return false;
    }
    return true;
}
