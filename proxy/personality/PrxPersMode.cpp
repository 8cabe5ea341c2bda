/*
 * Mirrors one DMX mode and builds its edit batches; the model mirror uses the same code through
 * the protected constructor. The class passed to that constructor decides the cell class, the cell
 * routes and how each cell is created. The channel offsets of wheels and cells are cached and
 * rebuilt only after MarkChannelsStale, which passes the staleness up to the model. A change to
 * the cell count or the label offers this node to the manager again. Edits send one macro list
 * each, with undo macros that put back the previous state.
 */
#include "proxy/personality/PrxPersMode.h"

#include "engine/core/NotifyCode.h"
#include "engine/core/Value.h"
#include "proxy/personality/ClipboardPersSub.h"
#include "proxy/personality/ClipboardPersWheel.h"
#include "proxy/personality/PrxPersManager.h"
#include "proxy/personality/PrxPersModel.h"
#include "proxy/personality/PrxPersRef.h"
#include "proxy/personality/PrxPersVocabulary.h"
#include "proxy/personality/PrxPersWheel.h"

#include <algorithm>

namespace
{
// A model owns PersModelSub cells; any other owner class gets PersModeSub cells.
TCmdClass CellClassOf(TCmdClass ownerClass)
{
    return ownerClass == TCmdClass::PersModel ? TCmdClass::PersModelSub : TCmdClass::PersModeSub;
}

std::initializer_list<TCmdClass> CellRoutesOf(TCmdClass cellClass)
{
    static const std::initializer_list<TCmdClass> model = {
        TCmdClass::PersModelSubWheel, TCmdClass::PersModelSubSlot, TCmdClass::PersModelSubRange,
        TCmdClass::PersModelSubSlotRange, TCmdClass::PersModelSubSlotColour};
    static const std::initializer_list<TCmdClass> mode = {
        TCmdClass::PersModeSubWheel, TCmdClass::PersModeSubSlot, TCmdClass::PersModeSubRange,
        TCmdClass::PersModeSubSlotRange, TCmdClass::PersModeSubSlotColour};
    // Picks the five classes below a cell that belong to that cell's family.
    return cellClass == TCmdClass::PersModelSub ? model : mode;
}
} // namespace

CPrxPersMode::CPrxPersMode(CPrxPersModel* model) : CPrxPersMode(model, TCmdClass::PersMode)
{
    // Only this public constructor sets m_model; the protected path used for the model leaves it
    // unset here.
    m_model = model;
}

// Cells come from CreateSub and are counted with GetCountSub. Their list changes are notified with
// NOTIFY_LIST_SUB rather than the default list code.
CPrxPersMode::CPrxPersMode(CPrxNode* owner, TCmdClass classId)
    : CPrxPersSub(owner, classId),
      m_cells(AddChildList<CPrxPersSub>(
                  CellClassOf(classId), [this]() { return CreateSub(); }, TCmdCommand::GetCountSub)
                  .Routes(CellRoutesOf(CellClassOf(classId)))
                  .SetListCode(NOTIFY_LIST_SUB))
{
}

CPrxPersMode::~CPrxPersMode()
{
    // The model-class object skips the reference release here.
    if (GetClassId() == TCmdClass::PersMode)
    {
        CPrxPersRef::ReleaseObject(this);
    }
}

CPrxPersSub* CPrxPersMode::CreateSub()
{
    // When this object is the model, cells are built with the model constructor of CPrxPersSub.
    if (GetClassId() == TCmdClass::PersModel)
    {
        return new CPrxPersSub(static_cast<CPrxPersModel*>(this));
    }
    return new CPrxPersSub(this);
}

