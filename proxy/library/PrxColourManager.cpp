/*
 * Mirrors the engine's colour families as a child list of library proxies, which also routes
 * colour messages to them. A list notice makes it ask every question again. Lookups scan the list
 * in order. Removal is refused with a log line, and Reload sends a single macro with no undo part.
 */
#include "proxy/library/PrxColourManager.h"

#include "engine/core/NotifyCode.h"
#include "proxy/library/PrxColourLibrary.h"
#include "util/Log.h"
#include "util/Paths.h"

CPrxColourManager::CPrxColourManager(CProxy* root)
    : CPrxNode(root, TCmdClass::ColourManager),
      m_libraries(AddChildList<CPrxColourLibrary>(TCmdClass::ColourLibrary,
                                                  [this]() { return new CPrxColourLibrary(this); })
                      .Routes({TCmdClass::Colour}))
{
}

const CPrxNoticeTable& CPrxColourManager::GetNoticeTable() const
{
    static const CPrxNoticeTable table({TCmdCommand::GetCount}, {CPrxNoticeTable::AsksAll(NOTIFY_LIST),
                                                                 CPrxNoticeTable::Ignores(NOTIFY_MODIFIED),
                                                                 CPrxNoticeTable::Ignores(NOTIFY_RELEASE)});
    return table;
}

uint32_t CPrxColourManager::GetCountLibrary() const
{
    return static_cast<uint32_t>(m_libraries.GetCount());
}

CPrxColourLibrary* CPrxColourManager::GetLibrary(uint32_t index) const
{
    return m_libraries.Get(index);
}

int CPrxColourManager::IndexOfLibrary(const CPrxColourLibrary* library) const
{
    return m_libraries.IndexOf(library);
}

// This is a linear scan, so with duplicate labels the lowest index wins. CompareNoCase returning
// zero counts as equal.
CPrxColourLibrary* CPrxColourManager::FindLibrary(const std::string& label) const
{
    for (size_t i = 0; i < m_libraries.GetCount(); ++i)
    {
        CPrxColourLibrary* library = m_libraries.Get(i);
        if (CompareNoCase(library->GetLabel(), label) == 0)
        {
            return library;
        }
    }
    return nullptr;
}

// An empty vector answers false without logging; any other is logged. Both answer false and send
// nothing.
bool CPrxColourManager::RemoveLibraries(const std::vector<CPrxColourLibrary*>& libraries)
{
    if (libraries.empty())
    {
        return false;
    }
    LogMessage("Proxy", "colour families cannot be renamed or removed");
    return false;
}

void CPrxColourManager::Reload()
{
    CMacroList list;
    list.Add(MakeMacro(TCmdCommand::Reload));
    Send(list);
}

// The manager has no fields of its own, so the digest is built only from its libraries.
CDigest CPrxColourManager::ComputeDigest()
{
    CDigestBuilder builder;
    m_libraries.AddDigests(builder);
    return builder.GetDigest();
}
