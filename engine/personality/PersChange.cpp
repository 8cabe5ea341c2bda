/*
 * Implements a change-log entry: four fields with setters, macro handling, a digest, and XML
 * reading and writing. Each setter does nothing when given an equal value. Otherwise a silent call
 * only invalidates, which lets ReadXml load without marking anything modified. A loud call marks
 * the entry and its model modified and sends a notify macro that carries a field code. HandleMacro
 * sends get commands to answers and set commands to the loud setters.
 */
#include "engine/personality/PersChange.h"

#include "engine/core/NotifyCode.h"
#include "engine/personality/PersModel.h"
#include "engine/personality/PersValues.h"

#include <tinyxml.h>

namespace
{
// These commands are handled by raw number outside the named enum cases and are matched in the
// default branch of HandleMacro.
const TCmdCommand kGetNotes = static_cast<TCmdCommand>(142);
const TCmdCommand kSetNotes = static_cast<TCmdCommand>(143);
const TCmdCommand kSetDate = static_cast<TCmdCommand>(185);
const TCmdCommand kGetDateAndTime = static_cast<TCmdCommand>(458);
// Notify code sent when the date changes.
const uint32_t kNotifyDate = 105;
} // namespace

CPersChange::CPersChange(CPersModel* model) : CEnginePart(model, TCmdClass::PersChange), m_model(model) {}

CPersChange::CPersChange(CPersModel* model, const std::string& username, const std::string& notes,
                         int32_t dayNumber, const CTimeValue& time)
    : CEnginePart(model, TCmdClass::PersChange), m_username(username), m_notes(notes), m_date(dayNumber),
      m_time(time), m_model(model)
{
}

CPersChange::~CPersChange() = default;

int CPersChange::GetIndex() const
{
    // Without a model the entry has no position and answers -1.
    return m_model ? m_model->IndexOfChange(this) : -1;
}

void CPersChange::SetUsername(const std::string& username, bool silent)
{
    if (username == m_username)
    {
        return;
    }
    m_username = username;
    if (silent)
    {
        Invalidate();
        return;
    }
    SetModified(true);
    NotifyChange(NOTIFY_USER);
}

void CPersChange::SetNotes(const std::string& notes, bool silent)
{
    if (notes == m_notes)
    {
        return;
    }
    m_notes = notes;
    if (silent)
    {
        Invalidate();
        return;
    }
    SetModified(true);
    NotifyChange(NOTIFY_NOTES);
}

void CPersChange::SetDate(const CDate& date, bool silent)
{
    // The equality test uses only the date's operator!=.
    if (!(date != m_date))
    {
        return;
    }
    m_date = date;
    if (silent)
    {
        Invalidate();
        return;
    }
    SetModified(true);
    NotifyChange(kNotifyDate);
}

void CPersChange::SetTime(const CTimeValue& time, bool silent)
{
    if (!(time != m_time))
    {
        return;
    }
    m_time = time;
    if (silent)
    {
        Invalidate();
        return;
    }
    SetModified(true);
    NotifyChange(NOTIFY_TIME);
}

void CPersChange::SetModified(bool modified)
{
    // Setting the same state again returns early, so the model is not told twice.
    if (modified == m_modified)
    {
        return;
    }
    m_modified = modified;
    // Only a raised flag is passed up; clearing the entry leaves the model's flag as it was.
    if (modified && m_model)
    {
        m_model->SetModified(true);
    }
}

void CPersChange::NotifyChange(uint32_t code)
{
    CMacro macro(TCmdClass::PersChange, TCmdCommand::Notify);
    // The model fills the path above this entry and returns the level at which the index goes;
    // without a model, level 2 is used.
    const int level = m_model ? m_model->FillPath(macro) : 2;
    macro.SetIndex(level, GetIndex());
    macro.SetValue(CValue(code));
    Notify(macro);
}

void CPersChange::HandleMacro(const CMacro& macro)
{
    // Answers are collected and posted once at the end, and set commands add none.
    CMacroList answers;
    const CValue first = macro.GetValue();
    const TCmdCommand command = macro.GetCommand();
    switch (command)
    {
    case TCmdCommand::SetUser:
        SetUsername(first.GetString(), false);
        break;
    case TCmdCommand::GetUser:
        AddAnswer(answers, macro, CValue(m_username));
        break;
    case TCmdCommand::ccGetDate:
        AddAnswer(answers, macro, MakeDateValue(m_date));
        break;
    case TCmdCommand::ccDigest:
        AddAnswer(answers, macro, MakeDigestValue(GetDigest()));
        break;
    case TCmdCommand::ccGetTime:
        AddAnswer(answers, macro, MakeTimeValue(m_time));
        break;
    case TCmdCommand::ccSetTime:
        SetTime(GetTimeOf(first), false);
        break;
    default:
        if (command == kGetNotes)
        {
            AddAnswer(answers, macro, CValue(m_notes));
        }
        else if (command == kSetNotes)
        {
            SetNotes(first.GetString(), false);
        }
        else if (command == kSetDate)
        {
            SetDate(GetDateOf(first), false);
        }
        else if (command == kGetDateAndTime)
        {
            // One answer carries both the date and the time values.
            AddAnswer(answers, macro, MakeDateValue(m_date), MakeTimeValue(m_time));
        }
        break;
    }
    PostAnswers(*this, answers);
}

CDigest CPersChange::ComputeDigest()
{
    // Fields are added in a fixed order, so changing the order or the set of fields changes every
    // digest.
    CDigestBuilder builder;
    builder.AddString(m_username);
    builder.AddString(m_notes);
    builder.AddDate(m_date);
    builder.AddTime(m_time);
    return builder.GetDigest();
}

void CPersChange::WriteXml(TiXmlNode* parent) const
{
    if (!parent)
    {
        return;
    }
    TiXmlElement element("change");
    element.SetAttribute("username", m_username);
    element.SetAttribute("notes", m_notes);
    element.SetAttribute("date", m_date.GetText());
    element.SetAttribute("time", m_time.GetStorageText());
    parent->InsertEndChild(element);
}

void CPersChange::ReadXml(const TiXmlNode* node)
{
    const TiXmlElement* element = node ? node->ToElement() : nullptr;
    if (!element)
    {
        return;
    }
    // Absent attributes keep the current value, and every setter here is silent, so loading marks
    // nothing modified and sends no notify.
    if (const char* username = element->Attribute("username"))
    {
        SetUsername(username, true);
    }
    if (const char* notes = element->Attribute("notes"))
    {
        SetNotes(notes, true);
    }
    if (const char* dateText = element->Attribute("date"))
    {
        CDate date;
        date.Parse(dateText);
        SetDate(date, true);
    }
    if (const char* timeText = element->Attribute("time"))
    {
        CTimeValue time;
        time.Parse(timeText);
        SetTime(time, true);
    }
}
