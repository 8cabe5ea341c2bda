#pragma once

#include "engine/Engine.h"
#include "engine/core/EngineReceiver.h"
#include "engine/core/NotifyCode.h"
#include "engine/cues/CueList.h"
#include "engine/cues/CueListManager.h"
#include "engine/cues/Stack.h"
#include "engine/cues/StackItem.h"
#include "engine/cues/StackList.h"
#include "engine/cues/StackListManager.h"
#include "support/PersTestSupport.h"
#include "util/XmlFile.h"

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

// A cue list that writes down what stacks ask of it ("A.Go", "A.Jump 3",
// "A.Release", "A.Level 0.40"), so stack tests see the requests without
// depending on how a cue list plays. Levels still reach the list itself.
class CRecordingCueList : public CCueList
{
public:
    CRecordingCueList(std::vector<std::string>& calls, CEngineServices* engine, CCueListManager* manager,
                      const std::string& label)
        : CCueList(engine, manager, nullptr, nullptr, label), m_calls(calls)
    {
    }

    void Go() override
    {
        m_calls.push_back(GetLabel() + ".Go");
        if (onGo)
        {
            onGo();
        }
    }
    void JumpTo(uint32_t cue) override { m_calls.push_back(GetLabel() + ".Jump " + std::to_string(cue)); }
    void Release() override { m_calls.push_back(GetLabel() + ".Release"); }
    void SetLevel(float level) override
    {
        char text[32];
        std::snprintf(text, sizeof(text), "%.2f", static_cast<double>(level));
        m_calls.push_back(GetLabel() + ".Level " + text);
        CCueList::SetLevel(level);
    }

    // Runs after a go is written down: lets a test act at the moment a
    // stack starts the list.
    std::function<void()> onGo;

private:
    std::vector<std::string>& m_calls;
};

// A stepped engine with its own cue-list and stack-list managers, recording
// cue lists that report their deletion to that engine, and the messages the
// engine sends out.
class CStackBench
{
public:
    static constexpr float kTick = 0.025f;

    CStackBench() : engine(CEngine::Stepped())
    {
        engine.SetProxy(&receiver);
        cueLists = engine.GetCueListManager();
        stacks = engine.GetStackListManager();
    }
    ~CStackBench()
    {
        fakes.clear();
        engine.SetProxy(nullptr);
    }

    CRecordingCueList* Fake(const std::string& label)
    {
        fakes.emplace_back(new CRecordingCueList(calls, &engine, cueLists, label));
        return fakes.back().get();
    }
    // A stack list of the engine's manager whose stacks start the given
    // lists, one stack per entry.
    CStackList* List(const std::vector<std::vector<CCueList*>>& stackLists, const std::string& label = "")
    {
        CStackList* list = stacks->AddStackList(label, -1, true);
        for (const std::vector<CCueList*>& lists : stackLists)
        {
            CStack* stack = list->AddStack(-1, true);
            for (CCueList* cueList : lists)
            {
                stack->AddItem(cueList, true);
            }
        }
        return list;
    }
    // One engine tick in which the playback that holds the list advances it.
    void Tick(CStackList* list, int ticks = 1)
    {
        for (int i = 0; i < ticks; ++i)
        {
            engine.Tick();
            list->Advance(kTick);
        }
    }
    // What the cue lists were asked since the last call; levels only when
    // asked for.
    std::vector<std::string> Calls(bool withLevels = false)
    {
        std::vector<std::string> found;
        for (const std::string& call : calls)
        {
            if (withLevels || call.find(".Level ") == std::string::npos)
            {
                found.push_back(call);
            }
        }
        calls.clear();
        return found;
    }
    // The level calls alone.
    std::vector<std::string> Levels()
    {
        std::vector<std::string> found;
        for (const std::string& call : calls)
        {
            if (call.find(".Level ") != std::string::npos)
            {
                found.push_back(call);
            }
        }
        calls.clear();
        return found;
    }
    // The messages the engine sent out, emptying the outbox.
    std::vector<CMacro> Outgoing()
    {
        engine.DeliverOutgoing(0.0f);
        std::vector<CMacro> macros = receiver.macros;
        receiver.macros.clear();
        return macros;
    }
    // The change codes of the notifications of one class sent out.
    std::vector<uint32_t> Codes(TCmdClass classId)
    {
        std::vector<uint32_t> codes;
        for (const CMacro& macro : Outgoing())
        {
            if (macro.GetClassId() == classId && macro.GetCommand() == TCmdCommand::Notify)
            {
                codes.push_back(macro.GetValue().GetUnsigned());
            }
        }
        return codes;
    }
    // Hands one message to the engine as the interface does, and runs the
    // tick that executes it; the answers of the stack classes. Everything
    // sent out stays for Outgoing and Codes.
    std::vector<CMacro> Send(const CMacro& macro)
    {
        engine.DeliverOutgoing(0.0f);
        const size_t before = receiver.macros.size();
        CMacroList list;
        list.Add(macro);
        engine.Submit(list);
        engine.Tick();
        engine.DeliverOutgoing(0.0f);
        std::vector<CMacro> answers;
        for (size_t i = before; i < receiver.macros.size(); ++i)
        {
            const CMacro& sent = receiver.macros[i];
            const int classId = static_cast<int>(sent.GetClassId());
            if (sent.GetCommand() != TCmdCommand::Notify && classId >= 74 && classId <= 77)
            {
                answers.push_back(sent);
            }
        }
        return answers;
    }
    static CMacro Message(TCmdClass classId, TCmdCommand command, const CValue& value = CValue(),
                          int index0 = -1, int index1 = -1, int index2 = -1)
    {
        CMacro macro(classId, command);
        macro.SetValue(value);
        macro.SetIndex0(index0);
        macro.SetIndex1(index1);
        macro.SetIndex2(index2);
        return macro;
    }

    class CReceiver : public CEngineReceiver
    {
    public:
        void Dispatch(const CMacroList& list) override
        {
            for (unsigned int i = 0; i < list.GetCount(); ++i)
            {
                macros.push_back(list.GetMacro(i));
            }
        }
        std::vector<CMacro> macros;
    };

    CCapturedLogger log;
    CEngine engine;
    CReceiver receiver;
    std::vector<std::string> calls;
    CCueListManager* cueLists = nullptr;
    CStackListManager* stacks = nullptr;
    std::vector<std::unique_ptr<CRecordingCueList>> fakes;
};

inline CTimeValue StackSeconds(double seconds)
{
    CTimeValue time;
    time.SetSeconds(seconds);
    return time;
}

// The section as the show file holds it.
inline std::string PrintSection(const TiXmlElement& element)
{
    TiXmlPrinter printer;
    printer.SetIndent("    ");
    element.Accept(&printer);
    return printer.CStr();
}

inline std::string WriteStackLists(CStackListManager& manager)
{
    TiXmlElement section("stacklists");
    manager.WriteXml(&section);
    return PrintSection(section);
}

// Reads the text the way the program reads its files.
inline void ReadStackLists(CStackListManager& manager, const std::string& text)
{
    TiXmlDocument document;
    std::string error;
    ASSERT_TRUE(ParseXmlText(text, document, &error)) << error;
    manager.ReadXml(document.RootElement());
}

inline std::string ReadStackGolden(const std::string& name)
{
    std::ifstream file(std::string(TAVRIK_TEST_DATA) + "/stacks/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
