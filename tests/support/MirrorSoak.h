#pragma once

// The soak runner: seeded random steps of proxy operations, Undo, Redo and
// engine-side changes that bypass the history; after each step the bench
// settles and the mirror is checked. A failure prints the seed and the steps
// so far; TAVRIK_SOAK_SEED=<seed> replays that run. Each branch of the mirror
// adds its steps (tests/support/MirrorAdapters.h, AddMirrorSoakSteps).

#include "support/MirrorBench.h"
#include "support/MirrorCheck.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

class CMirrorSoak
{
public:
    // One kind of step. It returns what it did (for the failure report), or
    // an empty text when it could do nothing in the current state.
    using Step = std::function<std::string(CMirrorBench&, std::mt19937&)>;

    void Add(const std::string& name, unsigned weight, const Step& step)
    {
        m_steps.push_back(SEntry{name, weight, step});
    }

    // Undo and Redo through the root's history.
    void AddHistorySteps()
    {
        Add("undo", 2,
            [](CMirrorBench& bench, std::mt19937&)
            {
                if (!bench.root.CanUndo())
                {
                    return std::string();
                }
                bench.root.Undo();
                return std::string("undo");
            });
        Add("redo", 1,
            [](CMirrorBench& bench, std::mt19937&)
            {
                if (!bench.root.CanRedo())
                {
                    return std::string();
                }
                bench.root.Redo();
                return std::string("redo");
            });
    }

    size_t GetCountKinds() const { return m_steps.size(); }

    // The seed of TAVRIK_SOAK_SEED when set, else the given one.
    static uint32_t Seed(uint32_t fallback)
    {
        const char* text = std::getenv("TAVRIK_SOAK_SEED");
        return text && *text ? static_cast<uint32_t>(std::strtoul(text, nullptr, 10)) : fallback;
    }

    ::testing::AssertionResult Run(CMirrorBench& bench, const CMirrorCheck& check, unsigned steps,
                                   uint32_t seed) const
    {
        if (m_steps.empty())
        {
            return ::testing::AssertionFailure() << "no soak steps";
        }
        std::mt19937 random(seed);
        unsigned total = 0;
        for (const SEntry& entry : m_steps)
        {
            total += entry.weight;
        }
        std::vector<std::string> done;
        for (unsigned n = 0; n < steps; ++n)
        {
            std::uniform_int_distribution<unsigned> pick(0, total - 1);
            unsigned ticket = pick(random);
            const SEntry* chosen = &m_steps.front();
            for (const SEntry& entry : m_steps)
            {
                if (ticket < entry.weight)
                {
                    chosen = &entry;
                    break;
                }
                ticket -= entry.weight;
            }
            const std::string what = chosen->step(bench, random);
            if (what.empty())
            {
                continue;
            }
            done.push_back(what);
            auto settled = bench.Settle();
            auto checked = settled ? check.Check(bench.root, bench.engine) : ::testing::AssertionSuccess();
            if (!settled || !checked)
            {
                std::ostringstream report;
                report << "soak seed " << seed << " (replay with TAVRIK_SOAK_SEED=" << seed << "), step "
                       << done.size() << ": " << (settled ? checked.message() : settled.message())
                       << "\nsteps:";
                for (const std::string& step : done)
                {
                    report << "\n  " << step;
                }
                return ::testing::AssertionFailure() << report.str();
            }
        }
        return ::testing::AssertionSuccess();
    }

private:
    struct SEntry
    {
        std::string name;
        unsigned weight;
        Step step;
    };
    std::vector<SEntry> m_steps;
};
