#pragma once

// The mirror bench: a stepped engine booted on a data folder of its own with
// the shipped libraries, the real proxy root, and a counting receiver between
// them. Every message in either direction is counted by class and command,
// so tests can state what a scenario may cost.

#include "engine/Engine.h"
#include "engine/core/CmdVocabulary.h"
#include "engine/core/EngineReceiver.h"
#include "engine/core/MacroList.h"
#include "platform/Folders.h"
#include "proxy/ProxyTavrik.h"
#include "support/CapturedLog.h"
#include "support/TempFolder.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// Messages and batches of one direction, by class and by class and command.
struct SMirrorTraffic
{
    uint64_t batches = 0;
    uint64_t macros = 0;
    std::map<int, uint64_t> perClass;
    std::map<std::pair<int, int>, uint64_t> perCommand;

    void Count(const CMacroList& list)
    {
        ++batches;
        for (unsigned int i = 0; i < list.GetCount(); ++i)
        {
            const CMacro macro = list.GetMacro(i);
            ++macros;
            ++perClass[static_cast<int>(macro.GetClassId())];
            ++perCommand[{static_cast<int>(macro.GetClassId()), static_cast<int>(macro.GetCommand())}];
        }
    }
    uint64_t Macros(TCmdClass classId) const
    {
        const auto it = perClass.find(static_cast<int>(classId));
        return it == perClass.end() ? 0 : it->second;
    }
    uint64_t Macros(TCmdClass classId, TCmdCommand command) const
    {
        const auto it = perCommand.find({static_cast<int>(classId), static_cast<int>(command)});
        return it == perCommand.end() ? 0 : it->second;
    }
    std::string Describe() const
    {
        std::ostringstream text;
        text << batches << " batches, " << macros << " macros";
        for (const auto& entry : perCommand)
        {
            text << "\n    class " << GetCmdClassName(entry.first.first) << " (" << entry.first.first << ") "
                 << GetCmdCommandName(entry.first.second) << " (" << entry.first.second
                 << "): " << entry.second;
        }
        return text.str();
    }
};

struct SMirrorCounters
{
    SMirrorTraffic in;  // engine to interface
    SMirrorTraffic out; // interface to engine

    uint64_t Total() const { return in.macros + out.macros; }
    void Reset() { *this = SMirrorCounters(); }
    std::string Describe() const
    {
        return "engine -> interface: " + in.Describe() + "\n  interface -> engine: " + out.Describe();
    }
};

// Points the process-wide folders at a fresh temporary tree for one bench:
// "Data" (the application's), "Common" (libraries), and the program's own
// folder (data and drawn resources) as the application folder.
class CMirrorBenchFolders
{
public:
    CMirrorBenchFolders()
        : m_application(ApplicationDirectory()), m_data(DataDirectory()), m_common(CommonDataDirectory())
    {
        boost::filesystem::create_directories(temp.Path() / "Data");
        boost::filesystem::create_directories(temp.Path() / "Common");
        // The factory libraries as an installed program has them: the
        // personalities and colours the boot reads, beside an empty User
        // folder for a test's own.
        InstallFactory("personalities", "Personalities");
        InstallFactory("colours", "Colours");
        // The program's own folder: the shipped data and the resources the
        // build draws (the gobo libraries among them).
        ApplicationDirectory() = boost::filesystem::path(TAVRIK_EXE).parent_path();
        DataDirectory() = temp.Path() / "Data";
        CommonDataDirectory() = temp.Path() / "Common";
    }
    ~CMirrorBenchFolders()
    {
        ApplicationDirectory() = m_application;
        DataDirectory() = m_data;
        CommonDataDirectory() = m_common;
    }
    CMirrorBenchFolders(const CMirrorBenchFolders&) = delete;
    CMirrorBenchFolders& operator=(const CMirrorBenchFolders&) = delete;

    boost::filesystem::path Data() const { return temp.Path() / "Data"; }
    boost::filesystem::path Common() const { return temp.Path() / "Common"; }
    // Where a test writes a user personality file.
    boost::filesystem::path UserPersonalities() const { return Common() / "Personalities" / "User"; }

    CTempFolder temp;

private:
    void InstallFactory(const char* shipped, const char* library)
    {
        namespace fs = boost::filesystem;
        const fs::path from = fs::path(TAVRIK_SOURCE_DIR) / "data" / shipped;
        const fs::path to = temp.Path() / "Common" / library;
        fs::create_directories(to / "Factory");
        fs::create_directories(to / "User");
        for (fs::directory_iterator it(from), end; it != end; ++it)
        {
            if (it->path().extension() == ".xml")
            {
                fs::copy_file(it->path(), to / "Factory" / it->path().filename());
            }
        }
    }

    boost::filesystem::path m_application;
    boost::filesystem::path m_data;
    boost::filesystem::path m_common;
};

class CMirrorBench
{
public:
    static constexpr float kFrameSeconds = 0.05f;

