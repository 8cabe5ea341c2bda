#pragma once

#include "engine/actions/ActionTask.h"

class CSelectionFixture;

// A task on the fixture selection: select all, clear, step to the next or
// previous fixture, and the highlight and wiggle buttons.
class CActionTaskSelection : public CActionTask
{
public:
    CActionTaskSelection(CAction* action, CSelectionFixture* selection);
    ~CActionTaskSelection() override;

    void Execute(const CValue& value, uint32_t depth) override;
    void ReadXml(const TiXmlElement* element) override;
    void WriteXml(TiXmlElement* element) override;
    void BuildFunctions() override;
    void ConfigureArguments() override;
    void CopyFrom(const CActionTask& other) override;

    uint32_t GetCommand() const { return m_command; }
    void SetCommand(uint32_t command);

private:
    // The press state the highlight and wiggle buttons get; false when the
    // value gives none.
    bool ReadButton(const CValue& value, bool& pressed) const;

    CSelectionFixture* m_selection = nullptr;
    uint32_t m_command = scSet;
};
