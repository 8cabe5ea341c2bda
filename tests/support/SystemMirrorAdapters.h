/*
 * Registers system objects with the mirror checker and the soak runner. AddSystemMirrorAdapters
 * pairs each proxy class with its engine class. Top fetches the engine's single instance, Children
 * walks child objects by count and index, and each Property reads one value from both sides as
 * text for comparison. AddSystemSoakSteps adds named random actions, each returning a description
 * of what it did. Both sides of a property must format values the same way, which is why the
 * MirrorText overloads are shared.
 */
#pragma once

// Checker adapters and soak steps of the system mirrors: boot progress,
// show file, folder listing, universes and DMX interfaces.

#include "engine/core/BootItem.h"
#include "engine/core/BootManager.h"
#include "engine/devices/Device.h"
#include "engine/devices/DeviceManager.h"
#include "engine/patch/Fixture.h"
#include "engine/patch/FixtureManager.h"
#include "engine/patch/Universe.h"
#include "engine/patch/UniverseManager.h"
#include "engine/show/File.h"
#include "engine/show/FileBrowser.h"
#include "engine/show/FileManager.h"
#include "proxy/system/PrxBootItem.h"
#include "proxy/system/PrxBootManager.h"
#include "proxy/system/PrxDevice.h"
#include "proxy/system/PrxDeviceManager.h"
#include "proxy/system/PrxFile.h"
#include "proxy/system/PrxFileBrowser.h"
#include "proxy/system/PrxFileManager.h"
#include "proxy/system/PrxUniverse.h"
#include "proxy/system/PrxUniverseManager.h"
#include "support/MirrorCheck.h"
#include "support/MirrorSoak.h"

#include <cstdio>
#include <random>
#include <string>

// Flags from both sides pass through here, so a property compares equal whichever
// boolean-returning getter each side uses.
inline std::string MirrorText(bool value)
{
    return value ? "true" : "false";
}

// %g gives the shortest form, so 1.5f prints as "1.5" and 2.0f as "2". Proxy and engine compare
// equal only when their floats match; the 32-byte buffer holds any %g output of a double.
inline std::string MirrorText(float value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
    return text;
}

