#pragma once

#include "proxy/core/PrxNode.h"
#include "util/Date.h"
#include "util/TimeValue.h"

#include <cstdint>
#include <string>

class CPrxPersModel;

// The mirror of one entry of a model's change log (class 15, path
// [manufacturer, model, entry]): who changed the model, the notes, and when.
class CPrxPersChange : public CPrxNode
{
public:
    explicit CPrxPersChange(CPrxPersModel* model);

    CPrxPersModel* GetModel() const;
    std::string GetUser() const { return m_user; }
    std::string GetNotes() const { return m_notes; }
    // The day number; -2 when there is none.
    int32_t GetDate() const { return m_date; }
    CTimeValue GetTime() const { return m_time; }

    CDigest ComputeDigest() override;

protected:
    const CPrxNoticeTable& GetNoticeTable() const override;
    void TakeAnswer(const CMacro& answer) override;

private:
    std::string m_user;
    std::string m_notes;
    int32_t m_date = CDate::kNotADate;
    CTimeValue m_time;
};
