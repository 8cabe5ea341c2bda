/*
 * Copies one change-log entry from the proxy and later replays it as four field-setting messages
 * that share one three-level path of manufacturer, model and entry index.
 */
#include "proxy/personality/ClipboardPersChange.h"

#include "engine/core/Value.h"
#include "proxy/personality/ClipboardPersRange.h"
#include "proxy/personality/PrxPersChange.h"
#include "proxy/personality/PrxPersVocabulary.h"

void CClipboardPersChange::Set(const CPrxPersChange& change)
{
    m_user = change.GetUser();
    m_notes = change.GetNotes();
    // The proxy's date is passed through MakeDate, so the copy stores a CDate and sends that same
    // value back.
    m_date = MakeDate(change.GetDate());
    m_time = change.GetTime();
}

void CClipboardPersChange::Apply(CMacroList& list, int manufacturer, int model, int entry) const
{
    const std::vector<int> path = {manufacturer, model, entry};
    // These messages only set fields, so the entry must already exist at this index;
    // CClipboardPersModel::Apply adds it first, or reuses the model's initial entry.
    CMacro user = MakePersMacro(TCmdClass::PersChange, TCmdCommand::SetUser, path);
    user.SetValue(CValue(m_user));
    list.Add(user);
    CMacro notes = MakePersMacro(TCmdClass::PersChange, PrxPers::kSetNotes, path);
    notes.SetValue(CValue(m_notes));
    list.Add(notes);
    CMacro date = MakePersMacro(TCmdClass::PersChange, PrxPers::kSetDate, path);
    date.SetValue(CValue(m_date));
    list.Add(date);
    CMacro time = MakePersMacro(TCmdClass::PersChange, TCmdCommand::ccSetTime, path);
    time.SetValue(CValue(m_time));
    list.Add(time);
}
