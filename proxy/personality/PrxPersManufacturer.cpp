/*
 * Mirrors one manufacturer of the engine's personality library and builds the edit batches sent
 * back to it. The model child list is registered once in the constructor and routes every class
 * below a model through it. Engine notices are matched against the notice table, and the answers
 * land in TakeAnswer; a state answer of loaded triggers a model count request. The digest covers
 * the label, the user flag and every model's digest. When a ccDigest macro disagrees with it,
 * resync starts: Poll and TakeResyncAnswer ask the engine until the digests match or the attempts
 * run out. Each edit sends one macro list with its undo part.
 */
#include "proxy/personality/PrxPersManufacturer.h"

#include "engine/core/NotifyCode.h"
#include "engine/core/Value.h"
#include "proxy/personality/ClipboardPersModel.h"
#include "proxy/personality/PrxPersManager.h"
#include "proxy/personality/PrxPersModel.h"
#include "proxy/personality/PrxPersRef.h"
#include "proxy/personality/PrxPersVocabulary.h"
#include "util/Log.h"

namespace
{
// Every class below a model reaches its object through the model.
const std::initializer_list<TCmdClass> kModelRoutes = {TCmdClass::PersMode,
                                                       TCmdClass::PersModelWheel,
                                                       TCmdClass::PersModelSlot,
                                                       TCmdClass::PersModeWheel,
                                                       TCmdClass::PersModeSlot,
                                                       TCmdClass::PersModelSub,
                                                       TCmdClass::PersModelSubWheel,
                                                       TCmdClass::PersModelSubSlot,
                                                       TCmdClass::PersChange,
                                                       TCmdClass::PersModeSub,
                                                       TCmdClass::PersModeSubWheel,
                                                       TCmdClass::PersModeSubSlot,
                                                       TCmdClass::PersModelRange,
                                                       TCmdClass::PersModeRange,
                                                       TCmdClass::PersModelSubRange,
                                                       TCmdClass::PersModeSubRange,
                                                       TCmdClass::PersModelSlotRange,
                                                       TCmdClass::PersModeSlotRange,
                                                       TCmdClass::PersModelSubSlotRange,
                                                       TCmdClass::PersModeSubSlotRange,
                                                       TCmdClass::PersModelSlotColour,
                                                       TCmdClass::PersModeSlotColour,
                                                       TCmdClass::PersModelSubSlotColour,
                                                       TCmdClass::PersModeSubSlotColour};
} // namespace

// m_models is a reference into the node's own child lists, so it must be bound here. The factory
// gives each new model this manufacturer as its owner, and every class in kModelRoutes reaches its
// object through this list.
CPrxPersManufacturer::CPrxPersManufacturer(CPrxPersManager* manager)
    : CPrxNode(manager, TCmdClass::PersManufacturer),
      m_models(AddChildList<CPrxPersModel>(TCmdClass::PersModel, [this]() { return new CPrxPersModel(this); })
                   .Routes(kModelRoutes))
{
}

CPrxPersManufacturer::~CPrxPersManufacturer()
{
    // Drops the personality references that point at this object. The call below then tells the
    // manager through OnResyncPendingChanged(false), but only if a resync was still pending.
    CPrxPersRef::ReleaseObject(this);
    SetResyncPending(false);
}

CPrxPersManager* CPrxPersManufacturer::GetManager() const
{
    // Relies on the owner being the manager that was passed to the constructor.
    return static_cast<CPrxPersManager*>(GetOwner());
}

// ---------------------------------------------------------------------------
// The refresh protocol

const CPrxNoticeTable& CPrxPersManufacturer::GetNoticeTable() const
{
    // The first list names the commands asked on refresh. Each Asks entry pairs a notice code with
    // the one command that is asked again, so a label notice re-asks only GetLabel. Release,
    // report and progress notices are ignored.
    static const CPrxNoticeTable table(
        {TCmdCommand::ccGetModified, TCmdCommand::GetLabel, TCmdCommand::GetState, TCmdCommand::GetUser},
        {CPrxNoticeTable::Asks(NOTIFY_MODIFIED, {TCmdCommand::ccGetModified}),
         CPrxNoticeTable::Asks(NOTIFY_STATE, {TCmdCommand::GetState}),
         CPrxNoticeTable::Asks(NOTIFY_USER, {TCmdCommand::GetUser}),
         CPrxNoticeTable::Asks(NOTIFY_LABEL, {TCmdCommand::GetLabel}),
         CPrxNoticeTable::Ignores(NOTIFY_RELEASE), CPrxNoticeTable::Ignores(NOTIFY_REPORT),
         CPrxNoticeTable::Ignores(NOTIFY_PROGRESS)});
    return table;
}

