#pragma once

#include "engine/actions/ActionVocabulary.h"
#include "engine/core/Subject.h"
#include "engine/core/Value.h"

#include <cstdint>
#include <set>
#include <string>

class CAction;
class TiXmlElement;

// One step an action performs when it runs: what it works on (its type),
// how it applies the trigger's value (its function, out of the functions
// its feature allows) and two typed arguments for the fixed values of Set
// and Toggle. Only the action's task factory creates tasks.
class CActionTask : public CSubject
{
public:
    CActionTask(CAction* action, uint32_t type);
    ~CActionTask() override;
    CActionTask(const CActionTask&) = delete;
    CActionTask& operator=(const CActionTask&) = delete;

    virtual bool IsModified() const { return m_modified; }
    virtual void Advance(float seconds);
    // The value that came with the trigger; depth is the action's plus one.
    virtual void Execute(const CValue& value, uint32_t depth) = 0;
    // Index 0 is the first argument, any other the second.
    virtual void SetArgument(uint32_t index, const CValue& value);
    virtual void SetModified(bool modified);
    virtual void ReadXml(const TiXmlElement* element);
    virtual void WriteXml(TiXmlElement* element);
    // Refills the functions the current feature allows.
    virtual void BuildFunctions() = 0;
    // Gives the arguments the kinds the function and feature use.
    virtual void ConfigureArguments() = 0;
    // Takes the other task's function, allowed functions and arguments;
    // tasks with a feature take the feature first.
    virtual void CopyFrom(const CActionTask& other);

    uint32_t GetType() const { return m_type; }
    CAction* GetAction() const { return m_action; }
    int IndexInAction() const;
    uint32_t GetFunction() const { return m_function; }
    // Not checked against the allowed functions; see CheckFunction.
    void SetFunction(uint32_t function);
    // Keeps an allowed function, else takes the lowest allowed one, else
    // Unknown.
    void CheckFunction();
    const std::set<uint32_t>& GetFunctions() const { return m_functions; }
    CValue GetArgument(uint32_t index) const;
    void SetArgumentText(const std::string& text);

protected:
    // How the handlers read a trigger value. Pressed: a Float above 0.5 or a
    // true Bool; false when the value is of another kind.
    static bool ReadPressed(const CValue& value, bool& pressed);
    // The same with the value inverted (1 - Float, the Bool negated).
    static bool ReadPressedInverted(const CValue& value, bool& pressed);
    // Not a release: a Float above 0, a true Bool, or any other kind.
    static bool IsOn(const CValue& value);
    // The value as a MIDI data byte: a Float level scaled back to its byte,
    // any other kind its unsigned number.
    static uint32_t DataByteOf(const CValue& value);
    // The signed step of a relative encoder: the low six bits, negative
    // when bit 0x40 is set.
    static int32_t EncoderSteps(uint32_t data);

    std::set<uint32_t> m_functions;
    uint32_t m_function = tfSet;
    CValue m_arguments[2];

private:
    CAction* m_action = nullptr;
    bool m_modified = false;
    uint32_t m_type = tkUnknown;
};