    // Boots the engine; a show file given is installed as the data folder's
    // "show01.xml" first, so the boot loads it. Prepare runs before the boot
    // (to write user libraries into the folders, for example).
    explicit CMirrorBench(const boost::filesystem::path& show = boost::filesystem::path(),
                          const std::function<void(CMirrorBenchFolders&)>& prepare = nullptr)
        : engine(CEngine::Stepped()), receiver(this), root(&engine)
    {
        if (!show.empty())
        {
            boost::filesystem::copy_file(show, folders.Data() / "show01.xml",
                                         boost::filesystem::copy_options::overwrite_existing);
        }
        if (prepare)
        {
            prepare(folders);
        }
        CEngine::TimeSource time;
        time.nowMs = [this]() { return static_cast<int64_t>(engineTicks) * 25; };
        time.sleepMs = [](uint32_t) {};
        time.today = []() { return std::string("2026-06-01"); };
        engine.SetTimeSource(time);
        engine.Boot();
        engine.SetProxy(&receiver);
    }
    ~CMirrorBench() { engine.SetProxy(nullptr); }
    CMirrorBench(const CMirrorBench&) = delete;
    CMirrorBench& operator=(const CMirrorBench&) = delete;

    // One interface frame: what the interface sent last frame is counted,
    // the engine ticks twice (40 Hz against 20 Hz), its batches are
    // delivered to the root, and the root's frame tick sends the requests.
    void Frame()
    {
        CountOutgoing();
        engine.Tick();
        ++engineTicks;
        engine.Tick();
        ++engineTicks;
        engine.DeliverOutgoing(kFrameSeconds);
        root.Tick(kFrameSeconds);
        ++frames;
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            Frame();
        }
    }
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / kFrameSeconds + 0.5f)); }

    // Nothing in either queue and no request waiting for the frame's end.
    bool IsSettled()
    {
        return engine.IsIncomingEmpty() && engine.GetOutgoingCount() == 0 && !root.HasPendingRequests();
    }

    // Frames until settled; fails when it does not settle within maxFrames
    // or when the messages of both directions exceed the budget.
    ::testing::AssertionResult Settle(int maxFrames = 200, uint64_t budget = UINT64_MAX)
    {
        const SMirrorCounters before = counters;
        int used = 0;
        // At least one frame, so whatever the test just did reaches the engine.
        do
        {
            Frame();
            ++used;
        } while (!IsSettled() && used < maxFrames);
        CountOutgoing();
        const uint64_t spent = counters.Total() - before.Total();
        lastSettleMessages = spent;
        lastSettleFrames = used;
        if (!IsSettled())
        {
            return ::testing::AssertionFailure()
                   << "not settled after " << used << " frames\n  " << Since(before).Describe();
        }
        if (spent > budget)
        {
            return ::testing::AssertionFailure() << spent << " messages, above the budget of " << budget
                                                 << "\n  " << Since(before).Describe();
        }
        return ::testing::AssertionSuccess();
    }

    // The root's full refresh, settled.
    ::testing::AssertionResult Start(int maxFrames = 400, uint64_t budget = UINT64_MAX)
    {
        root.RequestAll();
        return Settle(maxFrames, budget);
    }

    // The counters' growth since a copy taken earlier.
    SMirrorCounters Since(const SMirrorCounters& before) const
    {
        SMirrorCounters delta = counters;
        Subtract(delta.in, before.in);
        Subtract(delta.out, before.out);
        return delta;
    }

    // Counts and puts back what the interface sent since the last frame.
    void CountOutgoing()
    {
        std::vector<CMacroList> sent;
        while (!engine.IsIncomingEmpty())
        {
            sent.push_back(engine.PopIncoming());
        }
        for (const CMacroList& list : sent)
        {
            counters.out.Count(list);
            engine.Submit(list);
        }
    }

    class CCountingReceiver : public CEngineReceiver
    {
    public:
        explicit CCountingReceiver(CMirrorBench* bench) : m_bench(bench) {}
        void Dispatch(const CMacroList& list) override
        {
            m_bench->counters.in.Count(list);
            m_bench->root.Dispatch(list);
        }

    private:
        CMirrorBench* m_bench;
    };

    CCapturedLog log;
    CMirrorBenchFolders folders;
    CEngine engine;
    CCountingReceiver receiver;
    CProxyTavrik root;
    SMirrorCounters counters;
    uint64_t engineTicks = 0;
    uint64_t frames = 0;
    uint64_t lastSettleMessages = 0;
    int lastSettleFrames = 0;

private:
    static void Subtract(SMirrorTraffic& total, const SMirrorTraffic& before)
    {
        total.batches -= before.batches;
        total.macros -= before.macros;
        for (const auto& entry : before.perClass)
        {
            total.perClass[entry.first] -= entry.second;
        }
        for (const auto& entry : before.perCommand)
        {
            total.perCommand[entry.first] -= entry.second;
        }
        for (auto it = total.perCommand.begin(); it != total.perCommand.end();)
        {
            it = it->second == 0 ? total.perCommand.erase(it) : std::next(it);
        }
    }
};
