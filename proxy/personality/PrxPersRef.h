#pragma once

#include "engine/core/AttributeVocabulary.h"
#include "engine/core/Value.h"
#include "engine/personality/ChannelFunction.h"

#include <cstdint>
#include <string>

class CPrxPersManager;
class CPrxPersManufacturer;
class CPrxPersMode;
class CPrxPersModel;
class CPrxPersSub;

// The interface's name for one fixture type. Until the personality mirror
// exists it binds nothing and keeps the three names it was given, which is
// what its text, and so every fixture digest, is made of.
class CPrxPersRef
{
public:
    CPrxPersRef() = default;

    bool Equals(const CPrxPersRef& other) const;
    bool Differs(const CPrxPersRef& other) const { return !Equals(other); }

    CPrxPersManufacturer* GetManufacturer() const { return m_manufacturer; }
    CPrxPersModel* GetModel() const { return m_model; }
    CPrxPersMode* GetMode() const { return m_mode; }
    CPrxPersSub* GetSub() const { return m_sub; }
    bool IsComplete() const { return false; }
    bool SetSubIndex(int index);
    bool SetFromText(const std::string& text, CPrxPersManager* manager, bool user);
    std::string GetText() const;
    uint32_t GetCountSub() const { return 0; }
    uint32_t GetFootprint() const { return 0; }
    bool Supports(UnitType type) const { return false; }
    bool HasFunction(UnitType type, ChannelFunction function) const { return false; }
    bool HasColourMixRgb() const { return false; }
    bool HasColourMixWhite() const { return false; }
    CValue GetDefaultValue(UnitType type) const;
    bool OnModelCreated(CPrxPersModel* model) { return false; }
    bool OnModeCreated(CPrxPersMode* mode) { return false; }
    bool OnSubCreated(CPrxPersSub* sub) { return false; }

private:
    CPrxPersManufacturer* m_manufacturer = nullptr;
    CPrxPersModel* m_model = nullptr;
    CPrxPersMode* m_mode = nullptr;
    CPrxPersSub* m_sub = nullptr;
    std::string m_manufacturerName;
    std::string m_modelName;
    std::string m_modeName;
    int32_t m_subIndex = -1;
};
