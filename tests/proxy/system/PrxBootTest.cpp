/*
 * Tests the proxy boot manager and its items through the proxy root bench: notices and answers are
 * delivered, and each test checks the requests sent back, the codes notified and the values
 * stored. Each item carries a digest of its label, and a digest answer asks for the label only
 * when it differs from the digest of the label already held.
 */
#include "proxy/system/PrxBootItem.h"

#include "engine/core/Digest.h"
#include "proxy/system/PrxBootManager.h"
#include "support/ProxyTestSupport.h"

#include <gtest/gtest.h>

namespace
{
class PrxBoot : public ::testing::Test
{
protected:
    PrxBoot() : manager(bench.root.GetBootManager()) {}
    void Count(uint32_t count)
    {
        bench.Deliver(CProxyRootBench::Macro(TCmdClass::BootManager, TCmdCommand::GetCount, CValue(count)));
    }

    CProxyRootBench bench;
    CPrxBootManager* manager;
};
} // namespace

TEST_F(PrxBoot, TheManagerAsksWhatItsNoticesName)
{
    struct SRow
    {
        uint32_t code;
        std::vector<int> requests;
    };
    // Code 84 asks request 111, code 3 the count, code 0 both; 4, 6 and the unknown 99 ask
    // nothing.
    const SRow rows[] = {{84, {111}}, {3, {1}}, {0, {1, 111}}, {4, {}}, {6, {}}, {99, {}}};
    for (const SRow& row : rows)
    {
        bench.Deliver(CProxyRootBench::Notice(TCmdClass::BootManager, row.code));
        EXPECT_EQ(row.requests, CProxyRootBench::Commands(bench.Sent())) << row.code;
        bench.ForgetRequests();
    }
}

TEST_F(PrxBoot, TheFinishedFlagNotifiesOnlyItsChange)
{
    CCodeRecorder recorder;
    recorder.Observe(manager);
    // The same value twice notifies 0 only once, since the second answer changes nothing.
    bench.Deliver(CProxyRootBench::Macro(TCmdClass::BootManager, TCmdCommand::GetValue, CValue(true)));
    bench.Deliver(CProxyRootBench::Macro(TCmdClass::BootManager, TCmdCommand::GetValue, CValue(true)));
    EXPECT_EQ(std::vector<int>{0}, recorder.Take());
    EXPECT_TRUE(manager->GetValue());
    recorder.UnobserveAll();
}

TEST_F(PrxBoot, ACountAsksEveryItemsDigestAndOnlyChangedItemsAskTheirLabel)
{
    // Six items exist before the recorder starts, so growing to seven is a single size change.
    Count(6);
    bench.Sent();
    bench.ForgetRequests();
    CCodeRecorder recorder;
    recorder.Observe(manager);
    Count(7);
    EXPECT_EQ(7u, manager->GetCountItem());
    // On this manager a count change is notified as code 3, not 0.
    EXPECT_EQ(std::vector<int>{3}, recorder.Take());
    const std::vector<CMacro> sent = CProxyRootBench::Macros(bench.Sent());
    // Each of the seven items asks its digest with one request; the last belongs to item 6.
    ASSERT_EQ(7u, sent.size());
    EXPECT_EQ(TCmdClass::BootItem, sent[6].GetClassId());
    EXPECT_EQ(TCmdCommand::ccDigest, sent[6].GetCommand());
    EXPECT_EQ(6, sent[6].GetIndex0());
    bench.ForgetRequests();

    // The item's digest is its label's, as the engine's: an equal answer
    // asks nothing, another one the label.
    CPrxBootItem* item = manager->GetItem(6);
    bench.Deliver(
        CProxyRootBench::Macro(TCmdClass::BootItem, TCmdCommand::GetLabel, CValue("Loading show..."), 6));
    EXPECT_EQ("Loading show...", item->GetLabel());
    CDigestBuilder same;
    same.AddString("Loading show...");
    // This digest equals that of the label held, so nothing is asked.
    bench.Deliver(
        CProxyRootBench::Macro(TCmdClass::BootItem, TCmdCommand::ccDigest, CValue(same.GetDigest()), 6));
    EXPECT_TRUE(bench.Sent().empty());
    CDigestBuilder other;
    other.AddString("Please wait.");
    bench.Deliver(
        CProxyRootBench::Macro(TCmdClass::BootItem, TCmdCommand::ccDigest, CValue(other.GetDigest()), 6));
    // A differing digest asks for the label with request 13.
    EXPECT_EQ(std::vector<int>{13}, CProxyRootBench::Commands(bench.Sent()));
    bench.ForgetRequests();

    CCodeRecorder itemRecorder;
    itemRecorder.Observe(item);
    // Code 6 on item 6 is passed on to its observers and asks nothing.
    bench.Deliver(CProxyRootBench::Notice(TCmdClass::BootItem, 6, 6));
    EXPECT_EQ(std::vector<int>{6}, itemRecorder.Take());
    EXPECT_TRUE(bench.Sent().empty());
    EXPECT_EQ(nullptr, manager->GetItem(7));
    EXPECT_EQ(6, item->GetIndex());
    itemRecorder.UnobserveAll();
    recorder.UnobserveAll();
}