// Each Add names the proxy type, the engine type, the command class and a display name. Each
// registration ends with DigestEqual, or with NotDigestMirrored plus the reason it is not.
inline void AddSystemMirrorAdapters(CMirrorCheck& check)
{
    // The proxy's GetValue is set against the engine's IsDone; both become "true" or "false"
    // through MirrorText.
    check.Add<CPrxBootManager, CBootManager>(TCmdClass::BootManager, "BootManager")
        .Top([](CEngine& engine) { return engine.GetBootManager(); })
        .Children<CBootItem>(
            TCmdClass::BootItem, "BootItem",
            [](CBootManager& m) { return static_cast<size_t>(m.GetCount()); },
            [](CBootManager& m, size_t i) { return m.GetItem(static_cast<unsigned int>(i)); })
        .Property(
            "finished", [](CPrxBootManager& p) { return MirrorText(p.GetValue()); },
            [](CBootManager& e) { return MirrorText(e.IsDone()); })
        .DigestEqual();
    check.Add<CPrxBootItem, CBootItem>(TCmdClass::BootItem, "BootItem")
        .Property(
            "label", [](CPrxBootItem& p) { return p.GetLabel(); }, [](CBootItem& e) { return e.GetLabel(); })
        .DigestEqual();

    // The engine keeps the show file as a filesystem path, so string() turns it into the text the
    // proxy's GetPath returns.
    check.Add<CPrxFileManager, CFileManager>(TCmdClass::FileManager, "FileManager")
        .Top([](CEngine& engine) { return engine.GetFileManager(); })
        .Property(
            "path", [](CPrxFileManager& p) { return p.GetPath(); },
            [](CFileManager& e) { return e.GetShowFile().string(); })
        .DigestEqual();
    // The browser's children are its file entries, counted by GetCountFile. The selection is
    // compared as decimal text of GetSelection on the proxy and GetSelected on the engine.
    check.Add<CPrxFileBrowser, CFileBrowser>(TCmdClass::FileBrowser, "FileBrowser")
        .Top([](CEngine& engine) { return engine.GetFileBrowser(); })
        .Children<CFile>(
            TCmdClass::File, "File", [](CFileBrowser& b) { return static_cast<size_t>(b.GetCountFile()); },
            [](CFileBrowser& b, size_t i) { return b.GetFile(static_cast<unsigned int>(i)); })
        .Property(
            "folder", [](CPrxFileBrowser& p) { return p.GetPath().string(); },
            [](CFileBrowser& e) { return e.GetFolder().string(); })
        .Property(
            "selection", [](CPrxFileBrowser& p) { return std::to_string(p.GetSelection()); },
            [](CFileBrowser& e) { return std::to_string(e.GetSelected()); })
        .DigestEqual();
    // The proxy holds the date as a number, while the engine holds a date object. The engine side
    // compares its day number, so both sides become the same decimal text.
    check.Add<CPrxFile, CFile>(TCmdClass::File, "File")
        .Property(
            "path", [](CPrxFile& p) { return p.GetPath().string(); },
            [](CFile& e) { return e.GetPath().string(); })
        .Property(
            "date", [](CPrxFile& p) { return std::to_string(p.GetDate()); },
            [](CFile& e) { return std::to_string(e.GetDate().GetDayNumber()); })
        .Property(
            "size", [](CPrxFile& p) { return std::to_string(p.GetSize()); },
            [](CFile& e) { return std::to_string(e.GetSize()); })
        .Property(
            "folder flag", [](CPrxFile& p) { return MirrorText(p.IsDirectory()); },
            [](CFile& e) { return MirrorText(e.IsDirectory()); })
        .Property(
            "show flag", [](CPrxFile& p) { return MirrorText(p.IsShowFile()); },
            [](CFile& e) { return MirrorText(e.IsShow()); })
        .DigestEqual();

    // Universes are listed by GetCountUniverse and fetched by a uint32_t index.
    check.Add<CPrxUniverseManager, CUniverseManager>(TCmdClass::UniverseManager, "UniverseManager")
        .Top([](CEngine& engine) { return engine.GetUniverseManager(); })
        .Children<CUniverse>(
            TCmdClass::Universe, "Universe",
            [](CUniverseManager& m) { return static_cast<size_t>(m.GetCountUniverse()); },
            [](CUniverseManager& m, size_t i) { return m.GetUniverse(static_cast<uint32_t>(i)); })
        .DigestEqual();
    // Properties expands into kChannels comparisons named "level", one per channel index c, each
    // compared as decimal text.
    check.Add<CPrxUniverse, CUniverse>(TCmdClass::Universe, "Universe")
        .Properties(
            "level", CUniverse::kChannels,
            [](CPrxUniverse& p, size_t c) { return std::to_string(p.GetLevel(static_cast<uint32_t>(c))); },
            [](CUniverse& e, size_t c) { return std::to_string(e.GetChannel(static_cast<uint32_t>(c))); })
        .DigestEqual();

    // The manager has at most one device child: the count is 1 when GetDevice returns non-null and
    // 0 otherwise, and the index argument is ignored.
    check.Add<CPrxDeviceManager, CDeviceManager>(TCmdClass::DeviceManager, "DeviceManager")
        .Top([](CEngine& engine) { return engine.GetDeviceManager(); })
        .Children<CDevice>(
            TCmdClass::Device, "Device",
            [](CDeviceManager& m) { return static_cast<size_t>(m.GetDevice() ? 1 : 0); },
            [](CDeviceManager& m, size_t) { return m.GetDevice(); })
        .NotDigestMirrored("notices and the manager's local refresh keep the interfaces in step");
    // Both versions are floats on each side and are compared through MirrorText's %g form.
    check.Add<CPrxDevice, CDevice>(TCmdClass::Device, "Device")
        .Property(
            "PCB version", [](CPrxDevice& p) { return MirrorText(p.GetVersionPcb()); },
            [](CDevice& e) { return MirrorText(e.GetPcbVersion()); })
        .Property(
            "firmware version", [](CPrxDevice& p) { return MirrorText(p.GetVersion()); },
            [](CDevice& e) { return MirrorText(e.GetFirmwareVersion()); })
        .NotDigestMirrored("the engine answers only the two versions of a device");
}

