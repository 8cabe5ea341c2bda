// Show file: any bytes either load as a show or are refused, without a crash
// or a sanitizer report, and a show that loaded is saved to a file that loads
// again and is written the same way.
//
// Asserted for every input that loads: after rendering a few engine ticks
// (every fixture highlighted, then not), the show saves; the saved text is
// valid UTF-8 and declares it; the saved file loads; and saving what was
// loaded from it writes exactly the same text.

#include "FileFuzzSupport.h"

#include "engine/Engine.h"
#include "engine/core/Options.h"
#include "engine/patch/Fixture.h"
#include "engine/patch/FixtureManager.h"
#include "engine/personality/PersManager.h"
#include "engine/show/FileManager.h"
#include "platform/Folders.h"
#include "util/Utf8.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace
{
namespace fs = boost::filesystem;

// One stepped engine for the whole run, with the shipped Generic
// personalities so that fixtures of real types bind and render.
struct CShowWorld
{
    CShowWorld() : folder(FuzzFolder("show"))
    {
        SetUpFileFuzzing();
        DataDirectory() = folder;
        const fs::path factory = folder / "Personalities" / "Factory";
        fs::create_directories(factory);
        WriteBytes(factory / "Generic.xml",
                   ReadBytes(fs::path(TAVRIK_SOURCE_DIR) / "data" / "personalities" / "Generic.xml"));
        engine.reset(new CEngine(CEngine::Stepped()));
        engine->SetProxy(&receiver);
        engine->GetPersManager()->SetFolder(folder / "Personalities");
        engine->GetPersManager()->LoadAll();
    }
    ~CShowWorld()
    {
        engine->SetProxy(nullptr);
        engine.reset();
        boost::system::error_code ignored;
        boost::filesystem::remove_all(folder, ignored);
    }

    bool LoadShow(const fs::path& path)
    {
        engine->GetOptions()->SetShowFile(path);
        return engine->GetFileManager()->Load();
    }
    bool SaveShow(const fs::path& path)
    {
        engine->GetOptions()->SetShowFile(path);
        return engine->GetFileManager()->Save();
    }
    void Render()
    {
        CFixtureManager* patch = engine->GetFixtureManager();
        for (bool highlight : {true, false})
        {
            for (uint32_t i = 0; i < patch->GetCountFixture(); ++i)
            {
                patch->GetFixture(static_cast<int>(i))->SetHighlight(highlight);
            }
            engine->Tick();
        }
        engine->DeliverOutgoing(0.0f);
    }

    fs::path folder;
    CDroppingReceiver receiver;
    std::unique_ptr<CEngine> engine;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CShowWorld world;
    const fs::path input = world.folder / "input.xml";
    const fs::path first = world.folder / "first.xml";
    const fs::path second = world.folder / "second.xml";
    WriteBytes(input, std::string(reinterpret_cast<const char*>(data), size));

    if (!world.LoadShow(input))
    {
        world.engine->DeliverOutgoing(0.0f);
        return 0;
    }
    world.Render();
    FUZZ_CHECK(world.SaveShow(first), "a loaded show could not be saved");
    const std::string saved = ReadBytes(first);
    FUZZ_CHECK(IsValidUtf8(saved), "the saved show is not valid UTF-8");
    FUZZ_CHECK(saved.find("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<show ") == 0,
               "the saved show does not declare UTF-8");

    FUZZ_CHECK(world.LoadShow(first), "a saved show did not load");
    world.Render();
    FUZZ_CHECK(world.SaveShow(second), "a reloaded show could not be saved");
    FUZZ_CHECK(ReadBytes(second) == saved, "saving the reloaded show wrote another text");
    world.engine->DeliverOutgoing(0.0f);
    return 0;
}
