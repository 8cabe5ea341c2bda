#pragma once

#include "engine/core/AttributeVocabulary.h"
#include "engine/personality/ChannelFunction.h"
#include "engine/personality/FixtureVocabulary.h"

#include <cstdint>
#include <string>

class CPersManager;
class CPersManufacturer;
class CPersMode;
class CPersModel;
class CPersSub;
class CPersWheel;
class CValue;

// A fixture's pointer into the personality library: manufacturer, model,
// mode and, for one cell, the cell. A plain value that owns nothing; the
// library tells the patch before it deletes what a reference points to.
class CPersRef
{
public:
    CPersRef() = default;

    void Clear();
    void Set(CPersManufacturer* manufacturer, CPersModel* model, CPersMode* mode);
    CPersManufacturer* GetManufacturer() const { return m_manufacturer; }
    CPersModel* GetModel() const { return m_model; }
    CPersMode* GetMode() const { return m_mode; }
    CPersSub* GetSub() const { return m_sub; }
    void SetManufacturer(CPersManufacturer* manufacturer) { m_manufacturer = manufacturer; }
    void SetModel(CPersModel* model) { m_model = model; }
    void SetMode(CPersMode* mode) { m_mode = mode; }
    void SetSub(CPersSub* sub) { m_sub = sub; }
    bool operator==(const CPersRef& other) const;
    bool operator!=(const CPersRef& other) const { return !(*this == other); }

    // "manufacturer" "model" "mode", each label in double quotes; a missing
    // mode is written "-".
    std::string GetText() const;
    // Binds by the labels of a text of that form, ignoring case, among the
    // user or the factory manufacturers. Loads the manufacturer's models
    // when needed.
    void Bind(const std::string& text, CPersManager* manager, bool user);
    // The labels of a text of that form; false when it holds no manufacturer.
    static bool SplitText(const std::string& text, std::string& manufacturer, std::string& model,
                          std::string& mode);

    bool IsComplete() const;
    uint32_t GetFootprint() const;
    uint32_t GetCountCell() const;
    FixtureClass GetFixtureClass() const;
    CPersWheel* FindWheel(UnitType type) const;
    bool Supports(UnitType type) const;
    bool HasFunction(UnitType type, ChannelFunction function) const;
    bool CanVirtualDim() const;
    // The value an attribute has when nothing drives it: Colour 1 to 3 rest
    // on the first slot of their wheel (opaque white without one), the
    // others on the attribute vocabulary's default (an empty value for the
    // types that have none).
    CValue GetDefaultValue(UnitType type) const;
    uint32_t GetMatrixWidth() const;
    uint32_t GetMatrixMapping() const;

private:
    CPersManufacturer* m_manufacturer = nullptr;
    CPersModel* m_model = nullptr;
    CPersMode* m_mode = nullptr;
    CPersSub* m_sub = nullptr;
};
