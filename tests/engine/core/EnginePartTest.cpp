/*
 * Checks the base engine part. Parts form a tree through parent pointers, and answers and
 * notifications climb that tree to the root. Each part caches its digest until a change marks it,
 * and its ancestors, stale. CRecordingRoot sits at the top and records what reaches it. CNode
 * feeds one int into its digest and counts how often that digest is computed. CPlainNode keeps the
 * base digest.
 */
#include "engine/core/EnginePart.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// The top of a small tree: records what reaches it.
class CRecordingRoot : public CEnginePart
{
public:
    // The null parent makes this part the top of the tree.
    CRecordingRoot() : CEnginePart(nullptr, TCmdClass::Engine) {}
    void HandleMacro(const CMacro&) override {}
    void Post(const CMacroList& list) override { posted.push_back(list); }
    void Notify(const CMacro& macro) override { notified.push_back(macro); }
    void Invalidate() override { ++invalidations; }

    std::vector<CMacroList> posted;
    std::vector<CMacro> notified;
    int invalidations = 0;
};

// A node that counts how often its digest is computed and feeds a field.
class CNode : public CEnginePart
{
public:
    CNode(CEnginePart* parent, TCmdClass classId) : CEnginePart(parent, classId) {}
    // Digest requests are answered through the base helper, which posts the reply upward.
    void HandleMacro(const CMacro& macro) override { AnswerDigest(macro); }
    CDigest ComputeDigest() override
    {
        ++computations;
        CDigestBuilder builder;
        builder.AddInt(field);
        return builder.GetDigest();
    }
    void Change(int value)
    {
        field = value;
        // The notification carries 289 as its value, and the change invalidates this part and its
        // ancestors.
        NotifyCode(289);
    }
    using CEnginePart::Invalidate;

    int field = 0;
    int computations = 0;
};

class CPlainNode : public CEnginePart
{
public:
    explicit CPlainNode(CEnginePart* parent) : CEnginePart(parent, TCmdClass::BootItem) {}
    void HandleMacro(const CMacro&) override {}
};
} // namespace

TEST(EnginePart, BaseDigestIsTheDigestOfNothing)
{
    CPlainNode node(nullptr);
    // A part that feeds nothing gets the digest of empty input.
    EXPECT_EQ("DA39A3EE5E6B4B0D3255BFEF95601890AFD80709", node.GetDigest().ToText());
}

TEST(EnginePart, AnswersClimbToTheRoot)
{
    CRecordingRoot root;
    CNode manager(&root, TCmdClass::GroupManager);
    CNode child(&manager, TCmdClass::Group);
    CMacro request(TCmdClass::Group, TCmdCommand::ccDigest);
    request.SetIndex0(0);
    // The request is handed straight to the child, but only the root records posts, so the answer
    // must have climbed past the manager.
    child.HandleMacro(request);
    ASSERT_EQ(1u, root.posted.size());
    const CMacro answer = root.posted[0].GetMacro(0);
    EXPECT_EQ(TCmdClass::Group, answer.GetClassId());
    EXPECT_EQ(0, answer.GetIndex0());
    EXPECT_EQ(vtDigest, answer.GetValue().GetType());
    EXPECT_EQ(child.GetDigest(), answer.GetValue().GetDigest());
}

TEST(EnginePart, NotifyReachesRootWithCodeAndMarksAncestorsStale)
{
    CRecordingRoot root;
    CNode manager(&root, TCmdClass::GroupManager);
    CNode child(&manager, TCmdClass::Group);
    // Both digests are computed first, so any later staleness comes from the change and not from a
    // digest that was never computed.
    manager.GetDigest();
    child.GetDigest();
    ASSERT_FALSE(manager.IsDigestStale());

    child.Change(5);
    ASSERT_EQ(1u, root.notified.size());
    EXPECT_EQ(TCmdCommand::Notify, root.notified[0].GetCommand());
    EXPECT_EQ(TCmdClass::Group, root.notified[0].GetClassId());
    EXPECT_EQ(CValue(289u), root.notified[0].GetValue());
    EXPECT_TRUE(child.IsDigestStale());
    EXPECT_TRUE(manager.IsDigestStale());
    // The invalidation climbed through both parts and reached the root's Invalidate exactly once.
    EXPECT_EQ(1, root.invalidations);
}

TEST(EnginePart, InvalidateStopsAtAStalePart)
{
    CRecordingRoot root;
    CNode manager(&root, TCmdClass::GroupManager);
    CNode child(&manager, TCmdClass::Group);
    manager.GetDigest();
    child.GetDigest();

    child.Change(1);
    child.Change(2);
    // Both records reach the root, but the second climb stops at the child.
    EXPECT_EQ(2u, root.notified.size());
    // The child is already stale after the first change, so the second invalidation goes no
    // further than the child.
    EXPECT_EQ(1, root.invalidations);
}

TEST(EnginePart, DigestIsCachedUntilAChange)
{
    CNode node(nullptr, TCmdClass::Group);
    const CDigest first = node.GetDigest();
    node.GetDigest();
    // The second GetDigest used the cached result.
    EXPECT_EQ(1, node.computations);
    node.Change(7);
    const CDigest second = node.GetDigest();
    EXPECT_EQ(2, node.computations);
    EXPECT_NE(first, second);
}

TEST(EnginePart, PartWithoutParentDropsAnswersAndOnlyMarksItself)
{
    CNode node(nullptr, TCmdClass::Group);
    node.GetDigest();
    // With no parent, the answer is dropped and the change marks only this node.
    node.HandleMacro(CMacro(TCmdClass::Group, TCmdCommand::ccDigest));
    node.Change(3);
    EXPECT_TRUE(node.IsDigestStale());
}
