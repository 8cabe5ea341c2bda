#pragma once

// A proxy root over a stepped engine that is never ticked: tests hand the
// root macros as if the engine had sent them and read what the proxies ask
// back, one interface frame at a time.

#include "engine/Engine.h"
#include "engine/core/Observer.h"
#include "engine/core/Value.h"
#include "platform/Folders.h"
#include "proxy/ProxyTavrik.h"
#include "support/CapturedLog.h"
#include "support/TempFolder.h"

#include <functional>
#include <vector>

// Records every code a subject announces (and, on request, stops
// observing a subject at its end, as widgets do).
class CCodeRecorder : public CObserver
{
public:
    void Update(CSubject* subject, int code) override
    {
        codes.push_back(code);
        if (code == 6 && dropOnRelease)
        {
            Unobserve(subject);
        }
        if (onUpdate)
        {
            onUpdate(subject, code);
        }
    }
    std::vector<int> Take()
    {
        std::vector<int> taken;
        taken.swap(codes);
        return taken;
    }
    std::vector<int> codes;
    bool dropOnRelease = false;
    std::function<void(CSubject*, int)> onUpdate;
};

class CProxyRootBench
{
public:
    CProxyRootBench()
        : m_previous(DataDirectory()), engine((DataDirectory() = data.Path(), CEngine::Stepped())),
          root(&engine)
    {
        // What building the root asks for (the global playbacks ask at
        // once), kept apart so each test starts from a quiet root.
        startup = Sent();
        ForgetRequests();
    }
    ~CProxyRootBench() { DataDirectory() = m_previous; }
    CProxyRootBench(const CProxyRootBench&) = delete;
    CProxyRootBench& operator=(const CProxyRootBench&) = delete;

    static CMacro Macro(TCmdClass classId, TCmdCommand command, const CValue& value = CValue(),
                        int level0 = -1, int level1 = -1, int level2 = -1)
    {
        CMacro macro(classId, command);
        macro.SetIndex0(level0);
        macro.SetIndex1(level1);
        macro.SetIndex2(level2);
        macro.SetValue(value);
        return macro;
    }
    static CMacro Notice(TCmdClass classId, uint32_t code, int level0 = -1, int level1 = -1, int level2 = -1)
    {
        return Macro(classId, TCmdCommand::Notify, CValue(code), level0, level1, level2);
    }
    // One batch from the engine.
    void Deliver(const CMacro& macro)
    {
        CMacroList list;
        list.Add(macro);
        root.Dispatch(list);
    }
    // Ends the frame: the merged requests leave; returns every batch sent
    // since the last call.
    std::vector<CMacroList> Sent()
    {
        root.Tick(0.05f);
        std::vector<CMacroList> sent;
        while (!engine.IsIncomingEmpty())
        {
            sent.push_back(engine.PopIncoming());
        }
        return sent;
    }
    // The macros of the batches, in order.
    static std::vector<CMacro> Macros(const std::vector<CMacroList>& batches)
    {
        std::vector<CMacro> macros;
        for (const CMacroList& list : batches)
        {
            for (unsigned int i = 0; i < list.GetCount(); ++i)
            {
                macros.push_back(list.GetMacro(i));
            }
        }
        return macros;
    }
    static std::vector<int> Commands(const std::vector<CMacroList>& batches)
    {
        std::vector<int> commands;
        for (const CMacro& macro : Macros(batches))
        {
            commands.push_back(static_cast<int>(macro.GetCommand()));
        }
        return commands;
    }
    // Answers every request that was sent, so none counts as on its way.
    void ForgetRequests() { root.GetRequestQueue().Clear(); }

    CCapturedLog log;
    CTempFolder data;

private:
    boost::filesystem::path m_previous;

public:
    CEngine engine;
    CProxyTavrik root;
    // The batches the root's construction sent.
    std::vector<CMacroList> startup;
};
