#pragma once

// A proxy root whose personality mirror a test fills by hand: it hands the
// root the engine's answers for manufacturers, models and their parts and
// reads back what the proxies ask.

#include "engine/core/NotifyCode.h"
#include "engine/core/Value.h"
#include "proxy/personality/PrxPersManager.h"
#include "proxy/personality/PrxPersManufacturer.h"
#include "proxy/personality/PrxPersMode.h"
#include "proxy/personality/PrxPersModel.h"
#include "proxy/personality/PrxPersSlot.h"
#include "proxy/personality/PrxPersSub.h"
#include "proxy/personality/PrxPersWheel.h"
#include "support/ProxyTestSupport.h"

#include <initializer_list>
#include <string>
#include <vector>

class CPersProxyBench : public CProxyRootBench
{
public:
    // A macro of the class with the path levels in order.
    static CMacro At(TCmdClass classId, TCmdCommand command, std::initializer_list<int> path,
                     const CValue& value = CValue(), const CValue& second = CValue())
    {
        CMacro macro(classId, command);
        int level = 0;
        for (int index : path)
        {
            macro.SetIndex(level++, index);
        }
        macro.SetValue(value);
        macro.SetSecondValue(second);
        return macro;
    }
    static CMacro NoticeAt(TCmdClass classId, uint32_t code, std::initializer_list<int> path)
    {
        return At(classId, TCmdCommand::Notify, path, CValue(code));
    }

    CPrxPersManager& Manager() { return *root.GetPersManager(); }

    // Manufacturers with these labels; the first users ones are user ones.
    void AddManufacturers(const std::vector<std::string>& labels, size_t users = 0)
    {
        Deliver(At(TCmdClass::PersManager, TCmdCommand::GetCount, {},
                   CValue(static_cast<uint32_t>(labels.size()))));
        for (size_t i = 0; i < labels.size(); ++i)
        {
            const int m = static_cast<int>(i);
            Deliver(At(TCmdClass::PersManufacturer, TCmdCommand::GetLabel, {m}, CValue(labels[i])));
            Deliver(At(TCmdClass::PersManufacturer, TCmdCommand::GetUser, {m}, CValue(i < users)));
        }
        Done();
    }

    // Loads a manufacturer's models: state 1, then that many models with
    // these labels.
    void AddModels(int manufacturer, const std::vector<std::string>& labels)
    {
        Deliver(At(TCmdClass::PersManufacturer, TCmdCommand::GetState, {manufacturer}, CValue(1u)));
        Deliver(At(TCmdClass::PersManufacturer, TCmdCommand::GetCount, {manufacturer},
                   CValue(static_cast<uint32_t>(labels.size()))));
        for (size_t i = 0; i < labels.size(); ++i)
        {
            Deliver(At(TCmdClass::PersModel, TCmdCommand::GetLabel, {manufacturer, static_cast<int>(i)},
                       CValue(labels[i])));
        }
        Done();
    }

    // Wheels of these unit classes for a model (class 6), a mode (7) or a
    // cell (12, 16), at its path.
    void AddWheels(TCmdClass owner, std::initializer_list<int> path, const std::vector<uint32_t>& classes)
    {
        Deliver(At(owner, TCmdCommand::GetCountWheel, path, CValue(static_cast<uint32_t>(classes.size()))));
        const TCmdClass wheelClass = owner == TCmdClass::PersModel      ? TCmdClass::PersModelWheel
                                     : owner == TCmdClass::PersMode     ? TCmdClass::PersModeWheel
                                     : owner == TCmdClass::PersModelSub ? TCmdClass::PersModelSubWheel
                                                                        : TCmdClass::PersModeSubWheel;
        for (size_t i = 0; i < classes.size(); ++i)
        {
            std::vector<int> levels(path);
            levels.push_back(static_cast<int>(i));
            CMacro part(wheelClass, TCmdCommand::ccGetPart);
            for (size_t l = 0; l < levels.size(); ++l)
            {
                part.SetIndex(static_cast<int>(l), levels[l]);
            }
            part.SetValue(CValue(classes[i]));
            part.SetSecondValue(CValue(0u));
            Deliver(part);
        }
        Done();
    }

    // What the root sends now, without letting interface time pass.
    std::vector<CMacroList> SentNow()
    {
        root.Tick(0.0f);
        std::vector<CMacroList> sent;
        while (!engine.IsIncomingEmpty())
        {
            sent.push_back(engine.PopIncoming());
        }
        return sent;
    }

    // Ends the frame and forgets what was asked.
    void Done()
    {
        Sent();
        ForgetRequests();
    }
};
