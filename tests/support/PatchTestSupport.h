/*
 * Sets up a stepped engine for patch tests whose personality library is built in a temporary
 * folder before anything refers to it. The constructor writes the library, loads it, attaches a
 * receiver that captures outgoing macros, and caches the fixture manager and universe 0. Tests add
 * fixtures by personality text, push macros through `Send`, read DMX levels with `Level` and drain
 * captured output with `Outgoing`.
 */
#pragma once

#include "engine/Engine.h"
#include "engine/core/EngineReceiver.h"
#include "engine/patch/Fixture.h"
#include "engine/patch/FixtureManager.h"
#include "engine/patch/Universe.h"
#include "engine/patch/UniverseManager.h"
#include "engine/personality/PersManager.h"
#include "support/PersTestSupport.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <fstream>
#include <string>
#include <vector>

// A stepped engine whose personality library holds the shipped factory
// file and a small "Test" manufacturer of plain dimmer packs:
// "Pack 1", "Pack 4", "Pack 16" and "Pack 18" cover that many channels and
// dim on their first (and, for "Pack 18", 16-bit on their first two).
class CPatchBench
{
public:
    CPatchBench() : engine(CEngine::Stepped())
    {
        namespace fs = boost::filesystem;
        const fs::path factory = temp.Path() / "Personalities" / "Factory";
        fs::create_directories(factory);
        // `TAVRIK_SOURCE_DIR` must be defined by the build; `copy_file` throws if the source is
        // missing or the target already exists.
        fs::copy_file(fs::path(TAVRIK_SOURCE_DIR) / "data" / "personalities" / "Generic.xml",
                      factory / "Generic.xml");
        std::ofstream file((factory / "Test.xml").string(), std::ios::binary);
        file << "<?xml version=\"1.0\" ?>\n<personalities>\n<manufacturer label=\"Test\">\n"
             << Pack("Pack 1", 1, false) << Pack("Pack 4", 4, false) << Pack("Pack 16", 16, false)
             << Pack("Pack 18", 18, true) << "</manufacturer>\n</personalities>\n";
        // Closing flushes Test.xml to disk so that `LoadAll` below reads the whole file.
        file.close();
        engine.GetPersManager()->SetFolder(temp.Path() / "Personalities");
        engine.GetPersManager()->LoadAll();
        engine.SetProxy(&receiver);
        patch = engine.GetFixtureManager();
        universe = engine.GetUniverseManager()->GetUniverse(0);
    }
    // Detaches the receiver before members are destroyed; `receiver` is declared after `engine`,
    // so it is destroyed first and the engine must not keep a pointer to it.
    ~CPatchBench() { engine.SetProxy(nullptr); }

    // Builds one model element. For example, `Pack("Pack 4", 4, false)` gives a Dimmer range at
    // offset 0 plus a Custom range at offset 3, so it spans four channels. `Pack 1` gets no Custom
    // part.
    static std::string Pack(const std::string& label, int channels, bool fine)
    {
        std::string text =
            "<model label=\"" + label + "\" class=\"Dimmer\" alias=\"Pack\"><part attribute=\"Dimmer\">";
        text += "<range function=\"Control\" offset=\"0\">0,255</range>";
        if (fine)
        {
            // For `Pack 18` this puts the low byte at offset 1, and the Custom range then sits at
            // offset 17.
            text += "<range function=\"Control LSB\" offset=\"1\">0,255</range>";
        }
        text += "</part>";
        if (channels > 1)
        {
            // A custom channel at the far end gives the pack its footprint.
            text += "<part attribute=\"Custom\"><range function=\"Control\" offset=\"" +
                    std::to_string(channels - 1) + "\">0,255</range></part>";
        }
        return text + "</model>\n";
    }

    CPersRef Reference(const std::string& text, bool user = false)
    {
        CPersRef reference;
        // `user` chooses which side of the library the text is bound against; the default binds to
        // the factory side.
        reference.Bind(text, engine.GetPersManager(), user);
        return reference;
    }
    CFixture* Add(const std::string& text)
    {
        // The fixture is added with an empty string, -1 and false, and the pointer is returned as
        // `AddFixture` gives it.
        return patch->AddFixture(Reference(text), std::string(), -1, false);
    }
    // Channels are counted from 1 here, so `Level(1)` reads universe index 0.
    uint8_t Level(uint32_t channel) const { return universe->GetChannel(channel - 1); }
    // The messages the engine sent out, emptying the outbox.
    std::vector<CMacro> Outgoing()
    {
        // Flushes pending output into `receiver.Dispatch` before the copy is taken.
        engine.DeliverOutgoing(0.0f);
        std::vector<CMacro> macros = receiver.macros;
        receiver.macros.clear();
        return macros;
    }
    void Send(const CMacro& macro)
    {
        CMacroList list;
        list.Add(macro);
        engine.Submit(list);
        // Ticking right after `Submit` lets the macro take effect before the test inspects the
        // engine.
        engine.Tick();
    }

    class CReceiver : public CEngineReceiver
    {
    public:
        void Dispatch(const CMacroList& list) override
        {
            for (unsigned int i = 0; i < list.GetCount(); ++i)
            {
                macros.push_back(list.GetMacro(i));
            }
        }
        std::vector<CMacro> macros;
    };

    CCapturedLogger log;
    CTempFolder temp;
    CEngine engine;
    CReceiver receiver;
    CFixtureManager* patch = nullptr;
    CUniverse* universe = nullptr;
};
