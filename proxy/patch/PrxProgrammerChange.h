#pragma once

#include "engine/core/Value.h"
#include "proxy/core/PrxNode.h"

#include <cstdint>

class CPrxProgrammerStream;

// The mirror of one programmer value (class 58): a unit type and its value
// for the stream's fixture or cell. It sends nothing of its own.
class CPrxProgrammerChange : public CPrxNode
{
public:
    // What a change made by a count shows until its answers arrive.
    static constexpr uint32_t kUnknownType = 60;
    static constexpr int kCodeUnitType = 500;

    explicit CPrxProgrammerChange(CPrxProgrammerStream* stream, uint32_t unitType = kUnknownType);

    CPrxProgrammerStream* GetStream() const { return m_stream; }
    uint32_t GetAttribute() const { return m_unitType; }
    CValue GetValue() const { return m_value; }

    CDigest ComputeDigest() override;

protected:
    bool OnNotice(uint32_t code, const CMacro& notice) override;
    void TakeAnswer(const CMacro& answer) override;

private:
    CPrxProgrammerStream* m_stream;
    uint32_t m_unitType;
    CValue m_value;
};