bool CPrxPersManufacturer::OnNotice(uint32_t code, const CMacro& notice)
{
    // Only list notices are handled here; returning false for every other code leaves it to the
    // default handling.
    if (code != NOTIFY_LIST)
    {
        return false;
    }
    // The models are mirrored only while the engine has them loaded.
    if (m_state == kStateLoaded)
    {
        Request(TCmdCommand::GetCount);
    }
    // A list notice counts as handled even when the models are not loaded and nothing is asked.
    return true;
}

void CPrxPersManufacturer::HandleMacro(const CMacro& macro)
{
    if (macro.GetCommand() == TCmdCommand::ccDigest)
    {
        // Only a disagreement acts. It marks this manufacturer pending, which informs the manager,
        // and refreshes the mirror; a matching digest is dropped.
        if (macro.GetValue().GetDigest() != GetDigest())
        {
            SetResyncPending(true);
            RefreshMirror();
        }
        return;
    }
    if (macro.GetCommand() == PrxPers::kResyncPoll)
    {
        // Poll answers go to the resync logic, never to the base handling.
        TakeResyncAnswer(macro);
        return;
    }
    CPrxNode::HandleMacro(macro);
}

void CPrxPersManufacturer::TakeAnswer(const CMacro& answer)
{
    const CValue value = answer.GetValue();
    switch (answer.GetCommand())
    {
    case TCmdCommand::GetLabel:
        Take(m_label, value.GetString(), NOTIFY_LABEL);
        break;
    case TCmdCommand::GetState:
        // The state may be any unsigned value; only kStateLoaded has a meaning in this file.
        Take(m_state, value.GetUnsigned(), NOTIFY_STATE);
        if (m_state == kStateLoaded)
        {
            // Reaching the loaded state asks for the model count, as a list notice does. A state
            // other than loaded leaves the current models in place here.
            Request(TCmdCommand::GetCount);
        }
        break;
    case TCmdCommand::GetUser:
        Take(m_user, value.GetBool(), NOTIFY_USER);
        break;
    case TCmdCommand::ccGetModified:
        Take(m_modified, value.GetBool(), NOTIFY_MODIFIED);
        break;
    default:
        break;
    }
}

CDigest CPrxPersManufacturer::ComputeDigest()
{
    CDigestBuilder builder;
    // Hashed in this order: label, user flag as 0 or 1, then each model's digest in list order.
    // The state and modified flags are left out, so they never start a resync.
    builder.AddString(m_label);
    builder.AddInt(m_user ? 1 : 0);
    m_models.AddDigests(builder);
    return builder.GetDigest();
}

void CPrxPersManufacturer::Load()
{
    CMacroList list;
    // A single macro with no undo part.
    list.Add(MakeMacro(TCmdCommand::Load));
    Send(list);
}

void CPrxPersManufacturer::GetInitialInfo()
{
    // Each field goes back to a new manufacturer's value and is notified only when it actually
    // changes. The models are dropped, so a later loaded state rebuilds them from a fresh count.
    if (m_state != 0)
    {
        m_state = 0;
        Notify(NOTIFY_STATE);
    }
    if (m_user)
    {
        m_user = false;
        Notify(NOTIFY_USER);
    }
    if (m_models.GetCount() > 0)
    {
        m_models.Resize(0);
        Notify(NOTIFY_LIST);
    }
    // The engine answers with the label, and with state and user flag where
    // they differ from a new manufacturer's.
    Request(MakeMacro(TCmdCommand::ccGetInitialInfo), false);
}

// ---------------------------------------------------------------------------
// Resync

void CPrxPersManufacturer::SetResyncPending(bool pending)
{
    // Repeats are ignored, so the manager hears only true transitions.
    if (pending == m_resyncPending)
    {
        return;
    }
    m_resyncPending = pending;
    if (CPrxPersManager* manager = GetManager())
    {
        manager->OnResyncPendingChanged(pending);
    }
}

bool CPrxPersManufacturer::HasResyncPending() const
{
    if (m_resyncPending)
    {
        return true;
    }
    // A scan over the models in list order; the first pending model ends it.
    for (size_t i = 0; i < m_models.GetCount(); ++i)
    {
        if (m_models.Get(i)->IsResyncPending())
        {
            return true;
        }
    }
    return false;
}

