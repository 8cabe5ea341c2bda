#pragma once

#include "engine/core/EnginePart.h"
#include "engine/personality/DmxFunction.h"

#include <cstdint>

class CPersSlot;
class CPersWheel;
class TiXmlNode;

// One channel-function range of a fixture type as an addressable engine
// object, owned either by a wheel or by one slot of a wheel. Output works
// on plain CDmxFunction copies (ToDmxFunction); this is the editable form.
class CPersRange : public CEnginePart
{
public:
    CPersRange(CPersSlot* slot, TCmdClass classId, const CDmxFunction& value);
    CPersRange(CPersWheel* wheel, TCmdClass classId, const CDmxFunction& value);
    ~CPersRange() override;

    void HandleMacro(const CMacro& macro) override;
    CDigest ComputeDigest() override;

    uint32_t GetOffset() const { return m_offset; }
    uint8_t GetFrom() const { return m_from; }
    uint8_t GetTo() const { return m_to; }
    ChannelFunction GetFunction() const { return m_function; }
    CDmxFunction ToDmxFunction() const;
    bool IsModified() const { return m_modified; }
    int GetIndex() const;

    void SetFrom(uint8_t from);
    void SetTo(uint8_t to);
    void Flip();
    void SetFunction(ChannelFunction function);
    void SetOffset(uint32_t offset, bool silent);
    void SetModified(bool modified);

    void NotifyProperty(uint32_t code);
    void WriteXml(TiXmlNode* parent);
    void ReadXml(const TiXmlNode* node);

private:
    void MarkOwnerChannelsStale();

    uint32_t m_offset;
    uint8_t m_from;
    uint8_t m_to;
    ChannelFunction m_function;
    CPersWheel* m_wheel = nullptr;
    CPersSlot* m_slot = nullptr;
    bool m_modified = false;
};
