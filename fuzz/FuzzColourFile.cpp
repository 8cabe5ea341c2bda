// Colour library files come from the operator and from downloads: whatever
// they hold, loading must not crash, and what it builds must be consistent.
#include "engine/library/ColourItem.h"
#include "engine/library/ColourLibrary.h"
#include "engine/library/ColourManager.h"
#include "util/Log.h"
#include "util/Paths.h"
#include "util/Utf8.h"

#include <boost/filesystem.hpp>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{
namespace fs = boost::filesystem;

// Swallows every log line, so loading a malformed file does not flood the run's output.
class CQuietSink : public CLogSink
{
public:
    void Log(const std::string&, const std::string&, TLogLevel) override {}
};

// Aborts on a failed property, so libFuzzer keeps the current input as a crash and the message
// names the broken property.
void Check(bool condition, const char* what)
{
    if (!condition)
    {
        std::fprintf(stderr, "FuzzColourFile: %s\n", what);
        std::abort();
    }
}

// Declared ahead because Folder registers it with atexit before its definition.
void RemoveFolder();

// One folder per process, removed again when the run ends.
const fs::path& Folder()
{
    // Named by process id, so fuzzing processes running side by side never share a file; the
    // static makes the path and the atexit registration happen once.
    static const fs::path folder =
        fs::temp_directory_path() / ("tavrik-fuzz-colours-" + std::to_string(getpid()));
    static const bool removeAtExit = std::atexit(RemoveFolder) == 0;
    (void)removeAtExit;
    return folder;
}

// Uses the error_code overload, so a failed removal at exit is ignored instead of throwing.
void RemoveFolder()
{
    boost::system::error_code error;
    fs::remove_all(Folder(), error);
}

// Totals taken after a load, so two loads of the same file can be compared.
struct CCounts
{
    uint32_t families = 0;
    uint32_t colours = 0;
    uint32_t palettes = 0;
    uint32_t paletteColours = 0;
};

// Walks the families, then the palettes, aborting on the first broken invariant, and returns what
// it counted.
CCounts CheckManager(const CColourManager& manager)
{
    CCounts counts;
    counts.families = manager.GetCountLibrary();
    counts.palettes = manager.GetCountPalette();
    uint32_t sum = 0;
    for (int f = 0; f < static_cast<int>(counts.families); ++f)
    {
        const CColourLibrary* family = manager.GetLibrary(f);
        Check(!family->IsPalette(), "a palette among the families");
        Check(manager.IndexOfLibrary(family) == f, "family index");
        Check(manager.FindLibrary(family->GetLabel()) == family, "family labels are not unique");
        Check(IsValidUtf8(family->GetLabel()), "family label is not UTF-8");
        sum += family->GetCountItem();
        for (int c = 0; c < static_cast<int>(family->GetCountItem()); ++c)
        {
            const CColourItem* colour = family->GetItem(c);
            Check(colour->GetIndex() == c, "colour index");
            Check(!colour->GetLabel().empty(), "a colour without a label");
            Check(IsValidUtf8(colour->GetLabel()), "colour label is not UTF-8");
            Check(colour->GetColour().GetAlpha() == 255, "a colour that is not opaque");
            // The lookup ignores case, so found may be a different item whose label differs only
            // in case; only the labels are compared.
            const CColourItem* found = manager.FindItem(colour->GetLabel());
            Check(found && CompareNoCase(found->GetLabel(), colour->GetLabel()) == 0, "label lookup");
            // Dereferencing found is reached only when it is non-null, because the check above
            // aborts first.
            Check(manager.FindColour(colour->GetLabel()) == found->GetColour(),
                  "FindColour and FindItem differ");
        }
    }
    Check(sum == manager.GetCountItem(), "colour count");
    counts.colours = sum;
    // Palette sizes must not decrease: sizes 3, 5, 5 pass, while 5 then 3 aborts.
    uint32_t previous = 0;
    for (int p = 0; p < static_cast<int>(counts.palettes); ++p)
    {
        const CColourLibrary* palette = manager.GetPalette(p);
        Check(palette->IsPalette(), "a family among the palettes");
        Check(manager.IndexOfLibrary(palette) == -1, "a palette has a family index");
        Check(palette->GetCountItem() >= previous, "palettes not sorted by size");
        previous = palette->GetCountItem();
        counts.paletteColours += previous;
        Check(manager.FindLibraryOfSize(previous) != nullptr, "palette of a size not found");
    }
    return counts;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CQuietSink sink;
    SetLogSink(&sink);
    fs::create_directories(Folder() / "Factory");
    {
        // Truncates, so each input replaces the previous one as the only content of that file.
        std::ofstream file((Folder() / "Factory" / "fuzz.xml").string(), std::ios::binary | std::ios::trunc);
        // The enclosing block closes the stream, so the bytes are on disk before Load reads them.
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    CColourManager first(nullptr, Folder(), fs::path());
    first.Load();
    const CCounts once = CheckManager(first);
    // Kept to compare against a second, independent manager loading the same file.
    const CDigest digest = first.GetDigest();

    // The same file read by another manager builds the same families.
    CColourManager second(nullptr, Folder(), fs::path());
    second.Load();
    Check(second.GetDigest() == digest, "loading is not deterministic");

    // Reading it again adds every colour once more and makes no family: a
    // family's entries extend it, and so do palette entries of its label.
    first.Load();
    const CCounts twice = CheckManager(first);
    Check(twice.families == once.families, "a second load made new families");
    // At least double rather than exactly double, since palette entries carrying a family's label
    // also extend that family.
    Check(twice.colours >= 2 * once.colours, "a second load lost colours of the families");
    Check(twice.palettes <= 2 * once.palettes, "a second load made too many palettes");
    // The grand total must double exactly: 4 family and 6 palette colours once must give 20 after
    // the second load.
    Check(twice.colours + twice.paletteColours == 2 * (once.colours + once.paletteColours),
          "a second load did not read every colour once more");
    return 0;
}
