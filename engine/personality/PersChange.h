/*
 * Declares a change-log entry that belongs to a model and is handled as an engine part, holding a
 * user, notes, a date and a time. The silent flag of the setters chooses between only invalidating
 * and marking the entry modified with a notify.
 */
#pragma once

#include "engine/core/EnginePart.h"
#include "util/Date.h"
#include "util/TimeValue.h"

#include <cstdint>
#include <string>

class CPersModel;
class TiXmlNode;

// One entry of a model's change log: who changed the fixture type, when,
// and what.
class CPersChange : public CEnginePart
{
public:
    // The model may be null; the index, the modified propagation and the notify level then fall
    // back.
    explicit CPersChange(CPersModel* model);
    CPersChange(CPersModel* model, const std::string& username, const std::string& notes, int32_t dayNumber,
                const CTimeValue& time);
    ~CPersChange() override;

    void HandleMacro(const CMacro& macro) override;
    CDigest ComputeDigest() override;

    std::string GetUsername() const { return m_username; }
    std::string GetNotes() const { return m_notes; }
    CDate GetDate() const { return m_date; }
    CTimeValue GetTime() const { return m_time; }
    bool IsModified() const { return m_modified; }
    int GetIndex() const;
    bool operator==(const CPersChange& other) const
    {
        return m_username == other.m_username && m_notes == other.m_notes;
    }
    bool operator!=(const CPersChange& other) const { return !(*this == other); }

    void SetUsername(const std::string& username, bool silent);
    void SetNotes(const std::string& notes, bool silent);
    void SetDate(const CDate& date, bool silent);
    void SetTime(const CTimeValue& time, bool silent);
    // Raising the flag also raises the model's flag; lowering it does not.
    void SetModified(bool modified);
    void NotifyChange(uint32_t code);

    void WriteXml(TiXmlNode* parent) const;
    void ReadXml(const TiXmlNode* node);

private:
    std::string m_username;
    std::string m_notes;
    CDate m_date;
    CTimeValue m_time;
    CPersModel* m_model;
    // False on construction and changed only through SetModified.
    bool m_modified = false;
};
