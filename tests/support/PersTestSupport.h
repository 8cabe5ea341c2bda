#pragma once

#include "app/Logger.h"
#include "engine/core/EnginePart.h"
#include "engine/library/ColourManager.h"
#include "engine/library/GoboManager.h"
#include "engine/personality/PersModelOwner.h"

#include <tinyxml.h>

#include <initializer_list>
#include <string>
#include <vector>

// Installs a logger for the life of a test so its lines can be checked.
class CCapturedLogger
{
public:
    CCapturedLogger() : m_previous(SetLogSink(nullptr)), m_logger(1) { SetLogSink(&m_logger); }
    ~CCapturedLogger() { SetLogSink(m_previous); }
    CCapturedLogger(const CCapturedLogger&) = delete;
    CCapturedLogger& operator=(const CCapturedLogger&) = delete;

    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const CLogEntry& entry : m_logger.GetEntries())
        {
            // The logger's own opening lines are not what the tests look at.
            if (entry.source != "Logger")
            {
                texts.push_back(entry.source + ": " + entry.text);
            }
        }
        return texts;
    }

private:
    CLogSink* m_previous;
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

// A manufacturer stand-in at index 3 of the library holding models in a list.
class CTestManufacturer : public CRecordingParent, public CPersModelOwner
{
public:
    int GetIndex() const override { return 3; }
    int IndexOfModel(const CPersModel* model) const override
    {
        for (size_t i = 0; i < models.size(); ++i)
        {
            if (models[i] == model)
            {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    void SetModified(bool modified) override { modifiedCalls.push_back(modified); }

    std::vector<const CPersModel*> models;
    std::vector<bool> modifiedCalls;
};

// The library managers every personality object is handed.
struct CPersLibraries
{
    CPersLibraries() : colours(nullptr), gobos(nullptr)
    {
        gobos.AddGobo("STANDARD_OPEN");
        gobos.AddGobo("NO_01");
        gobos.AddGobo("NO_02");
        gobos.AddGobo("ROSCO_STARS");
    }
    CColourManager colours;
    CGoboManager gobos;
};

inline std::string PrintXml(const TiXmlNode& node)
{
    TiXmlPrinter printer;
    printer.SetIndent("    ");
    node.Accept(&printer);
    return printer.CStr();
}

inline TiXmlElement ParseXml(const std::string& text)
{
    TiXmlDocument document;
    document.Parse(text.c_str());
    return document.RootElement() ? *document.RootElement() : TiXmlElement("empty");
}

inline CMacro MakeMessage(TCmdClass classId, TCmdCommand command, std::initializer_list<int> path)
{
    CMacro macro(classId, command);
    int level = 0;
    for (int index : path)
    {
        macro.SetIndex(level++, index);
    }
    return macro;
}
