// Translation files come from the operator and from downloads: whatever
// they hold, loading must not crash, and every phrase read must translate.
#include "engine/library/Language.h"
#include "engine/library/LanguageManager.h"
#include "util/Log.h"
#include "util/Paths.h"
#include "util/Utf8.h"

#include <boost/filesystem.hpp>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
namespace fs = boost::filesystem;

// Discards all log lines, so a failed load does not print once per input.
class CQuietSink : public CLogSink
{
public:
    void Log(const std::string&, const std::string&, TLogLevel) override {}
};

void Check(bool condition, const char* what)
{
    if (!condition)
    {
        std::fprintf(stderr, "FuzzLanguageFile: %s\n", what);
        std::abort();
    }
}

// Declared ahead because Folder registers it with atexit and it calls Folder.
void RemoveFolder();

// One folder per process, removed again when the run ends.
const fs::path& Folder()
{
    // Computed once per process; the process id keeps parallel fuzzing processes apart.
    static const fs::path folder =
        fs::temp_directory_path() / ("tavrik-fuzz-languages-" + std::to_string(getpid()));
    // A static initialiser, so the cleanup is registered only on the first call.
    static const bool removeAtExit = std::atexit(RemoveFolder) == 0;
    (void)removeAtExit;
    return folder;
}

void RemoveFolder()
{
    boost::system::error_code error;
    fs::remove_all(Folder(), error);
}

// Changes only ASCII a-z, leaving UTF-8 multi-byte sequences intact. "Grün" becomes "GRüN".
std::string Upper(std::string text)
{
    for (char& c : text)
    {
        if (c >= 'a' && c <= 'z')
        {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

// Maps each language label to its phrases, so two loads can be compared whole.
typedef std::map<std::string, std::map<std::string, std::string>> Snapshot;

Snapshot Take(const CLanguageManager& manager)
{
    Snapshot snapshot;
    for (int i = 0; i < static_cast<int>(manager.GetCountLanguage()); ++i)
    {
        const CLanguage* language = manager.GetLanguage(i);
        snapshot[language->GetLabel()] = language->GetPhrases();
    }
    return snapshot;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CQuietSink sink;
    SetLogSink(&sink);
    // The input is written as fuzz.xml in Factory, which is why every language's file stem must be
    // "fuzz".
    fs::create_directories(Folder() / "Factory");
    {
        // Truncating replaces the previous run's input.
        std::ofstream file((Folder() / "Factory" / "fuzz.xml").string(), std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    CLanguageManager manager(Folder(), fs::path());
    manager.Load();
    const uint32_t count = manager.GetCountLanguage();
    for (int i = 0; i < static_cast<int>(count); ++i)
    {
        const CLanguage* language = manager.GetLanguage(i);
        Check(language->GetIndex() == i && manager.IndexOf(language) == i, "language index");
        Check(manager.FindLanguage(language->GetLabel()) == language, "language labels are not unique");
        Check(IsValidUtf8(language->GetLabel()), "label is not UTF-8");
        Check(language->GetFileStem() == "fuzz", "file stem");
        if (i > 0)
        {
            // Labels must come in case-insensitive order.
            Check(CompareNoCase(manager.GetLanguage(i - 1)->GetLabel(), language->GetLabel()) <= 0,
                  "languages not sorted");
        }
        manager.SetLanguage(language->GetLabel());
        Check(manager.IsCurrent(language), "SetLanguage did not select the language");
        uint32_t index = 0;
        for (const auto& phrase : language->GetPhrases())
        {
            Check(IsValidUtf8(phrase.first) && IsValidUtf8(phrase.second), "phrase is not UTF-8");
            Check(language->HasPhrase(phrase.first, true), "a phrase held is not found");
            Check(language->Lookup(phrase.first) == phrase.second, "a phrase does not translate to its text");
            // Translate with true must give the upper-cased text of the current language, which
            // SetLanguage chose above.
            Check(manager.Translate(phrase.first, true) == Upper(phrase.second), "upper-case translation");
            // index counts phrases in the order GetPhrases yields them, and GetPhraseRef must
            // agree.
            Check(language->GetPhraseRef(index++) == phrase.first, "phrase order");
        }
    }
    const Snapshot snapshot = Take(manager);

    // Reading the file again gives the same languages; adding it to them
    // adds nothing, since the first definition of a phrase wins.
    manager.Load();
    // A second full Load must rebuild exactly the same languages and phrases.
    Check(Take(manager) == snapshot, "loading is not deterministic");
    manager.LoadFile(Folder() / "Factory" / "fuzz.xml");
    Check(Take(manager) == snapshot, "a second reading changed the languages");
    Check(manager.GetCountLanguage() == count, "a second reading made new languages");
    return 0;
}
