#include "engine/library/ColourItem.h"
#include "engine/library/ColourLibrary.h"
#include "engine/library/ColourManager.h"
#include "support/PersTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

namespace
{
CMacro Message(TCmdClass classId, TCmdCommand command, int index0, int index1, const CValue& value)
{
    CMacro macro(classId, command);
    macro.SetIndex(0, index0);
    macro.SetIndex(1, index1);
    macro.SetValue(value);
    return macro;
}
} // namespace

// The personality loader and the image codec search the colours from their
// own threads while messages edit them on the engine thread. Run under the
// sanitizers, unguarded lists show up here as races or freed memory; the
// readers also check that they only ever see whole values.
TEST(ColourThreads, FindsStayWholeWhileMessagesEditTheFamilies)
{
    CRecordingParent parent;
    CColourManager manager(nullptr, boost::filesystem::path(), boost::filesystem::path());
    manager.SetParent(&parent);
    manager.AddLibrary()->AddItem("Stress", CRgba(10, 10, 10, 255), true);
    manager.AddLibrary();
    const std::set<uint32_t> stressColours = {CRgba(10, 10, 10, 255).GetPacked(),
                                              CRgba(20, 20, 20, 255).GetPacked(),
                                              CRgba(0, 0, 0, 255).GetPacked()};

    std::atomic<bool> done{false};
    std::atomic<int> badReads{0};
    std::atomic<long> reads{0};
    std::atomic<int> started{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r)
    {
        readers.emplace_back(
            [&]()
            {
                ++started;
                while (!done.load())
                {
                    const CRgba found = manager.FindColour("stress");
                    if (!stressColours.count(found.GetPacked()))
                    {
                        ++badReads;
                    }
                    if (manager.FindColour("#102030") != CRgba(0x10, 0x20, 0x30, 255))
                    {
                        ++badReads;
                    }
                    manager.GetCountItem();
                    manager.FindLibrary("Library02");
                    ++reads;
                }
            });
    }

    // The engine thread: a bounded run of edits of every kind, begun once
    // every reader runs and kept up until the readers have read during it
    // (on a loaded machine they may get no time slice for a while).
    while (started.load() < 3)
    {
        std::this_thread::yield();
    }
    const long readsBefore = reads.load();
    for (int step = 0; step < 3000 || (reads.load() - readsBefore < 100 && step < 1000000); ++step)
    {
        const CRgba colour = step % 2 ? CRgba(20, 20, 20, 255) : CRgba(10, 10, 10, 255);
        manager.HandleMacro(
            Message(TCmdClass::Colour, TCmdCommand::SetColour, 0, 0, CValue(CColour16(colour))));
        manager.HandleMacro(Message(TCmdClass::ColourLibrary, TCmdCommand::Add, 0, -1, CValue()));
        manager.HandleMacro(
            Message(TCmdClass::Colour, TCmdCommand::SetLabel, 0, 1, CValue(step % 3 ? "Other" : "Another")));
        manager.HandleMacro(Message(TCmdClass::ColourLibrary, TCmdCommand::Remove, 0, -1, CValue(1u)));
        if (step % 500 == 499)
        {
            // Everything goes and comes back, as a Clear from the interface
            // followed by new families would do.
            manager.Clear();
            CColourLibrary* family = manager.AddLibrary();
            family->AddItem("Stress", CRgba(0, 0, 0, 255), false);
            manager.AddLibrary();
        }
        parent.Reset();
    }
    done.store(true);
    for (std::thread& reader : readers)
    {
        reader.join();
    }
    EXPECT_EQ(0, badReads.load());
    EXPECT_GE(reads.load() - readsBefore, 100);
    EXPECT_EQ(2u, manager.GetCountLibrary());
}
