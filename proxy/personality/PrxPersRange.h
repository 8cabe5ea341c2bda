#pragma once

#include "engine/personality/ChannelFunction.h"
#include "engine/personality/DmxFunction.h"
#include "proxy/core/PrxNode.h"

#include <cstdint>

class CPrxPersSlot;
class CPrxPersWheel;

// The mirror of one DMX value range of a personality wheel (classes 22 to
// 25) or of a slot (26 to 29): on the channel at its offset from the
// fixture's start, the values from minimum to maximum mean its function.
// The refresh requests carry the mirrored values; the engine answers only
// those that differ.
class CPrxPersRange : public CPrxNode
{
public:
    CPrxPersRange(CPrxPersWheel* wheel, TCmdClass classId);
    CPrxPersRange(CPrxPersSlot* slot, TCmdClass classId);

    uint32_t GetOffset() const { return m_offset; }
    uint32_t GetMinimum() const { return m_minimum; }
    uint32_t GetMaximum() const { return m_maximum; }
    ChannelFunction GetFunction() const { return static_cast<ChannelFunction>(m_function); }
    CPrxPersWheel* GetWheel() const { return m_wheel; }
    CPrxPersSlot* GetSlot() const { return m_slot; }
    CDmxFunction ToDmxFunction() const;

    // Edits, each one undoable batch; nothing when the value is the same.
    void SetOffset(uint32_t offset);
    void SetMinimum(uint32_t minimum);
    void SetMaximum(uint32_t maximum);
    void SetMinMax(uint32_t minimum, uint32_t maximum);
    // Swaps minimum and maximum; its own undo.
    void Flip();
    // Back to the defaults, without telling the engine.
    void Reset();
    // The undo macros that give a just-added range this range's settings.
    void AppendRestore(CMacroList& list) const;

    CDigest ComputeDigest() override;

protected:
    bool OnNotice(uint32_t code, const CMacro& notice) override;
    void TakeAnswer(const CMacro& answer) override;

private:
    void TakeOffset(uint32_t offset);
    void TakeMinimum(uint32_t minimum);
    void TakeMaximum(uint32_t maximum);
    void MarkOwnerChannelsStale();
    void SendEdit(TCmdCommand command, const CValue& value, const CValue& second, const CValue& oldValue,
                  const CValue& oldSecond);

    CPrxPersWheel* m_wheel = nullptr;
    CPrxPersSlot* m_slot = nullptr;
    uint32_t m_offset = 0;
    uint8_t m_minimum = 0;
    uint8_t m_maximum = 255;
    uint32_t m_function;
};