// Steps on the system mirrors, through the proxies and around them.
inline void AddSystemSoakSteps(CMirrorSoak& soak)
{
    // Works through the proxy. The empty description is returned when the proxy has no universe 0
    // yet.
    soak.Add("universe increment", 3,
             [](CMirrorBench& bench, std::mt19937& random)
             {
                 CPrxUniverse* universe = bench.root.GetUniverseManager()->GetUniverse(0);
                 if (!universe)
                 {
                     return std::string();
                 }
                 // Both bounds are inclusive: channels 0 to 511 and deltas from -300 to 300, so
                 // negative steps are drawn too.
                 const uint32_t channel = std::uniform_int_distribution<uint32_t>(0, 511)(random);
                 const int delta = std::uniform_int_distribution<int>(-300, 300)(random);
                 universe->Increment(channel, delta);
                 return "increment channel " + std::to_string(channel) + " by " + std::to_string(delta);
             });
    // Changes the engine directly, around the proxy, so the mirror has to pick the change up from
    // the engine's side.
    soak.Add("engine channel", 2,
             [](CMirrorBench& bench, std::mt19937& random)
             {
                 CUniverse* universe = bench.engine.GetUniverseManager()->GetUniverse(0);
                 const uint32_t channel = std::uniform_int_distribution<uint32_t>(0, 511)(random);
                 // The level is drawn in 0 to 255, so the cast to uint8_t never truncates.
                 const uint32_t level = std::uniform_int_distribution<uint32_t>(0, 255)(random);
                 universe->SetChannel(channel, static_cast<uint8_t>(level));
                 return "engine sets channel " + std::to_string(channel) + " to " + std::to_string(level);
             });
    soak.Add("browser click", 1,
             [](CMirrorBench& bench, std::mt19937& random)
             {
                 CPrxFileBrowser* browser = bench.root.GetFileBrowser();
                 // The range runs from -1 to GetCountFile() inclusive. Besides every real entry,
                 // it clicks -1 and one past the last entry.
                 const int index = std::uniform_int_distribution<int>(
                     -1, static_cast<int>(browser->GetCountFile()))(random);
                 browser->Click(index);
                 return "click entry " + std::to_string(index);
             });
    soak.Add("browser refresh", 1,
             [](CMirrorBench& bench, std::mt19937&)
             {
                 bench.root.GetFileBrowser()->Refresh();
                 return std::string("refresh the folder");
             });
    soak.Add("request all", 1,
             [](CMirrorBench& bench, std::mt19937&)
             {
                 // Asks the proxy root to request everything again while other steps keep changing
                 // the state.
                 bench.root.RequestAll();
                 return std::string("request all");
             });
    // An undoable step without a proxy of its own yet: a fixture relabelled
    // by a raw batch, so that Undo and Redo have something to do.
    soak.Add("relabel fixture", 2,
             [](CMirrorBench& bench, std::mt19937& random)
             {
                 CFixtureManager* patch = bench.engine.GetFixtureManager();
                 // Without this check the distribution below would get the range 0 to -1, so the
                 // step returns an empty description instead.
                 if (patch->GetCountFixture() == 0)
                 {
                     return std::string();
                 }
                 const int index = std::uniform_int_distribution<int>(
                     0, static_cast<int>(patch->GetCountFixture()) - 1)(random);
                 // The counter is static, so it is shared by every bench in the process. Labels
                 // keep counting up, "Soak 1", "Soak 2" and so on, and each relabel sets a new
                 // name.
                 static unsigned serial = 0;
                 const std::string label = "Soak " + std::to_string(++serial);
                 CMacro forward(TCmdClass::Fixture, TCmdCommand::SetLabel);
                 forward.SetIndex0(index);
                 forward.SetValue(CValue(label));
                 // The copy keeps the class, command and index. Its value is replaced by the
                 // fixture's current name, read before the batch is sent, so undo restores that
                 // name.
                 CMacro back(forward);
                 back.SetValue(CValue(patch->GetFixture(index)->GetName()));
                 CMacroList list;
                 list.Add(forward);
                 // The forward macro and its undo travel in one list through the proxy root.
                 list.AddUndo(back);
                 bench.root.Send(list);
                 return "relabel fixture " + std::to_string(index) + " to " + label;
             });
}
