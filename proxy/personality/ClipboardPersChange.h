#pragma once

#include "engine/core/MacroList.h"
#include "util/Date.h"
#include "util/TimeValue.h"

#include <string>

class CPrxPersChange;

// A copy of one change-log entry of a model.
class CClipboardPersChange
{
public:
    CClipboardPersChange() = default;

    void Set(const CPrxPersChange& change);
    void Assign(const CClipboardPersChange& other) { *this = other; }

    std::string GetUser() const { return m_user; }
    std::string GetNotes() const { return m_notes; }
    CDate GetDate() const { return m_date; }
    CTimeValue GetTime() const { return m_time; }

    // The four field messages of the entry at that path.
    void Apply(CMacroList& list, int manufacturer, int model, int entry) const;

private:
    std::string m_user;
    std::string m_notes;
    CDate m_date;
    CTimeValue m_time;
};
