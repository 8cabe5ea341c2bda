/*
 * Tests CSelection<T>, an ordered set of item pointers capped at 512. Each change notifies
 * observers, and GetChanged holds the items that left or joined in the last change. The
 * single-item operations checked here send NOTIFY_UNKNOWN and the list operations NOTIFY_LIST.
 * When nothing changes, some operations stay silent and others still notify. The fixture keeps a
 * pool of 700 items and a CCodes observer, and TakeCodes drains the collected codes between steps.
 * The last tests check that NOTIFY_RELEASE comes while the items can still be read, and that a
 * cleaner hook removes destroyed proxy nodes from a selection.
 */
#include "proxy/core/Selection.h"

#include "engine/Engine.h"
#include "engine/core/NotifyCode.h"
#include "engine/core/Observer.h"
#include "platform/Folders.h"
#include "proxy/core/Proxy.h"
#include "proxy/core/PrxNode.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// Pool element; a selection holds only the address, and id is never read by the tests.
struct SItem
{
    int id;
};
using CItemSelection = CSelection<SItem>;
using Items = std::vector<SItem*>;

// Records every code it is notified with, in order, and ignores the subject.
class CCodes : public CObserver
{
public:
    void Update(CSubject*, int code) override { codes.push_back(code); }
    std::vector<int> codes;
};

class Selection : public ::testing::Test
{
protected:
    // The pool is filled to its final size before any address is taken and is never resized
    // afterwards, so the pointers from At stay valid.
    Selection()
    {
        for (int i = 0; i < 700; ++i)
        {
            pool.push_back(SItem{i});
        }
        codes.Observe(&selection);
    }
    ~Selection() override { codes.UnobserveAll(); }
    // No bounds check: i must lie in 0..699.
    SItem* At(int i) { return &pool[static_cast<size_t>(i)]; }
    // Swapping leaves the collected codes empty, so the next check sees only the codes of later
    // steps.
    std::vector<int> TakeCodes()
    {
        std::vector<int> taken;
        taken.swap(codes.codes);
        return taken;
    }
    // Selects the first count items of the pool, then drops the codes this sends.
    void Fill(int count)
    {
        Items items;
        for (int i = 0; i < count; ++i)
        {
            items.push_back(At(i));
        }
        selection.SelectList(items);
        TakeCodes();
    }

    std::vector<SItem> pool;
    CItemSelection selection;
    CCodes codes;
};
} // namespace

TEST_F(Selection, SingleOperations)
{
    SItem* a = At(0);
    SItem* b = At(1);
    selection.Clear();
    EXPECT_TRUE(TakeCodes().empty()) << "clearing nothing is silent";

    // Selecting nullptr still notifies once, but lists nothing as changed.
    selection.Select(nullptr);
    EXPECT_EQ((std::vector<int>{NOTIFY_UNKNOWN}), TakeCodes());
    EXPECT_TRUE(selection.GetChanged().empty());

    selection.Add(a);
    selection.Add(b);
    TakeCodes();
    // Selecting a out of {a, b} drops b, so b is the only changed item. Repeating the same Select
    // changes nothing and sends nothing.
    selection.Select(a);
    EXPECT_EQ(Items{a}, selection.GetItems());
    EXPECT_EQ(Items{b}, selection.GetChanged());
    EXPECT_EQ((std::vector<int>{NOTIFY_UNKNOWN}), TakeCodes());
    selection.Select(a);
    EXPECT_TRUE(TakeCodes().empty());

    selection.Add(b);
    TakeCodes();
    // Remove notifies once, yet GetChanged stays empty even though a left, unlike Select.
    selection.Remove(a);
    EXPECT_EQ(Items{b}, selection.GetItems());
    EXPECT_TRUE(selection.GetChanged().empty());
    EXPECT_EQ((std::vector<int>{NOTIFY_UNKNOWN}), TakeCodes());
    selection.Remove(a);
    EXPECT_TRUE(TakeCodes().empty());

    // Toggle appends a missing item and removes a present one, and GetChanged names only the item
    // toggled out. Each of the three toggles notifies, including the one with nullptr.
    selection.Toggle(a);
    EXPECT_EQ((Items{b, a}), selection.GetItems());
    selection.Toggle(b);
    EXPECT_EQ(Items{a}, selection.GetItems());
    EXPECT_EQ(Items{b}, selection.GetChanged());
    selection.Toggle(nullptr);
    EXPECT_EQ(3u, TakeCodes().size()) << "a toggle always notifies";

    // The second argument true adds b without any notification, still at the end.
    selection.Add(b, true);
    EXPECT_TRUE(TakeCodes().empty()) << "silent";
    EXPECT_EQ((Items{a, b}), selection.GetItems());
}

