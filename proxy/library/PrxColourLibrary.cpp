/*
 * Mirrors one colour family: a label taken from the engine's answers and a child list of colour
 * proxies, counted again on list notices. Renaming is refused with a log line. Removing colours
 * builds one batch. Its forward part removes by index from the top down. Its undo part appends
 * each colour again and restores its label and colour at the index where it lands.
 */
#include "proxy/library/PrxColourLibrary.h"

#include "engine/core/NotifyCode.h"
#include "engine/core/Value.h"
#include "proxy/library/PrxColourItem.h"
#include "proxy/library/PrxColourManager.h"
#include "util/Log.h"

#include <algorithm>

CPrxColourLibrary::CPrxColourLibrary(CPrxColourManager* manager)
    : CPrxNode(manager, TCmdClass::ColourLibrary),
      m_colours(
          AddChildList<CPrxColourItem>(TCmdClass::Colour, [this]() { return new CPrxColourItem(this); }))
{
}

CPrxColourManager* CPrxColourLibrary::GetManager() const
{
    return static_cast<CPrxColourManager*>(GetOwner());
}

const CPrxNoticeTable& CPrxColourLibrary::GetNoticeTable() const
{
    static const CPrxNoticeTable table({TCmdCommand::GetCount, TCmdCommand::GetLabel},
                                       {CPrxNoticeTable::Asks(NOTIFY_LIST, {TCmdCommand::GetCount}),
                                        CPrxNoticeTable::Asks(NOTIFY_LABEL, {TCmdCommand::GetLabel}),
                                        CPrxNoticeTable::Ignores(NOTIFY_MODIFIED),
                                        CPrxNoticeTable::Ignores(NOTIFY_RELEASE)});
    return table;
}

void CPrxColourLibrary::TakeAnswer(const CMacro& answer)
{
    if (answer.GetCommand() == TCmdCommand::GetLabel)
    {
        Take(m_label, answer.GetValue().GetString(), NOTIFY_LABEL);
    }
}

uint32_t CPrxColourLibrary::GetCountColour() const
{
    return static_cast<uint32_t>(m_colours.GetCount());
}

CPrxColourItem* CPrxColourLibrary::GetColour(uint32_t index) const
{
    return m_colours.Get(index);
}

int CPrxColourLibrary::IndexOfColour(const CPrxColourItem* colour) const
{
    return m_colours.IndexOf(colour);
}

// Either way the call answers false and sends nothing. Only a label that differs from the mirrored
// one is logged.
bool CPrxColourLibrary::SetLabel(const std::string& label)
{
    if (label == m_label)
    {
        return false;
    }
    LogMessage("Proxy", "colour families cannot be renamed or removed");
    return false;
}

void CPrxColourLibrary::RemoveColours(const std::vector<CPrxColourItem*>& colours)
{
    // Each colour once, by its place in the family: labels need not be
    // unique, and removing from the highest index down keeps the lower ones
    // where they are.
    std::vector<int> indexes;
    // A colour whose index comes back negative is dropped, and a colour given twice is kept once.
    for (const CPrxColourItem* colour : colours)
    {
        const int index = IndexOfColour(colour);
        if (index >= 0 && std::find(indexes.begin(), indexes.end(), index) == indexes.end())
        {
            indexes.push_back(index);
        }
    }
    if (indexes.empty())
    {
        return;
    }
    std::sort(indexes.begin(), indexes.end());
    CMacroList list;
    for (auto it = indexes.rbegin(); it != indexes.rend(); ++it)
    {
        CMacro remove = MakeMacro(TCmdCommand::Remove);
        remove.SetValue(CValue(static_cast<uint32_t>(*it)));
        list.Add(remove);
    }
    // The engine adds a colour at the end only: the removed ones come back
    // there, in their former order, with their labels and colours.
    const int remaining = static_cast<int>(GetCountColour() - indexes.size());
    for (size_t j = 0; j < indexes.size(); ++j)
    {
        const CPrxColourItem* colour = GetColour(static_cast<uint32_t>(indexes[j]));
        list.AddUndo(MakeMacro(TCmdCommand::Add));
        // The label and colour macros address the re-added colour through the family's path plus a
        // colour index one level down. The colour proxy is read from the mirror, which still holds
        // it because the batch is only being built here.
        CMacro label(TCmdClass::Colour, TCmdCommand::SetLabel);
        FillPath(label);
        label.SetIndex(GetLevel() + 1, remaining + static_cast<int>(j));
        label.SetValue(CValue(colour->GetLabel()));
        list.AddUndo(label);
        CMacro value(label);
        value.SetCommand(TCmdCommand::SetColour);
        value.SetValue(CValue(colour->GetColour()));
        list.AddUndo(value);
    }
    // The colour count is expected to drop by the number of distinct colours removed.
    SendStructural(list, {ExpectCount(m_colours, -static_cast<int64_t>(indexes.size()))});
}

// The digest covers the family label first, then each colour in order.
CDigest CPrxColourLibrary::ComputeDigest()
{
    CDigestBuilder builder;
    builder.AddString(m_label);
    m_colours.AddDigests(builder);
    return builder.GetDigest();
}
