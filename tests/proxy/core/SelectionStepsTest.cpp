/*
 * Tests SelectNextIn, SelectPreviousIn and SelectAllIn, which move or fill a CSelection over a
 * container described to them as an SSelectionContainer of three callbacks: the count, the object
 * at a position, and the position of an object. The fixture owns an eight-object container, the
 * selection, and a CCodeRecorder observing the selection. Each test can therefore check both the
 * resulting items and the notification codes sent. The tests cover the step reference, wrapping,
 * objects from another container, bank steps, empty or default-constructed containers, and the cap
 * on SelectAllIn.
 */
#include "proxy/core/SelectionSteps.h"

#include "support/ProxyTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// A container of plain subjects, as the selection classes see theirs.
class CContainer
{
public:
    // Each subject lives on the heap behind a unique_ptr, so its address stays fixed while the
    // vector grows. The selection and the callbacks hold raw pointers to it.
    explicit CContainer(size_t count)
    {
        for (size_t i = 0; i < count; ++i)
        {
            m_objects.push_back(std::make_unique<CSubject>());
        }
    }
    // Any position outside 0..size-1, negative ones included, gives nullptr instead of indexing
    // past the vector.
    CSubject* At(int64_t position) const
    {
        return position >= 0 && position < static_cast<int64_t>(m_objects.size())
                   ? m_objects[static_cast<size_t>(position)].get()
                   : nullptr;
    }
    // The lambdas capture this, so a view is usable only while its container lives. The position
    // callback searches linearly and returns -1 for an object the container does not hold. The
    // tests use that case to make a foreign object step to the ends.
    SSelectionContainer<CSubject> View() const
    {
        return SSelectionContainer<CSubject>{[this]() { return static_cast<uint32_t>(m_objects.size()); },
                                             [this](int64_t position) { return At(position); },
                                             [this](const CSubject* object) -> int64_t
                                             {
                                                 for (size_t i = 0; i < m_objects.size(); ++i)
                                                 {
                                                     if (m_objects[i].get() == object)
                                                     {
                                                         return static_cast<int64_t>(i);
                                                     }
                                                 }
                                                 return -1;
                                             }};
    }

private:
    std::vector<std::unique_ptr<CSubject>> m_objects;
};

class SelectionSteps : public ::testing::Test
{
protected:
    // The recorder observes the selection from construction, and the destructor detaches it before
    // the members are destroyed.
    SelectionSteps() : container(8) { recorder.Observe(&selection); }
    ~SelectionSteps() override { recorder.UnobserveAll(); }
    // Maps container positions to their objects in the given order. A position out of range
    // becomes nullptr.
    std::vector<CSubject*> Items(std::initializer_list<int> positions) const
    {
        std::vector<CSubject*> items;
        for (int position : positions)
        {
            items.push_back(container.At(position));
        }
        return items;
    }

    CContainer container;
    CSelection<CSubject> selection;
    CCodeRecorder recorder;
};
} // namespace

TEST_F(SelectionSteps, FromNothingNextTakesTheFirstAndPreviousTheLast)
{
    SelectNextIn(selection, container.View());
    EXPECT_EQ(Items({0}), selection.GetItems());
    selection.Clear();
    SelectPreviousIn(selection, container.View());
    EXPECT_EQ(Items({7}), selection.GetItems());
}

// The reference is the first selected item in selection order.
TEST_F(SelectionSteps, StepsStartFromTheFirstSelectedItem)
{
    // With {2, 5} selected, the step starts from 2, so next gives 3 and previous gives 1. With the
    // order {5, 2}, the start is 5, so next gives 6.
    selection.SelectList(Items({2, 5}));
    SelectNextIn(selection, container.View());
    EXPECT_EQ(Items({3}), selection.GetItems());
    selection.SelectList(Items({2, 5}));
    SelectPreviousIn(selection, container.View());
    EXPECT_EQ(Items({1}), selection.GetItems());
    selection.SelectList(Items({5, 2}));
    SelectNextIn(selection, container.View());
    EXPECT_EQ(Items({6}), selection.GetItems());
}

