#pragma once

#include "proxy/core/PrxNode.h"

#include <string>

class CPrxMidiManager;

// What the MIDI input, output and map mirrors share: a label the engine
// reports (a device name, or a map's label with "[USER]" before a user
// map's), asked for on every notice but the end and modified ones and
// announced with code 0 on every answer.
class CPrxMidiEntry : public CPrxNode
{
public:
    CPrxMidiEntry(CPrxMidiManager* manager, TCmdClass classId);

    std::string GetLabel() const { return m_label; }

protected:
    const CPrxNoticeTable& GetNoticeTable() const override;
    void TakeAnswer(const CMacro& answer) override;

private:
    std::string m_label;
};
