#pragma once

#include "engine/core/AttributeVocabulary.h"
#include "engine/core/EnginePart.h"
#include "engine/core/Value.h"

#include <map>
#include <string>

class CCueList;
class CFixtureManager;
class CFixtureSub;
class TiXmlElement;
class TiXmlNode;

// One fixture or cell that a cue list plays on, known by its name so that
// the list survives the fixture being deleted and patched again. It keeps
// the last value the list's cues gave each attribute, as given, and hands
// it to the fixture as one source among the fixture's sources, shaped by
// the list's level and flash.
class CCueTarget : public CEnginePart
{
public:
    CCueTarget(CCueList* list, const std::string& label, TCmdClass notifyClass, CFixtureManager* fixtures);
    ~CCueTarget() override;

    void HandleMacro(const CMacro& macro) override;
    CDigest ComputeDigest() override;

    int GetIndex() const;
    CCueList* GetCueList() const { return m_cueList; }
    const std::string& GetLabel() const { return m_label; }
    void SetLabel(const std::string& label, bool silent);
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified);

    // Binding to the fixture or cell of the label.
    CFixtureSub* GetFixtureSub() const { return m_sub; }
    void Bind(bool silent);
    // Forgets the sub without touching it: it is being destroyed.
    void Unbind() { m_sub = nullptr; }

    // Values.
    void SetValue(UnitType attribute, const CValue& value);
    CValue GetValue(UnitType attribute) const;
    void ReleaseAttribute(UnitType attribute);
    void Clear();
    // Outputs the stored value of the kind again, or every stored value for
    // no-attribute (60).
    void PushStored(UnitType attribute);
    void RenewSources();
    void Output(UnitType attribute, const CValue& value);
    uint32_t GetCountStored() const { return static_cast<uint32_t>(m_values.size()); }

    // The "target" element: the label as its text.
    void WriteXml(TiXmlElement* element) const;
    void ReadXml(const TiXmlNode* node);

    using CEnginePart::Notify;
    void Notify(uint32_t code);

private:
    // Whether another target of the list has the label, in any letter case.
    bool IsLabelTaken(const std::string& label) const;

    bool m_modified = true;
    CCueList* m_cueList;
    std::string m_label;
    CFixtureSub* m_sub = nullptr;
    std::map<UnitType, CValue> m_values;
    TCmdClass m_notifyClass;
    CFixtureManager* m_fixtures;
};