TEST_F(SelectionSteps, StepsWrapAtTheEnds)
{
    // At position 7, the last of eight, next wraps to 0, and previous from 0 wraps back to 7.
    selection.Select(container.At(7));
    SelectNextIn(selection, container.View());
    EXPECT_EQ(Items({0}), selection.GetItems());
    SelectPreviousIn(selection, container.View());
    EXPECT_EQ(Items({7}), selection.GetItems());
}

TEST_F(SelectionSteps, AnObjectOfAnotherContainerStepsToTheEnds)
{
    CContainer other(3);
    // The container reports -1 for the other container's object, which is treated like no
    // selection: next lands on 0 and previous on 7.
    selection.Select(other.At(1));
    SelectNextIn(selection, container.View());
    EXPECT_EQ(Items({0}), selection.GetItems());
    selection.Select(other.At(1));
    SelectPreviousIn(selection, container.View());
    EXPECT_EQ(Items({7}), selection.GetItems());
}

TEST_F(SelectionSteps, NothingToStepToSendsNothing)
{
    CContainer one(1);
    selection.Select(one.At(0));
    // Take discards the code sent by the Select above, so the check below sees only what the steps
    // send.
    recorder.Take();
    SelectNextIn(selection, one.View());
    SelectPreviousIn(selection, one.View());
    EXPECT_TRUE(recorder.Take().empty()) << "the only object is selected already";

    CContainer none(0);
    SelectNextIn(selection, none.View());
    SelectPreviousIn(selection, none.View());
    // A default-constructed view has no callbacks. Stepping with it sends nothing and leaves the
    // selected item in place.
    SelectNextIn(selection, SSelectionContainer<CSubject>());
    EXPECT_TRUE(recorder.Take().empty());
    EXPECT_EQ(one.At(0), selection.GetItem(0));
}

// The play view steps a bank of eight playbacks at a time.
TEST_F(SelectionSteps, BankStepsWrapToTheFirstOrTheLastPosition)
{
    CContainer faders(64);
    selection.Select(faders.At(3));
    // A step of 8 moves from 3 to 11. From 60 the target 68 is past the last position, 63, so it
    // wraps to 0 rather than to 4. From 3 the target is below 0, so it goes to 63 rather than 59.
    SelectNextIn(selection, faders.View(), 8);
    EXPECT_EQ(faders.At(11), selection.GetItem(0));
    selection.Select(faders.At(60));
    SelectNextIn(selection, faders.View(), 8);
    EXPECT_EQ(faders.At(0), selection.GetItem(0));
    selection.Select(faders.At(3));
    SelectPreviousIn(selection, faders.View(), 8);
    EXPECT_EQ(faders.At(63), selection.GetItem(0)) << "the last position, not the same column";
    selection.Clear();
    SelectNextIn(selection, faders.View(), 8);
    EXPECT_EQ(faders.At(0), selection.GetItem(0));
    selection.Clear();
    SelectPreviousIn(selection, faders.View(), 8);
    EXPECT_EQ(faders.At(63), selection.GetItem(0));
}

TEST_F(SelectionSteps, SelectAllTakesTheContainerInOrderUpToTheMaximum)
{
    // Filling the whole container in order sends exactly one notification, with code 3.
    SelectAllIn(selection, container.View());
    EXPECT_EQ(Items({0, 1, 2, 3, 4, 5, 6, 7}), selection.GetItems());
    EXPECT_EQ(std::vector<int>{3}, recorder.Take());

    // 600 objects exceed the limit, so only the first 512 are taken, ending with position 511.
    CContainer large(600);
    SelectAllIn(selection, large.View());
    ASSERT_EQ(512u, selection.GetCount());
    EXPECT_EQ(large.At(511), selection.GetItem(511));

    // A separate selection and recorder, so the empty-on-empty case is checked without the codes
    // of the main selection.
    CSelection<CSubject> empty;
    CCodeRecorder quiet;
    quiet.Observe(&empty);
    CContainer none(0);
    SelectAllIn(empty, none.View());
    EXPECT_TRUE(quiet.Take().empty()) << "an empty container on an empty selection";
    // Without a container the selection is emptied.
    SelectAllIn(selection, SSelectionContainer<CSubject>());
    EXPECT_EQ(0u, selection.GetCount());
    // Detaches quiet from empty before both leave scope.
    quiet.UnobserveAll();
}
