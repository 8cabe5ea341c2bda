/*
 * Converts application kinds and operating system numbers to names, groups kinds into brands for
 * names and support addresses, and keeps the running program's kind and version behind one mutex.
 * The name table is indexed by kind, and its entry at index 24 is the fallback text. Lookup by
 * text ignores letter case and gives the unknown kind when nothing matches.
 */
#include "util/ApplicationKind.h"

#include "util/Version.h"

#include <mutex>

#include <cctype>

namespace
{
// The table has twenty-five entries, index 0 to 24, and the range check in ApplicationKindToText
// keeps every index inside it.
const char* const kKindTexts[] = {"KelmarDMX", "Tavrik",   "KelmarTouch", "Dorsil",  "Pindle", "Daskin",
                                  "Fitmark",   "Nolder",   "Brisco",      "Tidehub", "Grelton", "Hollin",
                                  "Fauncey",   "Braxholm", "Wendal",      "Lorrick", "Pemble", "Skarn",
                                  "Tullow",    "Veshen",   "Orrin",       "Quisby",  "Jadrel", "TavrikLD",
                                  "Unknown"};

bool EqualIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
    {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i)
    {
        // Each byte is cast to unsigned char first, since std::toupper on a negative char value is
        // undefined; the comparison runs in the current C locale.
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
        {
            return false;
        }
    }
    return true;
}

enum Brand
{
    BrandKelmar,
    BrandDornvale,
    BrandSarvont,
    BrandPlenwick,
};

Brand BrandOf(ApplicationKind kind)
{
    switch (kind)
    {
    case 4:
    case 11:
        return BrandDornvale;
    case 5:
    case 7:
    case 12:
    case 17:
    case 20:
        return BrandSarvont;
    case 18:
    case 21:
    case 22:
        return BrandPlenwick;
    // Every kind not listed, including 24 and values out of range, belongs to the first brand.
    default:
        return BrandKelmar;
    }
}
} // namespace

std::string ApplicationKindToText(ApplicationKind kind)
{
    if (kind < 0 || kind > 24)
    {
        return "Unknown";
    }
    return kKindTexts[kind];
}

ApplicationKind TextToApplicationKind(const std::string& text)
{
    // The loop stops before 24, so the fallback text is never matched here; "unknown" still gives
    // 24 through the return below.
    for (ApplicationKind kind = 0; kind < 24; ++kind)
    {
        if (EqualIgnoringCase(text, kKindTexts[kind]))
        {
            return kind;
        }
    }
    return kApplicationUnknown;
}

std::string GetBrandNameOfKind(ApplicationKind kind)
{
    switch (BrandOf(kind))
    {
    case BrandDornvale:
        return "Dornvale";
    case BrandSarvont:
        return "Sarvont";
    case BrandPlenwick:
        return "Plenwick";
    default:
        return "Kelmar Devices";
    }
}

std::string GetWebAddressOfKind(ApplicationKind kind)
{
    // This product's own support pages are kept with the program; the
    // partner brands are reached through their own sites.
    switch (kind)
    {
    // These five kinds share one support address, checked before the brand lookup below.
    case 1:
    case 13:
    case 14:
    case 15:
    case 23:
        return "https://www.tavrik.example/support";
    default:
        break;
    }
    switch (BrandOf(kind))
    {
    case BrandDornvale:
        return "https://www.dornvale.example";
    case BrandSarvont:
        return "https://www.sarvont.example";
    case BrandPlenwick:
        return "https://www.plenwick.example";
    default:
        return "https://www.kelmar-devices.example";
    }
}

std::string OperatingSystemToText(OperatingSystem system)
{
    switch (system)
    {
    case 0:
        return "Windows";
    case 1:
        return "Mac OS";
    case 2:
        return "Linux";
    case 3:
        return "Embedded";
    default:
        return "Unknown";
    }
}

namespace
{
std::mutex g_identityLock;
ApplicationKind g_programKind = kApplicationUnknown;
CVersion g_programVersion;
} // namespace

void SetProgramIdentity(ApplicationKind kind, const CVersion& version)
{
    // Kind and version are written under the lock, so each getter below reads a whole value, never
    // one being written.
    std::lock_guard<std::mutex> guard(g_identityLock);
    g_programKind = kind;
    g_programVersion = version;
}

ApplicationKind GetProgramKind()
{
    std::lock_guard<std::mutex> guard(g_identityLock);
    return g_programKind;
}

std::string GetProgramKindName()
{
    // The lock is held only inside GetProgramKind, not during the conversion.
    return ApplicationKindToText(GetProgramKind());
}

CVersion GetProgramVersion()
{
    std::lock_guard<std::mutex> guard(g_identityLock);
    return g_programVersion;
}
