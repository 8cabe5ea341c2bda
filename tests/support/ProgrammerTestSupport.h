#pragma once

#include "engine/personality/PersManager.h"
#include "engine/playback/Programmer.h"
#include "engine/playback/ProgrammerChange.h"
#include "engine/playback/ProgrammerStream.h"
#include "engine/playback/SelectionFixture.h"
#include "support/PatchTestSupport.h"

#include <boost/filesystem.hpp>

#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

// Personality texts of the factory fixtures the programmer tests patch.
const char* const kGenericDimmer = "\"Generic\" \"Dimmer\" \"-\"";
const char* const kGenericSpot = "\"Generic\" \"Spot\" \"Standard\"";
const char* const kGenericProfile = "\"Generic\" \"Profile\" \"-\"";
const char* const kGenericRgbw = "\"Generic\" \"RGBW PAR\" \"-\"";
// Fixtures the factory file does not have: four custom channels, and
// colour, gobo and prism wheels without a single slot.
const char* const kCustomFour = "\"Bench\" \"Custom Four\" \"-\"";
const char* const kSlotless = "\"Bench\" \"Slotless\" \"-\"";

// A stepped engine with the factory library, for driving the programmer
// the way the interface and the action tasks do.
class CProgrammerBench : public CPatchBench
{
public:
    CProgrammerBench()
    {
        const boost::filesystem::path file = temp.Path() / "Personalities" / "Factory" / "Bench.xml";
        std::ofstream out(file.string(), std::ios::binary);
        out << "<?xml version=\"1.0\" ?>\n<personalities>\n<manufacturer label=\"Bench\">\n"
            << "<model label=\"Custom Four\" class=\"Dimmer\">";
        for (int i = 0; i < 4; ++i)
        {
            out << "<part attribute=\"Custom\"><range function=\"Control\" offset=\"" << i
                << "\">0,255</range></part>";
        }
        out << "</model>\n<model label=\"Slotless\" class=\"Yoke spot\">"
            << "<part attribute=\"Colour\"><range function=\"Scroll\" offset=\"0\">128,255</range></part>"
            << "<part attribute=\"Gobo\"><range function=\"Scroll\" offset=\"1\">200,255</range></part>"
            << "<part attribute=\"Prism\"><range function=\"Rotate CW\" offset=\"2\">10,127</range></part>"
            << "</model>\n</manufacturer>\n</personalities>\n";
        out.close();
        engine.GetPersManager()->LoadFile(file, false);
        programmer = engine.GetProgrammer();
        selection = engine.GetSelectionFixture();
        Outgoing();
    }

    CFixture* Patch(const std::string& text)
    {
        CFixture* fixture = Add(text);
        EXPECT_NE(nullptr, fixture) << text;
        // Nothing for the engine's autosave to write into the working folder
        // when a test runs many seconds of ticks.
        patch->SetModified(false);
        return fixture;
    }
    void Select(std::initializer_list<CFixtureSub*> subs)
    {
        selection->Clear();
        for (CFixtureSub* sub : subs)
        {
            selection->Add(sub);
        }
    }
    void Ticks(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            engine.Tick();
        }
    }
    // A message of the programmer's classes, handled within one tick.
    void SendProgrammer(TCmdClass classId, TCmdCommand command, std::initializer_list<int32_t> path,
                        const CValue& value = CValue(), const CValue& second = CValue())
    {
        CMacro macro(classId, command);
        int level = 0;
        for (int32_t index : path)
        {
            macro.SetIndex(level++, index);
        }
        macro.SetValue(value);
        macro.SetSecondValue(second);
        Send(macro);
    }
    void Command(int command, const CValue& value = CValue())
    {
        SendProgrammer(TCmdClass::Programmer, static_cast<TCmdCommand>(command), {}, value);
    }

    // The messages of the programmer's classes sent out since the last call.
    std::vector<CMacro> ProgrammerMessages()
    {
        std::vector<CMacro> found;
        for (const CMacro& macro : Outgoing())
        {
            const TCmdClass id = macro.GetClassId();
            if (id == TCmdClass::Programmer || id == TCmdClass::ProgrammerStream ||
                id == TCmdClass::ProgrammerChange)
            {
                found.push_back(macro);
            }
        }
        return found;
    }
    // The change codes the programmer itself raised since the last call.
    std::vector<uint32_t> Codes()
    {
        std::vector<uint32_t> codes;
        for (const CMacro& macro : ProgrammerMessages())
        {
            if (macro.GetClassId() == TCmdClass::Programmer && macro.GetCommand() == TCmdCommand::Notify)
            {
                codes.push_back(macro.GetValue().GetUnsigned());
            }
        }
        return codes;
    }

    CProgrammerChange* Change(const CFixtureSub* sub, UnitType type) const
    {
        CProgrammerStream* stream = programmer->FindStreamBySub(sub);
        return stream ? stream->FindChange(type) : nullptr;
    }
    // The programmer's value of an attribute; an empty value without one.
    CValue Value(const CFixtureSub* sub, UnitType type) const
    {
        const CProgrammerChange* change = Change(sub, type);
        return change ? change->GetValue() : CValue();
    }

    CProgrammer* programmer = nullptr;
    CSelectionFixture* selection = nullptr;
};