const CPrxNoticeTable& CPrxPersMode::GetNoticeTable() const
{
    // A matrix notice re-asks only the value that changed, mapping or width; modified and release
    // notices are ignored.
    static const CPrxNoticeTable table(
        {TCmdCommand::GetLabel, TCmdCommand::GetCountWheel, TCmdCommand::GetCountSub,
         TCmdCommand::ccGetMatrix},
        {CPrxNoticeTable::Asks(NOTIFY_LIST_WHEEL, {TCmdCommand::GetCountWheel}),
         CPrxNoticeTable::Asks(NOTIFY_LIST_SUB, {TCmdCommand::GetCountSub}),
         CPrxNoticeTable::Asks(NOTIFY_LABEL, {TCmdCommand::GetLabel}),
         CPrxNoticeTable::Asks(PrxPers::kCodeMatrixMapping, {TCmdCommand::ccGetMatrixMapping}),
         CPrxNoticeTable::Asks(PrxPers::kCodeMatrixWidth, {TCmdCommand::ccGetMatrixWidth}),
         CPrxNoticeTable::Ignores(NOTIFY_MODIFIED), CPrxNoticeTable::Ignores(NOTIFY_RELEASE)});
    return table;
}

void CPrxPersMode::HandleMacro(const CMacro& macro)
{
    // The cell count is reconciled here rather than in the base. Only a change of the list,
    // reported by ReconcileList, offers the node again.
    if (macro.GetCommand() == TCmdCommand::GetCountSub)
    {
        // Fixtures build one cell per cell of their personality: a model or
        // mode whose cells changed is offered again, so that they count.
        if (ReconcileList(m_cells, macro.GetValue().GetUnsigned()))
        {
            if (CPrxPersManager* manager = GetPersManager())
            {
                manager->OfferCreated(this);
            }
        }
        return;
    }
    CPrxPersSub::HandleMacro(macro);
}

void CPrxPersMode::TakeAnswer(const CMacro& answer)
{
    const CValue value = answer.GetValue();
    switch (answer.GetCommand())
    {
    case TCmdCommand::GetLabel:
        // OnLabelChanged runs only when Take reports a change.
        if (Take(m_label, value.GetString(), NOTIFY_LABEL))
        {
            OnLabelChanged();
        }
        break;
    case TCmdCommand::ccGetMatrix:
        // ccGetMatrix carries the mapping as its value and the width as its second value; both
        // arrive unsigned and are stored as int32_t.
        Take(m_matrixMapping, static_cast<int32_t>(value.GetUnsigned()), PrxPers::kCodeMatrixMapping);
        Take(m_matrixWidth, static_cast<int32_t>(answer.GetSecondValue().GetUnsigned()),
             PrxPers::kCodeMatrixWidth);
        break;
    case TCmdCommand::ccGetMatrixMapping:
        Take(m_matrixMapping, static_cast<int32_t>(value.GetUnsigned()), PrxPers::kCodeMatrixMapping);
        break;
    case TCmdCommand::ccGetMatrixWidth:
        Take(m_matrixWidth, static_cast<int32_t>(value.GetUnsigned()), PrxPers::kCodeMatrixWidth);
        break;
    default:
        break;
    }
}

void CPrxPersMode::OnLabelChanged()
{
    if (CPrxPersManager* manager = GetPersManager())
    {
        manager->OfferCreated(this);
    }
}

uint32_t CPrxPersMode::GetCountSub() const
{
    return static_cast<uint32_t>(m_cells.GetCount());
}

CPrxPersSub* CPrxPersMode::GetSub(uint32_t index) const
{
    return m_cells.Get(index);
}

int CPrxPersMode::IndexOfSub(const CPrxPersSub* sub) const
{
    return m_cells.IndexOf(sub);
}

std::set<uint32_t> CPrxPersMode::GetOwnWheelOffsets()
{
    // Rebuilt lazily on the first read after a mark.
    if (m_channelsStale)
    {
        RebuildChannelSet();
    }
    return m_ownWheelOffsets;
}

uint32_t CPrxPersMode::GetCountColourSlot() const
{
    uint32_t count = 0;
    // Sums the slot counts across every colour wheel; with no colour wheels the result is 0.
    for (uint32_t i = 0; i < CountWheels(ucColourFix); ++i)
    {
        count += GetWheel(ucColourFix, i)->GetCountSlot();
    }
    return count;
}

uint32_t CPrxPersMode::GetWheelSpan() const
{
    // The widest channel span of any own wheel; with no wheels the result is 0.
    uint32_t span = 0;
    for (size_t i = 0; i < m_wheels.GetCount(); ++i)
    {
        span = std::max(span, m_wheels.Get(i)->GetChannelSpan());
    }
    return span;
}

