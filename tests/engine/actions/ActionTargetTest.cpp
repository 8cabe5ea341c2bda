/*
 * Tests CActionTarget, which holds links to fixtures of a patch by name and resolves them into
 * fixture lists according to a scope. The test class builds a bench with three fixtures from one
 * pack, plus a list selection whose contents each test sets by hand. The tests cover how links are
 * added and deduplicated, how links behave when their fixture is deleted and added again, how each
 * scope resolves, and how equality, the modified flag and copies behave.
 */
#include "engine/actions/ActionTarget.h"

#include "engine/playback/SelectionFixture.h"
#include "support/PatchTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
// Each Add of this pack yields a new fixture; the tests expect them to be named Pack01, Pack02 and
// Pack03 in order of creation.
const char* const kPack1 = "\"Test\" \"Pack 1\" \"-\"";

// A selection holding the fixtures the test puts into it.
class CListSelection : public CSelectionFixture
{
public:
    CListSelection() : CSelectionFixture(nullptr) {}
    // Returns a copy, so callers get a snapshot of the list.
    std::vector<CFixtureSub*> GetItems() const override { return items; }
    bool IsSelected(const CFixtureSub* fixture) const override
    {
        // Membership is by pointer identity, not by name.
        return std::find(items.begin(), items.end(), fixture) != items.end();
    }
    std::vector<CFixtureSub*> items;
};

class ActionTarget : public ::testing::Test
{
protected:
    // The order of fixtures matches creation order, which is also patch order, so resolved lists
    // can be compared directly with this vector.
    ActionTarget()
    {
        for (int i = 0; i < 3; ++i)
        {
            fixtures.push_back(bench.Add(kPack1));
        }
    }

    CPatchBench bench;
    CListSelection selection;
    std::vector<CFixtureSub*> fixtures;
};
} // namespace

TEST_F(ActionTarget, LinksNameFixturesAndFollowThePatch)
{
    CActionTarget target(bench.patch, &selection);
    // The second AddFixture of the same fixture and the second, differently cased name add
    // nothing, and the empty name and the null fixture are ignored, so exactly two links remain.
    target.AddFixture(fixtures[1]);
    target.AddFixture(fixtures[1]);
    target.AddName("pack01");
    target.AddName("PACK01");
    target.AddName("");
    target.AddFixture(nullptr);
    ASSERT_EQ(2u, target.GetCountLink());
    // The link keeps the patch's spelling of the name, not the spelling passed to AddFixture.
    EXPECT_EQ("Pack02", target.GetLink(0).GetName());
    EXPECT_EQ(fixtures[1], target.GetLinkFixture(0));
    EXPECT_EQ(fixtures[0], target.GetLinkFixture(1));
    // An index past the end gives a null fixture, and GetLink gives a link with an empty name
    // rather than failing.
    EXPECT_EQ(nullptr, target.GetLinkFixture(2));
    EXPECT_EQ("", target.GetLink(5).GetName());
    // The result is the position of the link whose name matches the fixture, or -1 for an unlinked
    // or null fixture.
    EXPECT_EQ(1, target.IndexOfLinkByName(fixtures[0]));
    EXPECT_EQ(-1, target.IndexOfLinkByName(fixtures[2]));
    EXPECT_EQ(-1, target.IndexOfLinkByName(nullptr));
    EXPECT_EQ((std::vector<CFixtureSub*>{fixtures[1], fixtures[0]}), target.ResolveFixtures());

    // The fixture goes: the link keeps its name and finds nothing, and never
    // the freed fixture; a new fixture of that name is found again.
    bench.patch->DeleteFixture(static_cast<CFixture*>(fixtures[1]));
    EXPECT_EQ(nullptr, target.GetLinkFixture(0));
    EXPECT_EQ("Pack02", target.GetLink(0).GetName());
    EXPECT_EQ((std::vector<CFixtureSub*>{fixtures[0]}), target.ResolveFixtures());
    CFixture* again = bench.Add(kPack1);
    ASSERT_EQ("Pack02", again->GetName());
    EXPECT_EQ(again, target.GetLinkFixture(0));

    // Removing the linked fixture drops its link, and removing an unknown name is a no-op, so the
    // count goes from 2 to 1.
    target.RemoveFixture(fixtures[0]);
    target.RemoveName("nothing");
    EXPECT_EQ(1u, target.GetCountLink());
    // The link outlives the patch's fixtures and simply resolves to nothing.
    bench.patch->Clear();
    EXPECT_TRUE(target.ResolveFixtures().empty());
}

TEST_F(ActionTarget, Scopes)
{
    CActionTarget target(bench.patch, &selection);
    target.AddName("Pack01");
    selection.items = {fixtures[2]};
    // Switching away from the specific scope drops the existing name link, as the count of 0
    // shows; switching back at the end does not restore it.
    target.SetScope(tgsSelection);
    EXPECT_EQ(0u, target.GetCountLink());
    EXPECT_EQ((std::vector<CFixtureSub*>{fixtures[2]}), target.ResolveFixtures());
    target.SetScope(tgsInvertedSelection);
    // The inverted selection resolves to the patch fixtures that are not selected, in patch order;
    // with an empty selection that is every fixture.
    EXPECT_EQ((std::vector<CFixtureSub*>{fixtures[0], fixtures[1]}), target.ResolveFixtures());
    selection.items.clear();
    EXPECT_EQ(fixtures, target.ResolveFixtures());
    target.SetScope(tgsAll);
    EXPECT_EQ(fixtures, target.ResolveFixtures());
    target.SetScope(tgsUnknown);
    EXPECT_TRUE(target.ResolveFixtures().empty());
    target.SetScope(tgsSpecific);
    EXPECT_EQ(0u, target.GetCountLink());

    // Without the patch links a scope gives nothing.
    CActionTarget bare;
    bare.SetScope(tgsAll);
    EXPECT_TRUE(bare.ResolveFixtures().empty());
    bare.SetScope(tgsSelection);
    EXPECT_TRUE(bare.ResolveFixtures().empty());
}

TEST_F(ActionTarget, EqualityChangedFlagAndCopies)
{
    // Equals compares link names without regard to case, and it ignores that a has a patch while b
    // has none.
    CActionTarget a(bench.patch, &selection);
    CActionTarget b;
    a.AddName("Spot 1");
    a.AddName("Spot 2");
    b.AddName("SPOT 1");
    b.AddName("spot 2");
    EXPECT_TRUE(a.Equals(b));
    b.SetScope(tgsAll);
    EXPECT_TRUE(a.Differs(b));
    // SetScope marks b as modified, but AddName did not mark a.
    EXPECT_TRUE(b.IsModified());
    EXPECT_FALSE(a.IsModified());
    // ClearLinks marks the target as modified only when there were links to clear.
    a.ClearLinks();
    EXPECT_TRUE(a.IsModified());
    a.SetModified(false);
    a.ClearLinks();
    EXPECT_FALSE(a.IsModified());

    // A copy carries the modified flag along with the links.
    CActionTarget copy(b);
    EXPECT_TRUE(copy.Equals(b));
    EXPECT_TRUE(copy.IsModified());
    CActionTarget assigned;
    // Assignment brings a's patch along, so names added afterwards resolve, although assigned was
    // built without a patch.
    assigned = a;
    assigned.AddName("Pack03");
    EXPECT_EQ(fixtures[2], assigned.GetLinkFixture(0));
}
