#include "util/ItemList.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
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
    EXPECT_TRUE(MoveItemBy(list, &b, 5));
    EXPECT_EQ((std::vector<SItem*>{&a, &c, &b}), list);
    EXPECT_FALSE(MoveItemBy(list, &b, 1));
    EXPECT_TRUE(MoveItemBy(list, &b, -1));
    EXPECT_EQ((std::vector<SItem*>{&a, &b, &c}), list);
    EXPECT_FALSE(MoveItemBy(list, &a, -3));
    EXPECT_FALSE(MoveItemBy(list, &a, 512));
    EXPECT_FALSE(MoveItemBy(list, &c, -512));
    EXPECT_TRUE(MoveItemBy(list, &c, -511));
    EXPECT_EQ((std::vector<SItem*>{&c, &a, &b}), list);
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
    EXPECT_TRUE(RemoveItem(list, twice, true));
    EXPECT_EQ(1, deletions);
    EXPECT_EQ((std::vector<SItem*>{&keep}), list);

    SItem outsider(&deletions);
    EXPECT_FALSE(RemoveItem(list, &outsider, false));
    EXPECT_FALSE(RemoveItem(list, static_cast<SItem*>(nullptr), true));
    EXPECT_TRUE(RemoveItem(list, &keep, false));
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(1, deletions);
}
