#pragma once

// The engine's MIDI manager over the scripted MIDI system (three devices,
// the factory maps and a user map), answering a hand-fed proxy root's
// requests: a small loop of its own, since a bench's engine keeps its own
// manager on the real devices.

#include "engine/actions/MidiManager.h"
#include "engine/core/BeatSynthesiser.h"
#include "engine/core/MacroList.h"
#include "engine/core/Options.h"
#include "support/MidiTestSupport.h"
#include "support/ProxyTestSupport.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <memory>
#include <string>

class CMidiMirrorLoop
{
public:
    // The devices "USB MIDI" (in and out), "Keys" (in) and "Synth" (out);
    // the settings name the input, output and map as given.
    explicit CMidiMirrorLoop(CProxyRootBench& bench, const std::string& input = "keys",
                             const std::string& output = std::string(),
                             const std::string& map = std::string())
        : m_bench(bench)
    {
        boost::filesystem::create_directories(folder.Path() / "Midimaps" / "Factory");
        boost::filesystem::create_directories(folder.Path() / "Midimaps" / "User");
        CMidiManager::WriteGenericMap(folder.Path() / "Midimaps" / "Factory");
        CMidiManager::WriteNovationMap(folder.Path() / "Midimaps" / "Factory");
        CMidiManager::WriteGenericMap(folder.Path() / "Midimaps" / "User");
        system.AddDevice("USB MIDI", true, true);
        system.AddDevice("Keys", true, false);
        system.AddDevice("Synth", false, true);
        bench.engine.GetOptions()->SetMidiInput(input);
        bench.engine.GetOptions()->SetMidiOutput(output);
        bench.engine.GetOptions()->SetMidiMap(map);
        midi.reset(new CMidiManager(&bench.engine,
                                    std::unique_ptr<CMidiBackend>(new CFakeMidiBackend(system)),
                                    folder.Path() / "Midimaps", folder.Path() / "midimaps"));
        lists.reset(new CRecordingActionLists(midi.get()));
        bench.engine.SetProxy(&bench.root);
        midi->Bind(bench.engine.GetOptions(), lists.get(), &beat);
        midi->LoadMaps();
    }
    ~CMidiMirrorLoop()
    {
        m_bench.engine.SetProxy(nullptr);
        lists.reset();
        midi.reset();
    }
    CMidiMirrorLoop(const CMidiMirrorLoop&) = delete;
    CMidiMirrorLoop& operator=(const CMidiMirrorLoop&) = delete;

    // Frames until nothing moves: the engine's news reach the root, the
    // root's requests reach the MIDI manager.
    void Settle()
    {
        for (int frame = 0; frame < 20; ++frame)
        {
            m_bench.engine.DeliverOutgoing(0.05f);
            m_bench.root.Tick(0.05f);
            bool any = false;
            while (!m_bench.engine.IsIncomingEmpty())
            {
                const CMacroList list = m_bench.engine.PopIncoming();
                for (unsigned int i = 0; i < list.GetCount(); ++i)
                {
                    const CMacro macro = list.GetMacro(i);
                    if (macro.GetClassId() >= TCmdClass::MidiManager &&
                        macro.GetClassId() <= TCmdClass::MidiMap)
                    {
                        midi->HandleMessage(macro);
                        any = true;
                    }
                }
            }
            if (!any && m_bench.engine.GetOutgoingCount() == 0)
            {
                return;
            }
        }
        ADD_FAILURE() << "the MIDI mirror did not settle";
    }

    CTempFolder folder;
    CFakeMidiSystem system;
    CBeatSynthesiser beat{nullptr};
    std::unique_ptr<CMidiManager> midi;
    std::unique_ptr<CRecordingActionLists> lists;

private:
    CProxyRootBench& m_bench;
};