void CPrxPersManufacturer::Poll()
{
    // Traced cases: only model 3 pending, and the manufacturer not pending, makes model 3 poll by
    // itself. Models 2 and 5 pending gives pending = 2, so one kResyncPoll is sent for the whole
    // manufacturer. Nothing pending sends nothing.
    CPrxPersModel* single = nullptr;
    uint32_t pending = 0;
    for (size_t i = 0; i < m_models.GetCount(); ++i)
    {
        if (m_models.Get(i)->IsResyncPending())
        {
            single = m_models.Get(i);
            ++pending;
        }
    }
    // The manufacturer's digest holds every model's: one question covers
    // them all. A single changed model is asked on its own, so that a
    // difference elsewhere in the manufacturer does not hold it up.
    if (!m_resyncPending && pending == 1)
    {
        single->Poll();
        return;
    }
    if (m_resyncPending || pending > 0)
    {
        Request(PrxPers::kResyncPoll);
    }
}

void CPrxPersManufacturer::TakeResyncAnswer(const CMacro& answer)
{
    // Answers that arrive after the resync has ended, whether by success or by giving up, are
    // dropped.
    if (!HasResyncPending())
    {
        return;
    }
    if (answer.GetValue().GetDigest() == GetDigest())
    {
        // On a match, the pending flag and failure count are cleared and every model is confirmed,
        // whether or not it was pending.
        SetResyncPending(false);
        m_resyncFailures = 0;
        for (size_t i = 0; i < m_models.GetCount(); ++i)
        {
            m_models.Get(i)->ConfirmResync();
        }
        // The engine announces the personalities of the fixtures of this
        // manufacturer again, which binds their references anew.
        Request(MakeMacro(PrxPers::kResyncDone), false);
        return;
    }
    // Each mismatch counts as a failure. Every kResyncRefreshEvery-th failure refreshes the mirror
    // again. At kResyncAttempts failures it gives up: it logs, resets the count, clears the flag
    // and confirms all models, so polling stops although the digests still differ.
    ++m_resyncFailures;
    if (m_resyncFailures >= CPrxPersManager::kResyncAttempts)
    {
        LogMessage("Proxy", "Resync of " + m_label + " failed");
        m_resyncFailures = 0;
        SetResyncPending(false);
        for (size_t i = 0; i < m_models.GetCount(); ++i)
        {
            m_models.Get(i)->ConfirmResync();
        }
    }
    else if (m_resyncFailures % CPrxPersManager::kResyncRefreshEvery == 0)
    {
        RefreshMirror();
    }
}

// ---------------------------------------------------------------------------
// Queries

uint32_t CPrxPersManufacturer::GetCountModel() const
{
    // The list size is narrowed to uint32_t to match GetModel's index type.
    return static_cast<uint32_t>(m_models.GetCount());
}

CPrxPersModel* CPrxPersManufacturer::GetModel(uint32_t index) const
{
    return m_models.Get(index);
}

int CPrxPersManufacturer::IndexOfModel(const CPrxPersModel* model) const
{
    return m_models.IndexOf(model);
}

CPrxPersModel* CPrxPersManufacturer::FindModel(const std::string& label) const
{
    // A linear scan in list order; the first model with a matching label wins, and nullptr means
    // no match.
    for (size_t i = 0; i < m_models.GetCount(); ++i)
    {
        CPrxPersModel* model = m_models.Get(i);
        if (PrxPers::IsSameLabel(model->GetLabel(), label))
        {
            return model;
        }
    }
    return nullptr;
}

CPrxPersModel* CPrxPersManufacturer::LowerBoundModel(const std::string& label) const
{
    // Returns the first model in list order that is not less than the text. This is a true lower
    // bound only if the list is sorted by IsLabelLess. An empty list, or one whose models all sort
    // before the text, gives nullptr.
    for (size_t i = 0; i < m_models.GetCount(); ++i)
    {
        CPrxPersModel* model = m_models.Get(i);
        if (!PrxPers::IsLabelLess(model->GetLabel(), label))
        {
            return model;
        }
    }
    return nullptr;
}

void CPrxPersManufacturer::ObserveRanges(CObserver* observer, CObservedSet<CPrxPersRange>* set) const
{
    // A null set does nothing; the observer is passed on without a check here.
    if (!set)
    {
        return;
    }
    for (size_t i = 0; i < m_models.GetCount(); ++i)
    {
        m_models.Get(i)->ObserveRanges(observer, set);
    }
}

// ---------------------------------------------------------------------------
// Edits

void CPrxPersManufacturer::SetLabel(const std::string& label)
{
    CMacro forward = MakeMacro(TCmdCommand::SetLabel);
    forward.SetValue(CValue(label));
    CMacro back = MakeMacro(TCmdCommand::SetLabel);
    // The undo carries the mirrored label at the time of sending. This is the engine's label only
    // if the mirror is current.
    back.SetValue(CValue(m_label));
    CMacroList list;
    list.Add(forward);
    list.AddUndo(back);
    Send(list);
}

