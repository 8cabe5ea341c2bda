/*
 * Holds one gobo's file path and its library. It derives a caption and an engine id from the file
 * name, and loads the image lazily through the gobo manager's shared loader.
 */
#include "proxy/library/PrxGobo.h"

#include "proxy/library/PrxGoboLibrary.h"
#include "proxy/library/PrxGoboManager.h"
#include "util/Utf8.h"

#include <cctype>

CPrxGobo::CPrxGobo(CPrxGoboLibrary* library, const boost::filesystem::path& file)
    : m_file(file), m_library(library)
{
}

std::string CPrxGobo::GetStem() const
{
    const std::string name = ToValidUtf8(m_file.filename().string());
    // Only the last dot is cut: "a.b.png" gives "a.b", and a name with no dot is kept whole.
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string CPrxGobo::GetId() const
{
    if (!m_library)
    {
        return std::string();
    }
    // For example, library "Std" with stem "Star1" gives "STDSTAR1". Each char goes through
    // unsigned char, so bytes above 127 are not passed to toupper as negatives.
    std::string id = m_library->GetLabel() + GetStem();
    for (char& c : id)
    {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return id;
}

int CPrxGobo::GetIndex() const
{
    return m_library ? m_library->IndexOfGobo(this) : -1;
}

CKelmarImage CPrxGobo::GetImage()
{
    const CPrxGoboManager::ImageLoader& loader = CPrxGoboManager::GetImageLoader();
    // With no loader installed nothing is marked, so a call made after a loader is installed still
    // reads the file.
    if (!m_loaded && loader)
    {
        // Once, whatever the outcome: a file that does not load is not read
        // again on every paint.
        m_loaded = true;
        loader(m_image, m_file);
    }
    return m_image;
}
