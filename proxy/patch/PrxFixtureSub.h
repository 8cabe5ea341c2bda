#pragma once

#include "engine/core/AttributeVocabulary.h"
#include "engine/core/KeyedValue.h"
#include "engine/core/Value.h"
#include "proxy/core/PrxNode.h"
#include "proxy/personality/PrxPersRef.h"
#include "util/Colour16.h"
#include "util/Coordinate.h"

#include <cstdint>
#include <string>
#include <vector>

class CPrxFixture;
class CPrxPersManager;
class CPrxPersMode;
class CPrxPersModel;
class CPrxPersSub;

// The mirror of one fixture cell (class 21), and the base of the fixture
// mirror: the attribute values the engine has reported, the output of the
// five attributes the views draw directly (position, dimmer, iris and the
// colour mixes), and the personality reference that answers what the cell
// can do. Its name, "<fixture label> - [nn]", is how groups, programmer
// streams and the fixture selection refer to it. It has no setters.
class CPrxFixtureSub : public CPrxNode
{
public:
    // Unit types the engine mirrors: 0 to 59 (60, Parked, is no attribute).
    static constexpr uint32_t kUnitTypeCount = 60;
    // Attribute notices: 500 + the unit type.
    static constexpr uint32_t kCodeAttribute = 500;

    // A cell of the fixture.
    CPrxFixtureSub(CPrxFixture* parent, CPrxPersManager* persManager);

    CPrxFixture* GetParent() const { return m_parent; }
    // The parent fixture, or this object when it is a fixture itself.
    CPrxFixture* GetFixture();
    CPrxPersRef GetPersRef() const { return m_persRef; }
    const CPrxPersRef& PeekPersRef() const { return m_persRef; }
    CPrxPersManager* GetPersManager() const { return m_persManager; }

    // Position of the unit type in the attribute list; -1 when it was never
    // reported.
    int FindAttribute(uint32_t type) const;
    // The mirrored value, else the personality's default for the type.
    CValue GetAttribute(uint32_t type) const;
    // What the views show: the output of position, dimmer, iris and the
    // colour mixes, the mirrored value of every other type; Unknown for a
    // type never reported.
    CValue GetValue(uint32_t type) const;
    uint32_t GetCountAttribute() const { return static_cast<uint32_t>(m_attributes.size()); }
    // Dimmer is offered through the colour mix while the fixture's virtual
    // dimmer is on and the personality has no dimmer of its own.
    bool Supports(uint32_t type) const;
    bool HasColourMixRgb() const;
    bool HasColourMixWhite() const;

    CCoordinate GetOutputPosition() const { return m_outputPosition; }
    float GetOutputDimmer() const { return m_outputDimmer; }
    float GetOutputIris() const { return m_outputIris; }
    CColour16 GetOutputColour() const { return m_outputColour; }

    // Stores the reference when it differs and announces the change.
    void SetPersRef(const CPrxPersRef& reference);
    // A personality library proxy that has just become known: binds it when
    // the reference names it.
    void BindModel(CPrxPersModel* model);
    void BindMode(CPrxPersMode* mode);
    void BindSub(CPrxPersSub* sub);
    // Replaces or appends the value of the type and notifies 500 + type,
    // also when the value is unchanged.
    void StoreAttribute(uint32_t type, const CValue& value);

    virtual std::string GetLabel() const;
    // The reference has Colour RGB and no Dimmer.
    virtual bool CanVirtualDim() const;
    virtual void OnPersonalityChanged();
    virtual bool HasVirtualDimmer() const;

    CDigest ComputeDigest() override;

protected:
    // A fixture: a top-level entry of the fixture manager.
    CPrxFixtureSub(CPrxNode* owner, TCmdClass classId, CPrxPersManager* persManager);

    bool OnNotice(uint32_t code, const CMacro& notice) override;
    void TakeAnswer(const CMacro& answer) override;
    // An attribute answer or report: the output from the second value (kept
    // when that is Unknown), then the value. False for a type outside 0..59.
    bool TakeAttribute(const CMacro& answer);
    // Asks for every attribute the engine holds for this object.
    void RequestAttributes();
    // Asks for the one attribute a notice 500 + type names.
    void RequestAttribute(uint32_t code);

    CPrxPersRef m_persRef;

private:
    std::vector<CKeyedValue> m_attributes;
    CPrxPersManager* m_persManager;
    CCoordinate m_outputPosition;
    float m_outputDimmer = 0.0f;
    float m_outputIris = 0.0f;
    CColour16 m_outputColour;
    // Always -1, as the engine's: fed into the digest.
    int32_t m_cellNumber = -1;
    CPrxFixture* m_parent;
};
