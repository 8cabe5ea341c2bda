#pragma once

#include "engine/core/AttributeVocabulary.h"
#include "engine/core/EnginePart.h"
#include "engine/core/Value.h"

class CProgrammerStream;

// One attribute value the operator set in the programmer for one fixture
// sub. The change itself is the programmer's source in the sub's merge of
// its kind: it joins when it is made and leaves when it is destroyed.
class CProgrammerChange : public CEnginePart
{
public:
    CProgrammerChange(CProgrammerStream* stream, UnitType unitType, const CValue& value);
    ~CProgrammerChange() override;

    void HandleMacro(const CMacro& macro) override;
    CDigest ComputeDigest() override;

    UnitType GetUnitType() const { return m_unitType; }
    CValue GetValue() const { return m_value; }
    int GetIndex() const;
    // Stores the value; the fixture sees it at the next programmer tick.
    void SetValue(const CValue& value);
    // Hands the value to the fixture sub again.
    void Reapply();

    // Lamp on, lamp off and reset are commands: the fixture acts on every
    // value it is handed, so they are handed over once per setting.
    static bool IsCommandType(UnitType type);

private:
    void Push();

    CProgrammerStream* m_stream;
    UnitType m_unitType;
    CValue m_value;
    bool m_commandPending = false;
};
