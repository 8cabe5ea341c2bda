/*
 * Builds a full interface fixture for benchmarks. The constructor points the process-wide folders
 * at a throwaway temporary tree, loads glyphs, skins and fonts, and opens the screen. It then
 * boots a stepped engine whose clock follows the fixture's own tick count, connects the mirror
 * through a counting receiver, and runs 200 frames before installing an empty root area. The
 * destructor works in reverse: it detaches the root area and the proxy before freeing them, quits
 * the screen, restores the saved folders and deletes the tree. Frame is the only place the engine
 * ticks, so its clock moves only through Frame.
 */
#pragma once

// An XGA screen under SDL's dummy driver over the mirror of a stepped engine
// booted on a show the benchmark writes: the factory personalities and
// colours in a folder of its own, one interface frame stepping the engine
// twice and handing its batches to the mirror.
#include "engine/Engine.h"
#include "engine/core/MacroList.h"
#include "platform/Folders.h"
#include "proxy/ProxyTavrik.h"
#include "ui/graphics/Area.h"
#include "ui/graphics/FontCache.h"
#include "ui/graphics/GlyphManager.h"
#include "ui/graphics/Screen.h"
#include "ui/graphics/SkinManager.h"

#include <boost/filesystem.hpp>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Counts what reaches the interface and hands it to the mirror.
class CBenchReceiver : public CEngineReceiver
{
public:
    explicit CBenchReceiver(CProxyTavrik* root) : m_root(root) {}
    void Dispatch(const CMacroList& list) override
    {
        // Counts single macros, not batches; MacrosIn reports this running total.
        macros += list.GetCount();
        m_root->Dispatch(list);
    }
    uint64_t macros = 0;

private:
    CProxyTavrik* m_root;
};

class CEngineScreen
{
public:
    explicit CEngineScreen(const std::string& showText)
    {
        // An overwrite flag of 0 leaves any driver already set in the environment in place.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // Saved so the destructor can put back the process-wide folder settings reassigned below.
        m_previousApplication = ApplicationDirectory();
        m_previousData = DataDirectory();
        m_previousCommon = CommonDataDirectory();
        // unique_path replaces each % with a random hex digit, so runs side by side get separate
        // folders.
        m_folder =
            boost::filesystem::temp_directory_path() / boost::filesystem::unique_path("tavrik-bench-%%%%%%");
        boost::filesystem::create_directories(m_folder / "Data");
        for (const char* library : {"Personalities", "Colours"})
        {
            boost::filesystem::create_directories(m_folder / "Common" / library / "Factory");
            boost::filesystem::create_directories(m_folder / "Common" / library / "User");
        }
        const boost::filesystem::path shipped = boost::filesystem::path(TAVRIK_SOURCE_DIR) / "data";
        for (const auto& pair :
             {std::make_pair("personalities", "Personalities"), std::make_pair("colours", "Colours")})
        {
            // Only the .xml files of the shipped personalities and colours go into Factory; both
            // User folders stay empty.
            for (boost::filesystem::directory_iterator it(shipped / pair.first), end; it != end; ++it)
            {
                if (it->path().extension() == ".xml")
                {
                    boost::filesystem::copy_file(it->path(), m_folder / "Common" / pair.second / "Factory" /
                                                                 it->path().filename());
                }
            }
        }
        std::ofstream show((m_folder / "Data" / "show01.xml").string());
        show << showText;
        show.close();
        // Assigned before the managers load and the engine boots, so whatever they read through
        // these folders comes from the temporary tree.
        ApplicationDirectory() = TAVRIK_PROGRAM_DIR;
        DataDirectory() = m_folder / "Data";
        CommonDataDirectory() = m_folder / "Common";
        GetGlyphManager().Load();
        GetSkinManager().Load();
        GetSkinManager().SetSkin("tavrik");
        GetFontCache().ScanFolders();
        Screen_ResetInputState();
        ready = Screen_Init(5, false);
        m_engine.reset(new CEngine(CEngine::Stepped()));
        CEngine::TimeSource time;
        // Each Tick adds 25 ms, so one Frame moves the clock 50 ms, matching the 0.05 s handed to
        // DeliverOutgoing and proxy->Tick. After the constructor's 200 frames, nowMs returns 400 *
        // 25 = 10000.
        time.nowMs = [this]() { return static_cast<int64_t>(m_engineTicks) * 25; };
        time.sleepMs = [](uint32_t) {};
        // A fixed date keeps every run the same.
        time.today = []() { return std::string("2026-06-01"); };
        m_engine->SetTimeSource(time);
        m_engine->Boot();
        proxy.reset(new CProxyTavrik(m_engine.get()));
        m_receiver.reset(new CBenchReceiver(proxy.get()));
        // Batches pass through the receiver, so they are counted before they reach the mirror.
        m_engine->SetProxy(m_receiver.get());
        proxy->RequestAll();
        // 200 frames give the mirror 10 s of engine time to answer RequestAll before any measuring
        // starts.
        Frames(200);
        root.reset(new CArea(nullptr));
        root->ApplyRect(Screen_GetRect());
        Screen_SetRootArea(root.get());
    }
    ~CEngineScreen()
    {
        // The screen and the engine let go of the root area and the receiver before those objects
        // are freed, so neither is left pointing at freed memory.
        Screen_SetRootArea(nullptr);
        root.reset();
        m_engine->SetProxy(nullptr);
        proxy.reset();
        m_receiver.reset();
        m_engine.reset();
        Screen_Quit();
        ApplicationDirectory() = m_previousApplication;
        DataDirectory() = m_previousData;
        CommonDataDirectory() = m_previousCommon;
        // The error code overload keeps a failed deletion from throwing out of the destructor.
        boost::system::error_code ignored;
        boost::filesystem::remove_all(m_folder, ignored);
    }
    // One interface frame: two engine ticks, their batches to the mirror,
    // the mirror's requests out.
    void Frame()
    {
        if (onSent)
        {
            std::vector<CMacroList> sent;
            // The queue is drained first and then replayed in order, so Submit never feeds the
            // loop that is popping.
            while (!m_engine->IsIncomingEmpty())
            {
                sent.push_back(m_engine->PopIncoming());
            }
            for (const CMacroList& list : sent)
            {
                onSent(list);
                m_engine->Submit(list);
            }
        }
        m_engine->Tick();
        ++m_engineTicks;
        m_engine->Tick();
        ++m_engineTicks;
        m_engine->DeliverOutgoing(0.05f);
        proxy->Tick(0.05f);
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            Frame();
        }
    }
    uint64_t MacrosIn() const { return m_receiver->macros; }

    bool ready = false;
    // Sees each batch the interface sent before the engine takes it (a
    // benchmark counting what a drag sends); empty, the batches go straight in.
    std::function<void(const CMacroList&)> onSent;
    std::unique_ptr<CProxyTavrik> proxy;
    std::unique_ptr<CArea> root;

private:
    boost::filesystem::path m_previousApplication;
    boost::filesystem::path m_previousData;
    boost::filesystem::path m_previousCommon;
    boost::filesystem::path m_folder;
    std::unique_ptr<CEngine> m_engine;
    std::unique_ptr<CBenchReceiver> m_receiver;
    uint64_t m_engineTicks = 0;
};
