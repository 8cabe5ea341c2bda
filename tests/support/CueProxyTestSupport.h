#pragma once

// Reading what the cue-list and stack-list proxies send: each macro as one
// line of text ("46 SetLabel @0 = String A"), the do part and the undo part
// of a batch, and the engine's answers that build a small mirror.

#include "engine/core/CmdVocabulary.h"
#include "engine/core/MacroList.h"
#include "engine/core/Value.h"
#include "support/ProxyTestSupport.h"

#include <cstdio>
#include <string>
#include <vector>

// "<class> <command> @<levels> = <type> <value> | <type> <value>", with the
// path cut after its last used level and the second value only when set.
inline std::string MacroText(const CMacro& macro)
{
    const auto valueText = [](const CValue& value)
    {
        std::string text = CValue::GetTypeName(value.GetType()) + " ";
        if (value.GetType() == vtFloat)
        {
            char number[32];
            std::snprintf(number, sizeof(number), "%g", static_cast<double>(value.GetFloat()));
            text += number;
        }
        else if (value.GetType() == vtTime)
        {
            text += value.GetTime().GetStorageText();
        }
        else
        {
            text += value.GetDisplayText();
        }
        return text;
    };
    // Commands without a name of their own by number.
    std::string command = GetCmdCommandName(static_cast<int>(macro.GetCommand()));
    if (command.empty() || command == "todo")
    {
        command = std::to_string(static_cast<int>(macro.GetCommand()));
    }
    std::string text = std::to_string(static_cast<int>(macro.GetClassId())) + " " + command;
    int last = -1;
    for (int level = 0; level < CMacro::kLevels; ++level)
    {
        if (macro.GetIndex(level) != -1)
        {
            last = level;
        }
    }
    if (last >= 0)
    {
        text += " @";
        for (int level = 0; level <= last; ++level)
        {
            text += (level ? "," : "") + std::to_string(macro.GetIndex(level));
        }
    }
    if (macro.GetValue().GetType() != vtUnknown)
    {
        text += " = " + valueText(macro.GetValue());
    }
    if (macro.GetSecondValue().GetType() != vtUnknown)
    {
        text += " | " + valueText(macro.GetSecondValue());
    }
    return text;
}

inline std::vector<std::string> DoText(const CMacroList& list)
{
    std::vector<std::string> lines;
    for (unsigned int i = 0; i < list.GetCount(); ++i)
    {
        lines.push_back(MacroText(list.GetMacro(i)));
    }
    return lines;
}

inline std::vector<std::string> UndoText(CMacroList list)
{
    list.Invert();
    return DoText(list);
}

// Every macro of the batches as text, in order.
inline std::vector<std::string> SentText(const std::vector<CMacroList>& batches)
{
    std::vector<std::string> lines;
    for (const CMacroList& list : batches)
    {
        for (const std::string& line : DoText(list))
        {
            lines.push_back(line);
        }
    }
    return lines;
}

// An answer of the engine to one object of the branch.
inline CMacro CueAnswer(TCmdClass classId, TCmdCommand command, const CValue& value, int level0 = -1,
                        int level1 = -1, int level2 = -1, int level3 = -1)
{
    CMacro macro = CProxyRootBench::Macro(classId, command, value, level0, level1, level2);
    macro.SetIndex(3, level3);
    return macro;
}
