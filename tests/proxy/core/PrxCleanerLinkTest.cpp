/*
 * Tests the cleaner link, a handle that keeps a hook registered on a cleaner for as long as it
 * lives; the cleaner calls the hook with each proxy node that is destroyed. It also tests two
 * containers that use the link: a selection drops destroyed nodes from its items and its changed
 * items, and an observed set removes a destroyed member at once. The tests compare the cleaner's
 * hook count before and after, to show that a link, a link moved from it, or its owning container
 * leaves no hook behind. They also show that a link which outlives its cleaner does nothing.
 */
#include "proxy/core/PrxCleaner.h"

#include "proxy/core/ObservedSet.h"
#include "proxy/core/Selection.h"
#include "support/ProxyTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// A proxy of the root with nothing of its own.
class CPlainNode : public CPrxNode
{
public:
    // A bare node to feed to Destroy, so that only the cleaner's hooks react.
    explicit CPlainNode(CProxy* root) : CPrxNode(root, TCmdClass::Unknown) {}
};

class PrxCleanerLink : public ::testing::Test
{
protected:
    CPlainNode* Make() { return new CPlainNode(&bench.root); }
    CPrxCleaner& Cleaner() { return bench.root.GetCleaner(); }

    CProxyRootBench bench;
};
} // namespace

TEST_F(PrxCleanerLink, AHookLivesAsLongAsItsLink)
{
    const size_t before = Cleaner().GetCount();
    std::vector<CPrxNode*> heard;
    {
        // Registering adds exactly one hook, and it hears every Destroy while the link lives.
        CPrxCleanerLink link(Cleaner(), [&heard](CPrxNode* node) { heard.push_back(node); });
        EXPECT_EQ(&Cleaner(), link.GetCleaner());
        EXPECT_EQ(before + 1, Cleaner().GetCount());
        CPlainNode* node = Make();
        CPrxNode::Destroy(node);
        EXPECT_EQ(std::vector<CPrxNode*>{node}, heard);

        // Moving transfers the hook rather than adding one: the source forgets its cleaner, and
        // the count stays one above the start.
        CPrxCleanerLink moved(std::move(link));
        EXPECT_EQ(nullptr, link.GetCleaner());
        EXPECT_EQ(before + 1, Cleaner().GetCount());
        // Reset removes the hook, and the later destruction of both links must not remove another.
        moved.Reset();
        EXPECT_EQ(before, Cleaner().GetCount());
    }
    EXPECT_EQ(before, Cleaner().GetCount());
    CPrxNode::Destroy(Make());
    // The node destroyed after the block is not heard, so heard still holds only the first node.
    EXPECT_EQ(1u, heard.size());
}

// A view's set or a dialog's selection may outlive the root in a test or at
// the program's end: its link then does nothing.
TEST_F(PrxCleanerLink, ALinkOutlivingItsCleanerDoesNothing)
{
    auto cleaner = std::make_unique<CPrxCleaner>();
    CPrxCleanerLink link(*cleaner, [](CPrxNode*) {});
    EXPECT_EQ(cleaner.get(), link.GetCleaner());
    // Destroying the cleaner first clears the link's pointer, and the Reset that follows has
    // nothing to remove.
    cleaner.reset();
    EXPECT_EQ(nullptr, link.GetCleaner());
    link.Reset();
}

