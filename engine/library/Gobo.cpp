#include "engine/library/Gobo.h"

#include "engine/library/GoboLibrary.h"
#include "util/Utf8.h"

#include <cctype>

CGobo::CGobo(CGoboLibrary* library, const boost::filesystem::path& path) : m_path(path), m_library(library)
{
    // File names are bytes; what the engine keeps in memory is UTF-8.
    const std::string file = ToValidUtf8(path.filename().string());
    const size_t dot = file.rfind('.');
    m_name = dot == std::string::npos ? file : file.substr(0, dot);
    // The library's label is read before its images, and neither changes
    // afterwards, so the reference is made once.
    m_reference = (library ? library->GetLabel() : std::string()) + m_name;
    for (char& c : m_reference)
    {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
}
