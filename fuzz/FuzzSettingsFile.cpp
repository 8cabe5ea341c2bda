// Settings file "options.xml": any bytes load without a crash or a sanitizer
// report, and what is saved then reads back to the very same settings.
//
// Asserted for every input: the settings after loading the input, after
// saving them and loading the saved file again are equal, answer by answer
// to every query the interface can send and field by field for the times;
// and saving the reloaded settings writes the same text, valid UTF-8 with a
// declaration that says so.

#include "FileFuzzSupport.h"

#include "engine/core/CmdVocabulary.h"
#include "engine/core/Macro.h"
#include "engine/core/MacroList.h"
#include "engine/core/Options.h"
#include "platform/Folders.h"
#include "util/Utf8.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
// Above the settings: keeps the answers to the queries.
class CAnswerCollector : public CEnginePart
{
public:
    CAnswerCollector() : CEnginePart(nullptr, TCmdClass::Engine) {}
    void HandleMacro(const CMacro&) override {}
    void Post(const CMacroList& list) override
    {
        for (unsigned int i = 0; i < list.GetCount(); ++i)
        {
            answers.push_back(list.GetMacro(i).GetValue());
        }
    }
    void Notify(const CMacro&) override {}
    std::vector<CValue> answers;
};

// Every query of the settings the interface can send.
const int32_t kQueries[] = {
    static_cast<int32_t>(TCmdCommand::ccGetReleaseTime),
    static_cast<int32_t>(TCmdCommand::GetWait),
    static_cast<int32_t>(TCmdCommand::GetDelay),
    static_cast<int32_t>(TCmdCommand::GetFadeIn),
    static_cast<int32_t>(TCmdCommand::GetFadeOut),
    static_cast<int32_t>(TCmdCommand::ccGetEnableSounds),
    static_cast<int32_t>(TCmdCommand::ccGetEnableKeyboard),
    static_cast<int32_t>(TCmdCommand::ccGetCheckUpdates),
    static_cast<int32_t>(TCmdCommand::ccGetLanguage),
    static_cast<int32_t>(TCmdCommand::ccGetCheckData),
    static_cast<int32_t>(TCmdCommand::ccGetLastCheckData),
    static_cast<int32_t>(TCmdCommand::ccGetEnableArtnet),
    static_cast<int32_t>(TCmdCommand::ccGetTabPlay),
    static_cast<int32_t>(TCmdCommand::ccGetEnableWebServer),
    static_cast<int32_t>(TCmdCommand::ccGetWebServerPort),
    static_cast<int32_t>(TCmdCommand::ccGetTabColour),
    static_cast<int32_t>(TCmdCommand::ccGetTabOptions),
    ocGetScrollMonitor,
    ocGetColourMixHtp,
    ocGetClock24Hours,
    ocGetScreenSize,
    ocGetGeneratorAttribute,
    ocGetGeneratorFirstValue,
    ocGetGeneratorSecondValue,
    ocGetGeneratorOrder,
    ocGetArtnetUniverse,
    ocGetShowFile,
    ocGetFanningScalePan,
    ocGetFanningScaleTilt,
    ocGetLastCheckUpdate,
};

std::string TimeFields(const CTimeValue& time)
{
    return std::to_string(time.GetHours()) + ":" + std::to_string(time.GetMinutes()) + ":" +
           std::to_string(time.GetWholeSeconds()) + "." + std::to_string(time.GetMillisecondsField()) +
           (time.IsPositive() ? "+" : "-");
}

// The settings as the rest of the program sees them.
std::vector<std::string> Snapshot(COptions& options, CAnswerCollector& collector)
{
    collector.answers.clear();
    for (int32_t query : kQueries)
    {
        options.HandleMacro(CMacro(TCmdClass::Options, static_cast<TCmdCommand>(query)));
    }
    std::vector<std::string> snapshot;
    for (const CValue& answer : collector.answers)
    {
        snapshot.push_back(std::to_string(static_cast<int>(answer.GetType())) + " " +
                           answer.GetStorageText());
    }
    snapshot.push_back(options.GetShowFile().string());
    snapshot.push_back(options.GetMidiInput());
    snapshot.push_back(options.GetMidiOutput());
    snapshot.push_back(options.GetMidiMap());
    snapshot.push_back(options.GetDataServerUrl());
    snapshot.push_back(std::to_string(options.GetBankButton()) + " " +
                       std::to_string(options.GetBankFader()));
    for (const CTimeValue& time : {options.GetRelease(), options.GetWait(), options.GetDelay(),
                                   options.GetFadeIn(), options.GetFadeOut()})
    {
        snapshot.push_back(TimeFields(time));
    }
    snapshot.push_back(options.GetLastCheckUpdate().GetText() + " " + options.GetLastCheckData().GetText());
    return snapshot;
}

struct CSettingsWorld
{
    CSettingsWorld() : folder(FuzzFolder("settings"))
    {
        SetUpFileFuzzing();
        DataDirectory() = folder;
        // The language is written only while a language manager exists, as
        // it does in the program.
        COptions::NoteLanguageManager(true);
    }
    ~CSettingsWorld()
    {
        boost::system::error_code ignored;
        boost::filesystem::remove_all(folder, ignored);
    }
    boost::filesystem::path File() const { return folder / "options.xml"; }

    boost::filesystem::path folder;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CSettingsWorld world;
    boost::system::error_code ignored;
    boost::filesystem::remove(world.File().string() + ".bad", ignored);
    WriteBytes(world.File(), std::string(reinterpret_cast<const char*>(data), size));

    CAnswerCollector collector;
    std::vector<std::string> loaded;
    std::string saved;
    {
        COptions options(&collector);
        options.Load();
        loaded = Snapshot(options, collector);
        options.Save();
        FUZZ_CHECK(!options.IsModified(), "the settings were not saved");
        saved = ReadBytes(world.File());
    }
    FUZZ_CHECK(IsValidUtf8(saved), "the saved settings are not valid UTF-8");
    FUZZ_CHECK(saved.find("<?xml version=\"1.0\" encoding=\"UTF-8\"") == 0,
               "the saved settings do not declare UTF-8");

    COptions again(&collector);
    again.Load();
    FUZZ_CHECK(!again.IsModified(), "the saved settings did not load");
    FUZZ_CHECK(Snapshot(again, collector) == loaded, "the settings changed through a save");
    again.Save();
    FUZZ_CHECK(ReadBytes(world.File()) == saved, "saving the reloaded settings wrote another text");
    return 0;
}
