#pragma once

// A stepped engine with the factory personalities, its real group manager
// and fixture selection, and helpers to patch dimmers and LED bars, send
// messages and read what went out.

#include "engine/playback/Group.h"
#include "engine/playback/GroupManager.h"
#include "engine/playback/GroupMember.h"
#include "engine/playback/SelectionFixture.h"
#include "support/PatchTestSupport.h"

#include <cstdint>
#include <string>
#include <vector>

class CGroupBench : public CPatchBench
{
public:
    CGroupBench() : groups(engine.GetGroupManager()), selection(engine.GetSelectionFixture()) { Outgoing(); }

    // One channel, Dimmer only.
    CFixture* Dimmer() { return Add("\"Generic\" \"Dimmer\" \"-\""); }
    // Four RGB cells, no dimmer or shutter of its own.
    CFixture* Bar() { return Add("\"Generic\" \"LED Bar\" \"12 Channel\""); }
    // A dimmer and a shutter on the fixture, four RGB cells.
    CFixture* Bar16() { return Add("\"Generic\" \"LED Bar\" \"16 Channel\""); }

    // The DMX level of a fixture's first channel after one tick.
    int Render(const CFixture* fixture)
    {
        engine.Tick();
        return Level(fixture->GetAddress().GetChannel());
    }

    // Sends one message through the inbox and returns what went out because
    // of it.
    std::vector<CMacro> Exchange(const CMacro& macro)
    {
        Outgoing();
        CMacroList list;
        list.Add(macro);
        engine.Submit(list);
        engine.ProcessIncoming();
        return Outgoing();
    }

    // The change codes of the Notify messages of one class, in order.
    static std::vector<uint32_t> Codes(const std::vector<CMacro>& macros, TCmdClass classId)
    {
        std::vector<uint32_t> codes;
        for (const CMacro& macro : macros)
        {
            if (macro.GetClassId() == classId && macro.GetCommand() == TCmdCommand::Notify)
            {
                codes.push_back(macro.GetValue().GetUnsigned());
            }
        }
        return codes;
    }

    // The messages of one class and command, in order.
    static std::vector<CMacro> Messages(const std::vector<CMacro>& macros, TCmdClass classId,
                                        TCmdCommand command)
    {
        std::vector<CMacro> found;
        for (const CMacro& macro : macros)
        {
            if (macro.GetClassId() == classId && macro.GetCommand() == command)
            {
                found.push_back(macro);
            }
        }
        return found;
    }

    static CMacro Message(TCmdClass classId, int command, int32_t level0 = -1, int32_t level1 = -1,
                          const CValue& value = CValue())
    {
        CMacro macro(classId, static_cast<TCmdCommand>(command));
        macro.SetIndex0(level0);
        macro.SetIndex1(level1);
        macro.SetValue(value);
        return macro;
    }

    // The labels of the groups, or of a group's members, in order.
    std::vector<std::string> GroupLabels() const
    {
        std::vector<std::string> labels;
        for (unsigned int i = 0; i < groups->GetCountGroup(); ++i)
        {
            labels.push_back(groups->GetGroup(static_cast<int>(i))->GetLabel());
        }
        return labels;
    }
    static std::vector<std::string> MemberLabels(const CGroup* group)
    {
        std::vector<std::string> labels;
        for (unsigned int i = 0; i < group->GetCountMember(); ++i)
        {
            labels.push_back(group->GetMember(static_cast<int>(i))->GetLabel());
        }
        return labels;
    }

    CGroupManager* groups;
    CSelectionFixture* selection;
};
