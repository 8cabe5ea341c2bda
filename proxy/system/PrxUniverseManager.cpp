/*
 * Keeps a mirror list of universe proxies. The constructor registers a child list whose factory
 * builds each universe with this manager as its parent. The count, index and lookup accessors pass
 * straight to that list, and the digest is built from the children's digests.
 */
#include "proxy/system/PrxUniverseManager.h"

#include "engine/core/NotifyCode.h"
#include "proxy/system/PrxUniverse.h"

CPrxUniverseManager::CPrxUniverseManager(CProxy* root)
    : CPrxNode(root, TCmdClass::UniverseManager),
      m_universes(
          AddChildList<CPrxUniverse>(TCmdClass::Universe, [this]() { return new CPrxUniverse(this); }))
{
}

const CPrxNoticeTable& CPrxUniverseManager::GetNoticeTable() const
{
    // The function-local static is built once, on first use, and shared by every manager; it pairs
    // NOTIFY_LIST with a GetCount request.
    static const CPrxNoticeTable table({TCmdCommand::GetCount},
                                       {CPrxNoticeTable::Asks(NOTIFY_LIST, {TCmdCommand::GetCount})});
    return table;
}

uint32_t CPrxUniverseManager::GetCountUniverse() const
{
    return static_cast<uint32_t>(m_universes.GetCount());
}

CPrxUniverse* CPrxUniverseManager::GetUniverse(uint32_t index) const
{
    return m_universes.Get(index);
}

int CPrxUniverseManager::IndexOfUniverse(const CPrxUniverse* universe) const
{
    return m_universes.IndexOf(universe);
}

CDigest CPrxUniverseManager::ComputeDigest()
{
    CDigestBuilder builder;
    m_universes.AddDigests(builder);
    return builder.GetDigest();
}
