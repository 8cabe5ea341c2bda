// Personality file: any bytes, read as a user personality file, load without
// a crash or a sanitizer report; every mode of every model can be patched
// and rendered; and what is saved reads back as the same personalities.
//
// Asserted for every input: each manufacturer that was read and saved is
// read back from its saved file with the same digest (labels, models, modes,
// cells, wheels, slots and ranges all compared) as the one read from the
// file before it, and saving it again writes exactly the same text, valid
// UTF-8 with a declaration that says so.

#include "FileFuzzSupport.h"

#include "engine/Engine.h"
#include "engine/core/Digest.h"
#include "engine/patch/Fixture.h"
#include "engine/patch/FixtureManager.h"
#include "engine/personality/PersManager.h"
#include "engine/personality/PersManufacturer.h"
#include "engine/personality/PersMode.h"
#include "engine/personality/PersModel.h"
#include "engine/personality/PersRef.h"
#include "platform/Folders.h"
#include "util/Utf8.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace
{
namespace fs = boost::filesystem;

struct CPersonalityWorld
{
    CPersonalityWorld() : folder(FuzzFolder("personality"))
    {
        SetUpFileFuzzing();
        DataDirectory() = folder;
        engine.reset(new CEngine(CEngine::Stepped()));
        engine->SetProxy(&receiver);
        Library()->SetFolder(folder / "Personalities");
    }
    ~CPersonalityWorld()
    {
        engine->SetProxy(nullptr);
        engine.reset();
        boost::system::error_code ignored;
        boost::filesystem::remove_all(folder, ignored);
    }

    CPersManager* Library() const { return engine->GetPersManager(); }
    fs::path User() const { return folder / "Personalities" / "User"; }

    // A fresh start of a library that holds just the given files in its User
    // folder: every manufacturer read, its models not yet.
    void Start(const std::map<fs::path, std::string>& files)
    {
        engine->GetFixtureManager()->Clear();
        Library()->Unbind();
        Library()->Bind();
        boost::system::error_code ignored;
        fs::remove_all(folder / "Personalities", ignored);
        fs::create_directories(User());
        for (const auto& file : files)
        {
            WriteBytes(file.first, file.second);
        }
        Library()->LoadAll();
    }

    void LoadModels()
    {
        for (uint32_t i = 0; i < Library()->GetCountManufacturer(); ++i)
        {
            Library()->GetManufacturer(static_cast<int>(i))->EnsureLoaded();
        }
    }

    // Every mode of every model patched in turn, each attribute driven to
    // its default, highlighted and let go.
    void PatchAndRender()
    {
        CFixtureManager* patch = engine->GetFixtureManager();
        for (uint32_t i = 0; i < Library()->GetCountManufacturer(); ++i)
        {
            CPersManufacturer* manufacturer = Library()->GetManufacturer(static_cast<int>(i));
            for (uint32_t m = 0; m < manufacturer->GetCountModel(); ++m)
            {
                CPersModel* model = manufacturer->GetModelAt(static_cast<int>(m));
                const uint32_t modes = model->GetCountMode();
                for (uint32_t n = 0; n < (modes ? modes : 1u); ++n)
                {
                    CPersRef reference;
                    reference.Set(manufacturer, model, modes ? model->GetMode(static_cast<int>(n)) : nullptr);
                    CFixture* fixture = patch->AddFixture(reference, std::string(), -1, true);
                    if (!fixture)
                    {
                        continue;
                    }
                    Render(fixture);
                    for (unsigned int c = 0; c < fixture->GetCountSub(); ++c)
                    {
                        Render(fixture->GetSub(static_cast<int>(c)));
                    }
                    patch->DeleteFixture(fixture);
                    engine->DeliverOutgoing(0.0f);
                }
            }
        }
    }

    void Render(CFixtureSub* sub)
    {
        if (!sub)
        {
            return;
        }
        const CPersRef reference = sub->GetPersRef();
        for (UnitType type : sub->GetSupportedTypes())
        {
            sub->PushSourceValue(this, type, reference.GetDefaultValue(type));
        }
        sub->SetHighlight(true);
        engine->Tick();
        sub->SetHighlight(false);
        engine->Tick();
    }

    // Saves every manufacturer that lets itself be saved: its file and text.
    std::map<fs::path, std::string> SaveAll()
    {
        std::map<fs::path, std::string> saved;
        for (uint32_t i = 0; i < Library()->GetCountManufacturer(); ++i)
        {
            CPersManufacturer* manufacturer = Library()->GetManufacturer(static_cast<int>(i));
            const fs::path path = manufacturer->GetPath("xml");
            if (manufacturer->Save())
            {
                saved[path] = ReadBytes(path);
            }
        }
        return saved;
    }

    std::map<std::string, CDigest> Digests() const
    {
        std::map<std::string, CDigest> digests;
        for (uint32_t i = 0; i < Library()->GetCountManufacturer(); ++i)
        {
            CPersManufacturer* manufacturer = Library()->GetManufacturer(static_cast<int>(i));
            digests[manufacturer->GetLabel()] = manufacturer->GetDigest();
        }
        return digests;
    }

    fs::path folder;
    CDroppingReceiver receiver;
    std::unique_ptr<CEngine> engine;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CPersonalityWorld world;
    const fs::path input = world.User() / "input.xml";
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    world.Start({{input, bytes}});

    // Each manufacturer reads its models from the file named after it.
    bool inputIsOwnFile = false;
    for (uint32_t i = 0; i < world.Library()->GetCountManufacturer(); ++i)
    {
        const fs::path own = world.Library()->GetManufacturer(static_cast<int>(i))->GetPath("xml");
        if (own == input)
        {
            inputIsOwnFile = true;
            continue;
        }
        WriteBytes(own, bytes);
    }
    if (!inputIsOwnFile)
    {
        boost::system::error_code ignored;
        fs::remove(input, ignored);
    }
    world.LoadModels();
    world.PatchAndRender();
    const std::map<fs::path, std::string> first = world.SaveAll();
    for (const auto& file : first)
    {
        FUZZ_CHECK(IsValidUtf8(file.second), "a saved personality file is not valid UTF-8");
        FUZZ_CHECK(file.second.find("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n") == 0,
                   "a saved personality file does not declare UTF-8");
    }

    // What was written reads back as itself: two starts from the saved files
    // see the same manufacturers and write the same text.
    world.Start(first);
    world.LoadModels();
    const std::map<std::string, CDigest> read = world.Digests();
    world.PatchAndRender();
    const std::map<fs::path, std::string> second = world.SaveAll();
    FUZZ_CHECK(second == first, "saving the reloaded personalities wrote other files");

    world.Start(second);
    world.LoadModels();
    FUZZ_CHECK(world.Digests() == read, "the personalities read back differ from those written");
    world.engine->DeliverOutgoing(0.0f);
    return 0;
}