TEST_F(Selection, AFullSelectionRefusesTheNextItem)
{
    // At 512 items the selection is full. Add returns false and still notifies once, Toggle leaves
    // x unselected and notifies, and AddList adds nothing but sends NOTIFY_LIST.
    Fill(512);
    SItem* x = At(600);
    EXPECT_FALSE(selection.Add(x));
    EXPECT_EQ(512u, selection.GetCount());
    EXPECT_TRUE(selection.GetChanged().empty());
    EXPECT_EQ((std::vector<int>{NOTIFY_UNKNOWN}), TakeCodes());
    selection.Toggle(x);
    EXPECT_FALSE(selection.IsSelected(x));
    EXPECT_EQ((std::vector<int>{NOTIFY_UNKNOWN}), TakeCodes());
    selection.AddList(Items{x});
    EXPECT_EQ(512u, selection.GetCount());
    EXPECT_EQ((std::vector<int>{NOTIFY_LIST}), TakeCodes());

    Items many;
    // For i below 600, i % 600 is i, so these are the 600 distinct items 100 to 699. SelectList
    // keeps the first 512 in order, starting with item 100.
    for (int i = 0; i < 600; ++i)
    {
        many.push_back(At(100 + i % 600));
    }
    selection.SelectList(many);
    EXPECT_EQ(512u, selection.GetCount());
    EXPECT_EQ(At(100), selection.GetItems().front());
    EXPECT_EQ((std::vector<int>{NOTIFY_LIST}), TakeCodes());
}

TEST_F(Selection, ListOperations)
{
    SItem* a = At(0);
    SItem* b = At(1);
    // The nullptr and the second a are dropped, and both joiners are listed as changed.
    selection.SelectList(Items{a, nullptr, a, b});
    EXPECT_EQ((Items{a, b}), selection.GetItems());
    EXPECT_EQ((Items{a, b}), selection.GetChanged());
    EXPECT_EQ((std::vector<int>{NOTIFY_LIST}), TakeCodes());

    // Reselecting the same list still sends NOTIFY_LIST but changes nothing, while AddList of
    // items already present is silent.
    selection.SelectList(Items{a, b});
    EXPECT_TRUE(selection.GetChanged().empty());
    EXPECT_EQ((std::vector<int>{NOTIFY_LIST}), TakeCodes());

    selection.AddList(Items{a, b});
    EXPECT_TRUE(selection.GetChanged().empty());
    EXPECT_TRUE(TakeCodes().empty());

    // Selecting an empty list removes a and b and lists both. The same call on an empty selection
    // sends nothing.
    selection.SelectList(Items());
    EXPECT_EQ(0u, selection.GetCount());
    EXPECT_EQ((Items{a, b}), selection.GetChanged());
    EXPECT_EQ((std::vector<int>{NOTIFY_LIST}), TakeCodes());
    selection.SelectList(Items());
    EXPECT_TRUE(TakeCodes().empty());

    selection.Select(a);
    TakeCodes();
    // From {a}, toggling {a, b} removes a and adds b, so both are changed. Toggling {nullptr}
    // changes nothing but notifies, and an empty list is silent.
    selection.ToggleList(Items{a, b});
    EXPECT_EQ(Items{b}, selection.GetItems());
    EXPECT_EQ((Items{a, b}), selection.GetChanged());
    EXPECT_EQ((std::vector<int>{NOTIFY_LIST}), TakeCodes());
    selection.ToggleList(Items{nullptr});
    EXPECT_TRUE(selection.GetChanged().empty());
    EXPECT_EQ((std::vector<int>{NOTIFY_LIST}), TakeCodes());
    selection.ToggleList(Items());
    EXPECT_TRUE(TakeCodes().empty());
}