void CPrxPersMode::MarkChannelsStale()
{
    // After the first mark, repeated marks neither notify nor pass up to the model until a rebuild
    // clears the flag.
    if (m_channelsStale)
    {
        return;
    }
    m_channelsStale = true;
    if (m_model)
    {
        m_model->MarkChannelsStale();
    }
    Notify(PrxPers::kCodeChannels);
}

void CPrxPersMode::RebuildChannelSet()
{
    std::set<uint32_t> offsets;
    for (size_t i = 0; i < m_wheels.GetCount(); ++i)
    {
        const std::set<uint32_t> wheel = m_wheels.Get(i)->GetUsedOffsets();
        offsets.insert(wheel.begin(), wheel.end());
    }
    // Taken before the cells are merged in, so m_ownWheelOffsets holds wheel offsets only, while
    // m_usedOffsets holds both.
    m_ownWheelOffsets = offsets;
    for (size_t i = 0; i < m_cells.GetCount(); ++i)
    {
        const std::set<uint32_t> cell = m_cells.Get(i)->GetUsedOffsets();
        offsets.insert(cell.begin(), cell.end());
    }
    m_usedOffsets.swap(offsets);
    m_channelsStale = false;
    // Wheel offsets {0,1} plus cell offset {5} give highest = 5; an empty set gives 0. The model
    // is told only when this value moves.
    const uint32_t highest = m_usedOffsets.empty() ? 0 : *m_usedOffsets.rbegin();
    if (highest != m_highestOffset)
    {
        m_highestOffset = highest;
        if (m_model)
        {
            m_model->MarkChannelsStale();
        }
    }
}

void CPrxPersMode::ObserveSubs(CObserver* observer, CObservedSet<CPrxPersSub>* set) const
{
    // A null observer or a null set does nothing.
    if (!observer || !set)
    {
        return;
    }
    for (size_t i = 0; i < m_cells.GetCount(); ++i)
    {
        set->Add(m_cells.Get(i), observer);
    }
}

CDigest CPrxPersMode::ComputeDigest()
{
    CDigestBuilder builder;
    // The width is hashed as unsigned, the mapping as signed; the order is mapping, width, label,
    // cells, then wheels.
    builder.AddInt(m_matrixMapping);
    builder.AddUnsigned(static_cast<uint32_t>(m_matrixWidth));
    builder.AddString(m_label);
    m_cells.AddDigests(builder);
    m_wheels.AddDigests(builder);
    return builder.GetDigest();
}

// ---------------------------------------------------------------------------
// Edits

void CPrxPersMode::ApplyWheel(const CClipboardPersWheel& payload, CMacroList& list, int wheel) const
{
    // The macro is built only for this node's address; its first three indexes are handed to the
    // payload.
    const CMacro path = MakeMacro(TCmdCommand::Unknown);
    payload.ApplyMode(list, path.GetIndex(0), path.GetIndex(1), path.GetIndex(2), wheel);
}

void CPrxPersMode::ApplySub(const CClipboardPersSub& payload, CMacroList& list, int cell) const
{
    const CMacro path = MakeMacro(TCmdCommand::Unknown);
    payload.ApplyMode(list, path.GetIndex(0), path.GetIndex(1), path.GetIndex(2), cell);
}

void CPrxPersMode::SetLabel(const std::string& label)
{
    CMacro forward = MakeMacro(TCmdCommand::SetLabel);
    forward.SetValue(CValue(label));
    CMacro back = MakeMacro(TCmdCommand::SetLabel);
    // The undo holds the mirrored label, and the forward macro is sent even when the label is
    // unchanged.
    back.SetValue(CValue(m_label));
    CMacroList list;
    list.Add(forward);
    list.AddUndo(back);
    Send(list);
}

