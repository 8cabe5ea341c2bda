#pragma once

#include "engine/core/NotifyCode.h"
#include "engine/cues/Cue.h"
#include "engine/cues/CueChange.h"
#include "engine/cues/CueList.h"
#include "engine/cues/CueListManager.h"
#include "engine/cues/CueStream.h"
#include "engine/cues/CueTarget.h"
#include "engine/patch/AttributeMerge.h"
#include "support/PatchTestSupport.h"
#include "util/XmlFile.h"

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

inline CTimeValue Secs(double seconds)
{
    CTimeValue time;
    time.SetSeconds(seconds);
    return time;
}

// A stepped engine with the factory library and one cue list held by the
// engine's cue-list manager. Tick runs a cue the way a playback runs its
// list: the cue advances by one engine tick, then the engine renders.
class CCueBench : public CPatchBench
{
public:
    static constexpr float kTick = 0.025f;

    CCueBench() { list = engine.GetCueListManager()->AddCueList("Cues", -1, true); }

    CFixture* Patch(const std::string& model, const std::string& mode = "-")
    {
        return Add("\"Generic\" \"" + model + "\" \"" + mode + "\"");
    }
    // A cue at the end of the list with fixed times, so the settings'
    // defaults play no part.
    CCue* AddCue(double delay = 0.0, double fadeIn = 1.0, double fadeOut = 1.0)
    {
        CCue* cue = list->InsertCue(-1, false, true);
        cue->SetDelay(Secs(delay), true);
        cue->SetFadeIn(Secs(fadeIn), true);
        cue->SetFadeOut(Secs(fadeOut), true);
        return cue;
    }
    void Tick(CCue* cue)
    {
        cue->Advance(kTick);
        engine.Tick();
    }
    void Run(CCue* cue, int ticks)
    {
        for (int i = 0; i < ticks; ++i)
        {
            Tick(cue);
        }
    }
    // The value the source holds in the fixture's merge of the kind, or
    // Unknown when it is not there.
    static CValue SourceValue(const CFixtureSub* sub, UnitType type, const void* source)
    {
        const CAttributeMerge* merge = sub->FindMerge(type);
        const int position = merge ? merge->FindSource(source) : -1;
        return position < 0 ? CValue() : merge->GetQueue()[static_cast<size_t>(position)].GetValue();
    }
    // The notifications of one class sent out since the last call.
    std::vector<CMacro> Notifications(TCmdClass classId)
    {
        std::vector<CMacro> found;
        for (const CMacro& macro : Outgoing())
        {
            if (macro.GetClassId() == classId && macro.GetCommand() == TCmdCommand::Notify)
            {
                found.push_back(macro);
            }
        }
        return found;
    }
    // The answers of the cue-list classes sent out since the last call.
    std::vector<CMacro> Answers()
    {
        std::vector<CMacro> found;
        for (const CMacro& macro : Outgoing())
        {
            const int classId = static_cast<int>(macro.GetClassId());
            if (classId >= 45 && classId <= 55 && macro.GetCommand() != TCmdCommand::Notify)
            {
                found.push_back(macro);
            }
        }
        return found;
    }
    static std::vector<uint32_t> Codes(const std::vector<CMacro>& macros)
    {
        std::vector<uint32_t> codes;
        for (const CMacro& macro : macros)
        {
            codes.push_back(macro.GetValue().GetUnsigned());
        }
        return codes;
    }

    CCueList* list = nullptr;
};

// Show-file text helpers.
inline std::string PrintXml(const TiXmlElement& element)
{
    TiXmlPrinter printer;
    printer.SetIndent("    ");
    element.Accept(&printer);
    return printer.CStr();
}

inline std::string ReadCueGolden(const std::string& name)
{
    std::ifstream file(std::string(TAVRIK_TEST_DATA) + "/cues/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Parses the text the way the program reads its files; the root element.
inline const TiXmlElement* ParseRoot(TiXmlDocument& document, const std::string& text)
{
    std::string error;
    EXPECT_TRUE(ParseXmlText(text, document, &error)) << error;
    return document.RootElement();
}
