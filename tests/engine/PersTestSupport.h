#pragma once

#include "app/Logger.h"
#include "engine/EnginePart.h"

#include <string>
#include <vector>

// Installs a logger for the life of a test so its lines can be checked.
class CCapturedLog
{
public:
    CCapturedLog() : m_previous(g_logger), m_logger(1) { g_logger = &m_logger; }
    ~CCapturedLog() { g_logger = m_previous; }
    CCapturedLog(const CCapturedLog&) = delete;
    CCapturedLog& operator=(const CCapturedLog&) = delete;

    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const CLogEntry& entry : m_logger.GetEntries())
        {
            texts.push_back(entry.source + ": " + entry.text);
        }
        return texts;
    }

private:
    CLogger* m_previous;
    CLogger m_logger;
};

// The top of a personality tree in tests: records answers and notifications.
class CRecordingParent : public CEnginePart
{
public:
    CRecordingParent() : CEnginePart(nullptr, TCmdClass::PersManufacturer) {}
    void HandleMacro(const CMacro&) override {}
    void Post(const CMacroList& list) override
    {
        for (unsigned int i = 0; i < list.GetCount(); ++i)
        {
            posted.push_back(list.GetMacro(i));
        }
        ++batches;
    }
    void Notify(const CMacro& macro) override { notified.push_back(macro); }

    void Reset()
    {
        posted.clear();
        notified.clear();
        batches = 0;
    }

    // The codes of the Notify messages received, in order.
    std::vector<uint32_t> NotifyCodes() const
    {
        std::vector<uint32_t> codes;
        for (const CMacro& macro : notified)
        {
            if (macro.GetCommand() == TCmdCommand::Notify)
            {
                codes.push_back(macro.GetValue().GetUnsigned());
            }
        }
        return codes;
    }

    std::vector<CMacro> posted;
    std::vector<CMacro> notified;
    int batches = 0;
};
