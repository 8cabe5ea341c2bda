/*
 * Tests the helpers that manage vectors of raw item pointers: moving an item by a step, removing
 * every copy of it, looking up by index or by pointer, and deleting all items. SItem counts its
 * destructions through a shared counter. SWatched records, as it dies, where it still sits in its
 * list. Together they show how many deletes happened and in which order items leave the list.
 */
#include "util/ItemList.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// The virtual destructor makes a delete through a base pointer run SWatched's destructor too. A
// null counter means destructions are not counted.
struct SItem
{
    explicit SItem(int* deletions = nullptr) : m_deletions(deletions) {}
    virtual ~SItem()
    {
        if (m_deletions != nullptr)
        {
            ++*m_deletions;
        }
    }
    int* m_deletions;
};
} // namespace

TEST(ItemList, MoveItemBy)
{
    SItem a, b, c, outsider;
    std::vector<SItem*> list = {&a, &b, &c};
    // Moves past the end clamp: b at index 1 moved by 5 goes to the last place. Moving it on by 1
    // from there returns false and changes nothing.
    EXPECT_TRUE(MoveItemBy(list, &b, 5));
    EXPECT_EQ((std::vector<SItem*>{&a, &c, &b}), list);
    EXPECT_FALSE(MoveItemBy(list, &b, 1));
    EXPECT_TRUE(MoveItemBy(list, &b, -1));
    EXPECT_EQ((std::vector<SItem*>{&a, &b, &c}), list);
    // A step of magnitude 512 is refused even where a clamp would fit, while c moved by -511 is
    // clamped to index 0.
    EXPECT_FALSE(MoveItemBy(list, &a, -3));
    EXPECT_FALSE(MoveItemBy(list, &a, 512));
    EXPECT_FALSE(MoveItemBy(list, &c, -512));
    EXPECT_TRUE(MoveItemBy(list, &c, -511));
    EXPECT_EQ((std::vector<SItem*>{&c, &a, &b}), list);
    // A pointer not in the list, a step of 0 and a null pointer all return false and leave the
    // order as it was.
    EXPECT_FALSE(MoveItemBy(list, &outsider, 1));
    EXPECT_FALSE(MoveItemBy(list, &a, 0));
    EXPECT_FALSE(MoveItemBy(list, static_cast<SItem*>(nullptr), 1));
    EXPECT_EQ((std::vector<SItem*>{&c, &a, &b}), list);
}

TEST(ItemList, RemoveItemRemovesEveryOccurrenceAndDeletesOnce)
{
    int deletions = 0;
    SItem keep;
    SItem* twice = new SItem(&deletions);
    std::vector<SItem*> list = {twice, &keep, twice};
    // The item is listed twice: both entries go, yet the counter shows one delete.
    EXPECT_TRUE(RemoveItem(list, twice, true));
    EXPECT_EQ(1, deletions);
    EXPECT_EQ((std::vector<SItem*>{&keep}), list);

    SItem outsider(&deletions);
    // With the last argument false the item is taken out but stays alive, so the counter stays at
    // 1.
    EXPECT_FALSE(RemoveItem(list, &outsider, false));
    EXPECT_FALSE(RemoveItem(list, static_cast<SItem*>(nullptr), true));
    EXPECT_TRUE(RemoveItem(list, &keep, false));
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(1, deletions);
}

TEST(ItemList, ItemAtAndIndexOfItemAnswerOutsideTheList)
{
    SItem a, b, outsider;
    std::vector<SItem*> list = {&a, &b};
    EXPECT_EQ(&a, ItemAt(list, 0));
    EXPECT_EQ(&b, ItemAt(list, 1));
    EXPECT_EQ(nullptr, ItemAt(list, 2));
    EXPECT_EQ(nullptr, ItemAt(list, -1));
    EXPECT_EQ(nullptr, ItemAt(std::vector<SItem*>{}, 0));

    const SItem* constB = &b;
    EXPECT_EQ(1, IndexOfItem(list, constB));
    EXPECT_EQ(0, IndexOfItem(list, &a));
    EXPECT_EQ(-1, IndexOfItem(list, &outsider));
    EXPECT_EQ(-1, IndexOfItem(list, nullptr));
}

// Each item records, as it dies, whether the list still holds it.
struct SWatched : SItem
{
    SWatched(int* deletions, std::vector<SWatched*>* list, std::vector<int>* indexes)
        : SItem(deletions), m_list(list), m_indexes(indexes)
    {
    }
    // Stores its own index in the list at the moment it is destroyed; -1 means it was already
    // taken out.
    ~SWatched() override { m_indexes->push_back(IndexOfItem(*m_list, this)); }
    std::vector<SWatched*>* m_list;
    std::vector<int>* m_indexes;
};

TEST(ItemList, DeleteItemsKeepsEachListedWhileItDies)
{
    int deletions = 0;
    std::vector<int> indexes;
    std::vector<SWatched*> list;
    for (int i = 0; i < 3; ++i)
    {
        list.push_back(new SWatched(&deletions, &list, &indexes));
    }
    DeleteItems(list);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(3, deletions);
    // {2, 1, 0} shows DeleteItems works from the back, and each item is still listed while its
    // destructor runs. The list is emptied only afterwards, and a second call on it deletes
    // nothing.
    EXPECT_EQ((std::vector<int>{2, 1, 0}), indexes);
    DeleteItems(list);
    EXPECT_EQ(3, deletions);
}

TEST(ItemList, DeleteItemsDetachedTakesEachOutBeforeItDies)
{
    int deletions = 0;
    std::vector<int> indexes;
    std::vector<SWatched*> list;
    for (int i = 0; i < 3; ++i)
    {
        list.push_back(new SWatched(&deletions, &list, &indexes));
    }
    DeleteItemsDetached(list);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(3, deletions);
    // -1 for each item: every one leaves the list before its destructor runs, so a destructor that
    // looks itself up cannot find itself.
    EXPECT_EQ((std::vector<int>{-1, -1, -1}), indexes);
    DeleteItemsDetached(list);
    EXPECT_EQ(3, deletions);
}