void CPrxPersManufacturer::AddModel(const std::string& user)
{
    CMacro forward = MakeMacro(TCmdCommand::Add);
    forward.SetSecondValue(CValue(user));
    CMacro back = MakeMacro(TCmdCommand::Remove);
    // The new model is expected at the end of the list, so the undo removes index = current count.
    // With 4 models, the undo removes index 4.
    back.SetValue(CValue(GetCountModel()));
    CMacroList list;
    list.Add(forward);
    list.AddUndo(back);
    SendStructural(list, {ExpectCount(m_models, 1)});
}

void CPrxPersManufacturer::CopyModel(const CPrxPersModel* model)
{
    // The source may belong to another manufacturer. A model with no manufacturer, or a null
    // model, sends nothing.
    const CPrxPersManufacturer* source = model ? model->GetManufacturer() : nullptr;
    if (!source)
    {
        return;
    }
    CMacro forward = MakeMacro(TCmdCommand::Copy);
    // Copy names its source by manufacturer index (value) and model index (second value).
    forward.SetValue(CValue(static_cast<uint32_t>(source->GetIndex())));
    forward.SetSecondValue(CValue(static_cast<uint32_t>(model->GetIndex())));
    CMacro back = MakeMacro(TCmdCommand::Remove);
    back.SetValue(CValue(GetCountModel()));
    CMacroList list;
    list.Add(forward);
    list.AddUndo(back);
    SendStructural(list, {ExpectCount(m_models, 1)});
}

void CPrxPersManufacturer::RemoveModels(const std::vector<CPrxPersModel*>& models)
{
    CMacroList list;
    for (const CPrxPersModel* model : models)
    {
        // Models not in this list are skipped. If none match, an empty list is still sent.
        if (IndexOfModel(model) < 0)
        {
            continue;
        }
        CMacro remove = MakeMacro(TCmdCommand::Remove);
        // Each model is named by label, so earlier removals in the batch do not shift which model
        // a later one names.
        remove.SetValue(CValue(model->GetLabel()));
        list.Add(remove);
    }
    // No undo part: the engine's restore would give the models back without
    // their wheels, cells and log, at places that index other models.
    SendStructural(list, {});
}

void CPrxPersManufacturer::Clear()
{
    // Not undoable for the same reason.
    CMacroList list;
    // One Clear macro, sent structurally with no expected count.
    list.Add(MakeMacro(TCmdCommand::Clear));
    SendStructural(list, {});
}

void CPrxPersManufacturer::SendCommand310()
{
    CMacroList list;
    // Sends a single kSave macro with no undo part.
    list.Add(MakeMacro(PrxPers::kSave));
    Send(list);
}

void CPrxPersManufacturer::PasteModel(const CClipboardPersModel& payload)
{
    // Pastes without a user value.
    SendPaste(payload, nullptr);
}

void CPrxPersManufacturer::PasteModel(const std::string& user, const CClipboardPersModel& payload)
{
    // Pastes with the given user as the Add macro's second value.
    SendPaste(payload, &user);
}

void CPrxPersManufacturer::SendPaste(const CClipboardPersModel& payload, const std::string* user)
{
    const int manufacturer = GetIndex();
    // Both values are read before anything is sent. With 2 models, the pasted model's macros
    // address index 2, and the undo removes index 2.
    const uint32_t count = GetCountModel();
    CMacro add = MakeMacro(TCmdCommand::Add);
    add.SetValue(CValue(payload.GetLabel()));
    if (user)
    {
        add.SetSecondValue(CValue(*user));
    }
    CMacroList list;
    list.Add(add);
    // The payload's macros follow the Add in the same batch, so they reach the new model.
    payload.Apply(list, manufacturer, static_cast<int>(count));
    CMacro back = MakeMacro(TCmdCommand::Remove);
    back.SetValue(CValue(count));
    list.AddUndo(back);
    SendStructural(list, {ExpectCount(m_models, 1)});
}

void CPrxPersManufacturer::AppendRestore(CMacroList& list) const
{
    // Writes only undo macros: label, user flag, then for each model in list order an Add by label
    // followed by that model's own restore. Each model's restore directly follows its Add.
    CMacro label = MakeMacro(TCmdCommand::SetLabel);
    label.SetValue(CValue(m_label));
    list.AddUndo(label);
    CMacro user = MakeMacro(TCmdCommand::SetUser);
    user.SetValue(CValue(m_user));
    list.AddUndo(user);
    for (size_t i = 0; i < m_models.GetCount(); ++i)
    {
        const CPrxPersModel* model = m_models.Get(i);
        CMacro add = MakeMacro(TCmdCommand::Add);
        add.SetValue(CValue(model->GetLabel()));
        list.AddUndo(add);
        model->AppendRestore(list);
    }
}