void CPrxPersMode::AddSub(uint32_t count)
{
    CMacro forward = MakeMacro(TCmdCommand::AddSub);
    forward.SetValue(CValue(count));
    // As the engine counts: 0 and 1 add one cell, at most 512 at a time.
    const uint32_t added = count == 0 ? 1 : std::min(count, 512u);
    CMacroList list;
    list.Add(forward);
    for (uint32_t i = 0; i < added; ++i)
    {
        CMacro back = MakeMacro(TCmdCommand::ccRemoveSub);
        // Every undo removes at the same index, the old count. With 3 cells and 2 added, removing
        // at index 3 twice takes cells 3 and 4, as the second slides down.
        back.SetValue(CValue(GetCountSub()));
        list.AddUndo(back);
    }
    SendStructural(list, {ExpectCount(m_cells, added)});
}

void CPrxPersMode::RemoveSubs(const std::vector<CPrxPersSub*>& subs)
{
    // The indexes are ascending, so the forward pass removes from the highest down. With {1,4},
    // cell 4 goes first, then cell 1, and index 1 still names the right cell.
    const std::vector<int> indexes = SortedIndexes(m_cells, subs);
    if (indexes.empty())
    {
        return;
    }
    CMacroList list;
    for (auto it = indexes.rbegin(); it != indexes.rend(); ++it)
    {
        CMacro remove = MakeMacro(TCmdCommand::ccRemoveSub);
        remove.SetValue(CValue(static_cast<uint32_t>(*it)));
        list.Add(remove);
    }
    // Each cell comes back at its own place, the lowest first, so its
    // restore messages reach it.
    for (int index : indexes)
    {
        CMacro add = MakeMacro(TCmdCommand::AddSub);
        // The Add is placed at the cell's old index in the cell level of the address.
        add.SetIndex(GetLevel() + 1, index);
        list.AddUndo(add);
        m_cells.Get(static_cast<size_t>(index))->AppendRestore(list);
    }
    SendStructural(list, {ExpectCount(m_cells, -static_cast<int64_t>(indexes.size()))});
}

void CPrxPersMode::RemoveAllSubs()
{
    // Collects every cell and passes them all to RemoveSubs, so the batch is undoable. With no
    // cells, nothing is sent.
    std::vector<CPrxPersSub*> cells;
    for (size_t i = 0; i < m_cells.GetCount(); ++i)
    {
        cells.push_back(m_cells.Get(i));
    }
    RemoveSubs(cells);
}

void CPrxPersMode::PasteSub(const CClipboardPersSub& payload)
{
    PasteSubs({payload});
}

void CPrxPersMode::PasteSubs(const std::vector<CClipboardPersSub>& payloads)
{
    if (payloads.empty())
    {
        return;
    }
    // Read once. With 3 cells, payloads land at 3, 4 and so on, and each undo removes at 3, as in
    // AddSub.
    const uint32_t count = GetCountSub();
    CMacroList list;
    for (size_t j = 0; j < payloads.size(); ++j)
    {
        list.Add(MakeMacro(TCmdCommand::AddSub));
        ApplySub(payloads[j], list, static_cast<int>(count + j));
        CMacro remove = MakeMacro(TCmdCommand::ccRemoveSub);
        remove.SetValue(CValue(count));
        list.AddUndo(remove);
    }
    SendStructural(list, {ExpectCount(m_cells, static_cast<int64_t>(payloads.size()))});
}

void CPrxPersMode::AppendRestore(CMacroList& list) const
{
    // Writes only undo macros: label, mapping, width cast back to unsigned, each cell as an Add
    // followed by its restore, then the base part.
    CMacro label = MakeMacro(TCmdCommand::SetLabel);
    label.SetValue(CValue(m_label));
    list.AddUndo(label);
    CMacro mapping = MakeMacro(PrxPers::kSetMatrixMapping);
    mapping.SetValue(CValue(static_cast<uint32_t>(m_matrixMapping)));
    list.AddUndo(mapping);
    CMacro width = MakeMacro(PrxPers::kSetMatrixWidth);
    width.SetValue(CValue(static_cast<uint32_t>(m_matrixWidth)));
    list.AddUndo(width);
    for (size_t i = 0; i < m_cells.GetCount(); ++i)
    {
        list.AddUndo(MakeMacro(TCmdCommand::AddSub));
        m_cells.Get(i)->AppendRestore(list);
    }
    CPrxPersSub::AppendRestore(list);
}
