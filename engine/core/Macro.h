/*
 * Declares the macro record. A path level is reached either through the numbered accessor pairs or
 * through GetIndex and SetIndex, which take the level as a number and check it. Equality covers
 * every field, so two macros that differ only in one level are unequal.
 */
#pragma once

#include "engine/core/CmdVocabulary.h"
#include "engine/core/Value.h"

#include <cstdint>

// One message between the interface and the engine: a target class, a
// command, a path of seven levels below the class's manager and two values.
class CMacro
{
public:
    // Size of the path array; the numbered accessors assume exactly seven levels.
    static const int kLevels = 7;

    CMacro();
    CMacro(TCmdClass classId, TCmdCommand command);
    explicit CMacro(TCmdClass classId);
    // Explicit, so a class or command alone does not convert into a macro.
    explicit CMacro(TCmdCommand command);

    TCmdClass GetClassId() const { return m_classId; }
    void SetClassId(TCmdClass classId) { m_classId = classId; }
    TCmdCommand GetCommand() const { return m_command; }
    void SetCommand(TCmdCommand command) { m_command = command; }

    int32_t GetIndex(int level) const;
    void SetIndex(int level, int32_t index);

    int32_t GetIndex0() const { return m_path[0]; }
    int32_t GetIndex1() const { return m_path[1]; }
    int32_t GetIndex2() const { return m_path[2]; }
    int32_t GetIndex3() const { return m_path[3]; }
    int32_t GetIndex4() const { return m_path[4]; }
    int32_t GetIndex5() const { return m_path[5]; }
    int32_t GetIndex6() const { return m_path[6]; }
    void SetIndex0(int32_t index) { m_path[0] = index; }
    void SetIndex1(int32_t index) { m_path[1] = index; }
    void SetIndex2(int32_t index) { m_path[2] = index; }
    void SetIndex3(int32_t index) { m_path[3] = index; }
    void SetIndex4(int32_t index) { m_path[4] = index; }
    void SetIndex5(int32_t index) { m_path[5] = index; }
    void SetIndex6(int32_t index) { m_path[6] = index; }

    CValue GetValue() const { return m_value; }
    void SetValue(const CValue& value) { m_value = value; }
    // GetArgument and SetArgument are other names for the first value, not a separate field.
    CValue GetArgument() const { return m_value; }
    void SetArgument(const CValue& value) { m_value = value; }
    CValue GetSecondValue() const { return m_secondValue; }
    void SetSecondValue(const CValue& value) { m_secondValue = value; }
    void ClearValues();

    bool operator==(const CMacro& other) const;
    bool operator!=(const CMacro& other) const { return !(*this == other); }

private:
    TCmdClass m_classId = TCmdClass::Unknown;
    TCmdCommand m_command = TCmdCommand::Unknown;
    // Every level starts at -1, which is also what GetIndex returns for a level outside 0..6.
    int32_t m_path[kLevels] = {-1, -1, -1, -1, -1, -1, -1};
    CValue m_value;
    CValue m_secondValue;
};