TEST_F(Selection, ChangedItemsListLeaversBeforeJoiners)
{
    // Going from {1, 2, 3} to {4, 2, 5}, the leavers 1 and 3 come first and then the joiners 4 and
    // 5. Item 2 stays and is not listed.
    selection.SelectList(Items{At(1), At(2), At(3)});
    selection.SelectList(Items{At(4), At(2), At(5)});
    EXPECT_EQ((Items{At(1), At(3), At(4), At(5)}), selection.GetChanged());
    EXPECT_EQ((Items{At(4), At(2), At(5)}), selection.GetItems());
    // After removing 2 the positions close up: 5 moves to position 1, and position 2 gives
    // nullptr.
    selection.Remove(At(2));
    EXPECT_EQ((Items{At(4), At(5)}), selection.GetItems());
    EXPECT_EQ(1, selection.IndexOf(At(5)));
    EXPECT_EQ(At(5), selection.GetItem(1));
    EXPECT_EQ(nullptr, selection.GetItem(2));
}

TEST(SelectionEnd, ObserversHearTheEndWhileTheItemsCanBeRead)
{
    std::vector<SItem> pool{{1}, {2}};
    auto selection = std::make_unique<CItemSelection>();
    selection->SelectList(Items{&pool[0], &pool[1]});
    // On NOTIFY_RELEASE it reads the count from the selection being destroyed, then stops
    // observing it.
    class CReader : public CObserver
    {
    public:
        void Update(CSubject* subject, int code) override
        {
            if (code == NOTIFY_RELEASE)
            {
                counts.push_back(static_cast<CItemSelection*>(subject)->GetCount());
                Unobserve(subject);
            }
        }
        std::vector<uint32_t> counts;
    } reader;
    reader.Observe(selection.get());
    // Destroying the selection sends the release notice while both items are still counted.
    selection.reset();
    EXPECT_EQ(std::vector<uint32_t>{2}, reader.counts);
}

namespace
{
// Two node types of different classes. Only CNode fits the selection, and COtherNode is destroyed
// to show that it causes no notice.
class CNode : public CPrxNode
{
public:
    explicit CNode(CProxy* root) : CPrxNode(root, TCmdClass::GroupManager) {}
};
class COtherNode : public CPrxNode
{
public:
    explicit COtherNode(CProxy* root) : CPrxNode(root, TCmdClass::CueListManager) {}
};
} // namespace

TEST(SelectionEnd, TheCleanerTakesADestroyedProxyOutOfItsSelection)
{
    // The data directory points at a temporary folder. The inner block destroys the engine and the
    // proxies before the previous directory is restored.
    CTempFolder data;
    const boost::filesystem::path previous = DataDirectory();
    DataDirectory() = data.Path();
    {
        CEngine engine{CEngine::Stepped()};
        CProxy root(&engine);
        CSelection<CNode> nodes;
        // While the hook is installed, destroying gone removes it from the selection with one
        // NOTIFY_UNKNOWN, and destroying other sends nothing. After the hook is removed,
        // destroying kept leaves the count at 1.
        const int hook = RemoveOnRelease(root.GetCleaner(), nodes);
        CNode* kept = new CNode(&root);
        CNode* gone = new CNode(&root);
        COtherNode* other = new COtherNode(&root);
        nodes.AddList({kept, gone});
        CCodes codes;
        // Observing starts after AddList, so only the codes caused by the destructions are
        // recorded.
        codes.Observe(&nodes);
        CPrxNode::Destroy(gone);
        CPrxNode::Destroy(other);
        EXPECT_EQ(std::vector<CNode*>{kept}, nodes.GetItems());
        EXPECT_EQ((std::vector<int>{NOTIFY_UNKNOWN}), codes.codes);
        root.GetCleaner().Remove(hook);
        CPrxNode::Destroy(kept);
        EXPECT_EQ(1u, nodes.GetCount()) << "no hook, no cleaning";
        codes.UnobserveAll();
    }
    DataDirectory() = previous;
}
