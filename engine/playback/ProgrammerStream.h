#pragma once

#include "engine/core/AttributeVocabulary.h"
#include "engine/core/EnginePart.h"
#include "engine/core/Value.h"

#include <memory>
#include <string>
#include <vector>

class CFixtureSub;
class CProgrammer;
class CProgrammerChange;

// The programmer's values of one fixture sub (a fixture or a cell), one
// change per attribute kind, in the order they were set.
class CProgrammerStream : public CEnginePart
{
public:
    CProgrammerStream(CProgrammer* programmer, CFixtureSub* fixtureSub);
    ~CProgrammerStream() override;

    void HandleMacro(const CMacro& macro) override;
    CDigest ComputeDigest() override;

    CFixtureSub* GetFixtureSub() const { return m_fixtureSub; }
    int GetIndex() const;
    unsigned int GetCountChange() const { return static_cast<unsigned int>(m_changes.size()); }
    CProgrammerChange* GetChange(int index) const;
    CProgrammerChange* FindChange(UnitType unitType) const;
    int IndexOfChangeType(UnitType unitType) const;
    int IndexOfChange(const CProgrammerChange* change) const;
    // Set when a removal left the stream without changes; the programmer
    // deletes such a stream at its next tick.
    bool IsEmptied() const { return m_emptied; }
    std::string GetLabel() const;

    // The change of the kind, made when the stream has none yet.
    CProgrammerChange* SetChangeValue(UnitType unitType, const CValue& value);
    void RemoveChange(UnitType unitType);
    void ReapplyValues();
    void Clear();

    using CEnginePart::Notify;
    void Notify(uint32_t code);

private:
    CMacro MakeMessage(TCmdCommand command) const;

    CProgrammer* m_programmer;
    std::vector<std::unique_ptr<CProgrammerChange>> m_changes;
    CFixtureSub* m_fixtureSub;
    bool m_emptied = false;
};
