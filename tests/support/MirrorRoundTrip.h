#pragma once

// The round-trip runner: an operation through the proxies, then Undo and
// Redo, each settled and checked. The snapshot compared is the show file
// the engine would write, every top object's digest and the unsaved fields
// the adapters list; undo must give back the first, redo the second.

#include "engine/cues/CueListManager.h"
#include "engine/cues/StackListManager.h"
#include "engine/patch/FixtureManager.h"
#include "engine/playback/GroupManager.h"
#include "engine/playback/PlaybackManager.h"
#include "support/MirrorBench.h"
#include "support/MirrorCheck.h"

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <functional>
#include <string>

struct SMirrorRoundTripCase
{
    std::string name;
    // The operation, through the proxies (one undoable batch).
    std::function<void(CMirrorBench&)> operation;
    // Optional set-up before the first snapshot (settled afterwards).
    std::function<void(CMirrorBench&)> prepare;
};

inline std::ostream& operator<<(std::ostream& out, const SMirrorRoundTripCase& row)
{
    return out << row.name;
}

class CMirrorRoundTrip
{
public:
    explicit CMirrorRoundTrip(const CMirrorCheck& check) : m_check(check) {}

    // The show as the engine writes it, sections in file order.
    static std::string ShowXml(CEngine& engine)
    {
        TiXmlElement show("show");
        const auto section = [&show](const char* name, const std::function<void(TiXmlElement*)>& write)
        {
            TiXmlElement* element = new TiXmlElement(name);
            write(element);
            show.LinkEndChild(element);
        };
        section("fixtures", [&engine](TiXmlElement* e) { engine.GetFixtureManager()->WriteXml(e); });
        section("groups", [&engine](TiXmlElement* e) { engine.GetGroupManager()->WriteXml(e); });
        section("cuelists", [&engine](TiXmlElement* e) { engine.GetCueListManager()->WriteXml(e); });
        section("stacklists", [&engine](TiXmlElement* e) { engine.GetStackListManager()->WriteXml(e); });
        section("playbacks", [&engine](TiXmlElement* e) { engine.GetPlaybackManager()->WriteXml(e); });
        TiXmlPrinter printer;
        show.Accept(&printer);
        return printer.CStr();
    }

    std::string Snapshot(CMirrorBench& bench) const
    {
        // The show first: writing it may reorder what the digests cover (a
        // cue stream keeps its changes in kind order once saved).
        const std::string show = ShowXml(bench.engine);
        return show + m_check.EngineState(bench.root, bench.engine);
    }

    ::testing::AssertionResult Run(CMirrorBench& bench, const SMirrorRoundTripCase& row) const
    {
        if (row.prepare)
        {
            row.prepare(bench);
        }
        if (auto result = Step(bench, row.name + ", before"); !result)
        {
            return result;
        }
        const std::string before = Snapshot(bench);
        row.operation(bench);
        if (auto result = Step(bench, row.name + ", done"); !result)
        {
            return result;
        }
        const std::string after = Snapshot(bench);
        if (after == before)
        {
            return ::testing::AssertionFailure() << row.name << ": the operation changed nothing";
        }
        if (!bench.root.CanUndo())
        {
            return ::testing::AssertionFailure() << row.name << ": nothing to undo";
        }
        bench.root.Undo();
        if (auto result = Step(bench, row.name + ", undone"); !result)
        {
            return result;
        }
        if (Snapshot(bench) != before)
        {
            return ::testing::AssertionFailure() << row.name << ": undo gave\n"
                                                 << Snapshot(bench) << "\ninstead of\n"
                                                 << before;
        }
        bench.root.Redo();
        if (auto result = Step(bench, row.name + ", redone"); !result)
        {
            return result;
        }
        if (Snapshot(bench) != after)
        {
            return ::testing::AssertionFailure() << row.name << ": redo gave\n"
                                                 << Snapshot(bench) << "\ninstead of\n"
                                                 << after;
        }
        return ::testing::AssertionSuccess();
    }

private:
    ::testing::AssertionResult Step(CMirrorBench& bench, const std::string& what) const
    {
        if (auto settled = bench.Settle(); !settled)
        {
            return ::testing::AssertionFailure() << what << ": " << settled.message();
        }
        if (auto checked = m_check.Check(bench.root, bench.engine); !checked)
        {
            return ::testing::AssertionFailure() << what << ": " << checked.message();
        }
        return ::testing::AssertionSuccess();
    }

    const CMirrorCheck& m_check;
};
