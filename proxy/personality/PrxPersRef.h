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
class CPrxPersWheel;

// The interface's name for one fixture type: manufacturer, model and mode
// of the personality mirror, optionally one cell, with the names it was
// bound by. A plain value, copied freely; fixture mirrors, the clipboard
// and the views hold them.
//
// A reference never dangles: when a manufacturer, model, mode or cell
// mirror goes (a count shrink, a rebuilt manufacturer), every reference
// pointing at it lets go of it and what lies below, keeping its names and
// cell index, and binds again by name when the mirror comes back (the
// On...Created offers). Until it is whole again its text stays the one it
// was bound by, so the digests of the fixtures that hold it stay equal to
// the engine's.
class CPrxPersRef
{
public:
    // The name of the maker's built-in matrix pseudo-model.
    static const char* const kInternalMatrixManufacturer;
    static const char* const kInternalMatrixModel;

    CPrxPersRef();
    CPrxPersRef(const CPrxPersRef& other);
    // The personality chooser's result: no cell, no names.
    CPrxPersRef(CPrxPersManufacturer* manufacturer, CPrxPersModel* model, CPrxPersMode* mode);
    ~CPrxPersRef();
    CPrxPersRef& operator=(const CPrxPersRef& other);
    void Assign(const CPrxPersRef& other);

    // The four pointers and the manufacturer name; model and mode names and
    // the cell index do not count.
    bool Equals(const CPrxPersRef& other) const;
    bool Differs(const CPrxPersRef& other) const { return !Equals(other); }

    CPrxPersManufacturer* GetManufacturer() const { return m_manufacturer; }
    CPrxPersModel* GetModel() const { return m_model; }
    CPrxPersMode* GetMode() const { return m_mode; }
    CPrxPersSub* GetSub() const { return m_sub; }
    std::string GetManufacturerName() const { return m_manufacturerName; }
    std::string GetModelName() const { return m_modelName; }
    std::string GetModeName() const { return m_modeName; }
    int GetSubIndex() const { return m_subIndex; }
    // The bound manufacturer's user flag; false without one.
    bool IsUser() const;
    // The group the reference names: the bound manufacturer's, else the
    // one it was parsed in or last bound in. A reference whose library is
    // not mirrored yet still names a user personality.
    bool IsUserGroup() const;

    bool IsComplete() const;
    bool SetSubIndex(int index);
    // Parses the engine's text ("Mfr" "Model" "Mode") and binds by the names
    // among the user or the factory manufacturers; true when complete.
    bool SetFromText(const std::string& text, CPrxPersManager* manager, bool user);
    // The text the engine gives the same reference: each bound label in
    // double quotes, a missing manufacturer or model adding nothing and a
    // missing mode giving "-".
    std::string GetText() const;

    uint32_t GetCountSub() const;
    uint32_t GetFootprint() const;
    uint32_t GetFixtureClass() const;
    CPrxPersWheel* FindWheel(UnitType type) const;
    bool Supports(UnitType type) const;
    bool HasFunction(UnitType type, ChannelFunction function) const;
    CPrxPersWheel* GetWheel(uint32_t unitClass, uint32_t n) const;
    bool HasColourMixRgb() const;
    bool HasColourMixWhite() const;
    CValue GetDefaultValue(UnitType type) const;

    // Late binding; true when something was bound. A model also binds its
    // manufacturer when the reference lost it and the label and group match.
    bool OnModelCreated(CPrxPersModel* model);
    bool OnModeCreated(CPrxPersMode* mode);
    bool OnSubCreated(CPrxPersSub* sub);

    void SetManufacturer(CPrxPersManufacturer* manufacturer) { m_manufacturer = manufacturer; }
    bool SetModelName(const std::string& name);
    bool SetModeName(const std::string& name);
    uint32_t GetMatrixColumns() const;
    uint32_t GetMatrixRows() const;
    uint32_t GetMatrixMapping() const;
    bool IsInternalMatrix() const;

    // Called by a manufacturer, model, mode or cell mirror that goes: every
    // reference lets go of it.
    static void ReleaseObject(const void* object);

private:
    std::string BuildText() const;
    // Drops the kept text once the bound objects spell it.
    void KeepTextIfIncomplete();
    void Register();
    void Unregister();

    CPrxPersManufacturer* m_manufacturer = nullptr;
    CPrxPersModel* m_model = nullptr;
    CPrxPersMode* m_mode = nullptr;
    CPrxPersSub* m_sub = nullptr;
    std::string m_manufacturerName;
    std::string m_modelName;
    std::string m_modeName;
    int m_subIndex = -1;
    // The group the manufacturer was bound in, to bind it again by name.
    bool m_userGroup = false;
    // The text the reference was last bound by, while it is not whole.
    std::string m_keptText;
};
