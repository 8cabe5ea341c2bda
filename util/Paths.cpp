/*
 * Lists a folder's entries filtered by the extension of a wildcard pattern, and orders texts and
 * paths without regard to case. ListDirectory takes the pattern's extension once with ExtensionOf
 * and compares each regular file's extension to it through CompareNoCase. The listing stays in
 * directory order; callers can sort it with ComparePathsNoCase.
 */
#include "util/Paths.h"

#include <boost/filesystem/operations.hpp>

#include <cctype>

namespace
{
// The text after the last "."; the whole name when there is none; empty when
// the only "." is the first character.
std::string ExtensionOf(const std::string& name)
{
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos)
    {
        return name;
    }
    if (dot == 0)
    {
        return std::string();
    }
    return name.substr(dot + 1);
}

bool EqualNoCase(const std::string& a, const std::string& b)
{
    return CompareNoCase(a, b) == 0;
}
} // namespace

size_t ListDirectory(const boost::filesystem::path& folder, const std::string& pattern,
                     std::vector<boost::filesystem::path>& output, bool filesOnly, bool* failed)
{
    namespace fs = boost::filesystem;
    // "*.xml" gives "xml" and "*.*" gives "*", which matches every file. A file name with no point
    // is compared as a whole.
    const std::string wanted = ExtensionOf(pattern);
    boost::system::error_code error;
    const fs::file_status status = fs::status(folder, error);
    if (!fs::exists(status) || !fs::is_directory(status))
    {
        // A path that is missing, or exists but is not a folder, adds nothing. Only a status error
        // other than not-found sets failed.
        if (error && status.type() != fs::file_not_found && failed != nullptr)
        {
            *failed = true;
        }
        // The count includes any paths the caller had already put into output.
        return output.size();
    }
    fs::directory_iterator entry(folder, error);
    const fs::directory_iterator end;
    while (!error && entry != end)
    {
        try
        {
            const fs::path path = entry->path();
            const std::string name = path.filename().string();
            const fs::file_status entryStatus = entry->status();
            // Sub-folders are taken whatever the pattern says.
            if (fs::is_directory(entryStatus))
            {
                if (!filesOnly && name != ".svn")
                {
                    output.push_back(path);
                }
            }
            else if (fs::is_regular_file(entryStatus))
            {
                if (wanted == "*" || EqualNoCase(ExtensionOf(name), wanted))
                {
                    output.push_back(path);
                }
            }
        }
        catch (const std::exception&)
        {
            // An entry whose status or name cannot be read is skipped.
        }
        // Advances with an error code instead of an exception, so a failure ends the loop through
        // its condition and is reported below.
        entry.increment(error);
    }
    if (error && failed != nullptr)
    {
        *failed = true;
    }
    return output.size();
}

bool ComparePathsNoCase(const boost::filesystem::path& a, const boost::filesystem::path& b)
{
    return CompareNoCase(a.string(), b.string()) < 0;
}

int CompareNoCase(const std::string& a, const std::string& b)
{
    const size_t length = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < length; ++i)
    {
        // The cast keeps bytes above 127 within the range std::toupper accepts.
        const int ca = std::toupper(static_cast<unsigned char>(a[i]));
        const int cb = std::toupper(static_cast<unsigned char>(b[i]));
        if (ca != cb)
        {
            // For "abc" against "ABD", the first difference C < D gives -1. For "ab" against
            // "ABC", all shared characters are equal, so the shorter text comes first and gives
            // -1.
            return ca < cb ? -1 : 1;
        }
    }
    if (a.size() == b.size())
    {
        return 0;
    }
    return a.size() < b.size() ? -1 : 1;
}