TEST_F(PrxCleanerLink, ASelectionDropsADestroyedProxyFromItsItemsAndItsChangedItems)
{
    CSelection<CPrxNode> selection;
    // FollowReleases is called a second time; the drops checked below must still behave as with
    // one call.
    selection.FollowReleases(Cleaner());
    selection.FollowReleases(Cleaner());
    CPlainNode* a = Make();
    CPlainNode* b = Make();
    CPlainNode* c = Make();
    selection.Select(c);
    selection.SelectList({a, b});
    // The changed items now hold c, which left, then a and b.
    ASSERT_EQ((std::vector<CPrxNode*>{c, a, b}), selection.GetChanged());
    CCodeRecorder recorder;
    recorder.Observe(&selection);

    // c is only in the changed items, so it is dropped from them without any notification, since
    // the selection itself did not change.
    CPrxNode::Destroy(c);
    EXPECT_TRUE(recorder.Take().empty()) << "c was not selected";
    EXPECT_EQ((std::vector<CPrxNode*>{a, b}), selection.GetChanged());

    CPrxNode::Destroy(a);
    // Dropping a selected item notifies with code 0 and also empties the changed items.
    EXPECT_EQ(std::vector<int>{0}, recorder.Take());
    EXPECT_EQ(std::vector<CPrxNode*>{b}, selection.GetItems());
    EXPECT_TRUE(selection.GetChanged().empty());
    // Stops observing before b goes, so the recorder does not hear the last removal.
    recorder.UnobserveAll();
    CPrxNode::Destroy(b);
    EXPECT_EQ(0u, selection.GetCount());
}

TEST_F(PrxCleanerLink, ASelectionThatGoesFirstLeavesNoHookBehind)
{
    const size_t before = Cleaner().GetCount();
    CPlainNode* node = Make();
    {
        CSelection<CPrxNode> selection;
        selection.FollowReleases(Cleaner());
        selection.Select(node);
        EXPECT_EQ(before + 1, Cleaner().GetCount());
    }
    // The selection's destructor takes its hook with it, so the Destroy below reaches no stale
    // hook.
    EXPECT_EQ(before, Cleaner().GetCount());
    CPrxNode::Destroy(node);
}

// The member leaves the set at once; its observer still hears its end.
TEST_F(PrxCleanerLink, AnObservedSetForgetsADestroyedMemberAtOnce)
{
    CObservedSet<CPrxNode> set;
    CCodeRecorder observer;
    observer.dropOnRelease = true;
    CPlainNode* a = Make();
    CPlainNode* b = Make();
    CPlainNode* source = Make();
    // A non-null source lets the set follow releases. With a null source, as in the next test, it
    // follows nothing.
    RefillObservedSet<CPrxNode>(&observer, &set, source, {a, b});
    EXPECT_TRUE(set.FollowsReleases());
    ASSERT_EQ(2u, set.GetCount());

    CPrxNode::Destroy(a);
    EXPECT_EQ(1u, set.GetCount());
    EXPECT_FALSE(set.Contains(a));
    EXPECT_EQ(std::vector<int>{6}, observer.Take());
    // Remove reports false for a member that is already gone.
    EXPECT_FALSE(set.Remove(a, &observer)) << "gone already";

    // A refill unobserves only what is there.
    RefillObservedSet<CPrxNode>(&observer, &set, source, {b});
    EXPECT_EQ(1u, set.GetCount());
    EXPECT_TRUE(observer.IsObserving(b));
    observer.UnobserveAll();
    CPrxNode::Destroy(b);
    CPrxNode::Destroy(source);
    EXPECT_EQ(0u, set.GetCount());
}

TEST_F(PrxCleanerLink, ASetWithoutASourceOfTheMirrorFollowsNothing)
{
    CObservedSet<CPrxNode> set;
    CCodeRecorder observer;
    CPlainNode* a = Make();
    RefillObservedSet<CPrxNode>(&observer, &set, nullptr, {a});
    EXPECT_FALSE(set.FollowsReleases());
    EXPECT_EQ(1u, set.GetCount());
    RefillObservedSet<CPrxNode>(nullptr, &set, nullptr, {a});
    // A null observer leaves the set empty, and the call below with a null set must simply return.
    EXPECT_EQ(0u, set.GetCount()) << "no observer gathers nothing";
    RefillObservedSet<CPrxNode>(&observer, nullptr, a, {a});
    observer.UnobserveAll();
    CPrxNode::Destroy(a);
}
