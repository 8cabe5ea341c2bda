/*
 * Provides a gtest fixture around a stepped engine whose personality manager is pointed at three
 * temporary folders, plus free helpers that write personality XML and read files back. The fixture
 * sets the program identity on construction and resets it on destruction, so it does not leak into
 * other tests. Tests drive the engine with `Send` and drain its output with `TakeNotifications` or
 * `TakeAnswers`. Each of those empties the whole captured buffer, so output of one kind is lost to
 * a later call for the other. `Labels` and the log helpers inspect state directly.
 */
#pragma once

#include "engine/Engine.h"
#include "engine/core/EngineReceiver.h"
#include "engine/core/NotifyCode.h"
#include "engine/personality/PersChange.h"
#include "engine/personality/PersManager.h"
#include "engine/personality/PersManufacturer.h"
#include "support/PersTestSupport.h"
#include "support/TempFolder.h"
#include "util/ApplicationKind.h"
#include "util/Version.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

// Collects what the engine sends to the interface.
class CPersReceiver : public CEngineReceiver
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

// Creates missing parent folders first, so files can be written under Factory or User in a fresh
// temporary tree; binary mode keeps the text byte for byte and replaces any existing file.
inline void WriteText(const boost::filesystem::path& path, const std::string& text)
{
    boost::filesystem::create_directories(path.parent_path());
    std::ofstream file(path.string(), std::ios::binary);
    file << text;
}

inline std::string ReadText(const boost::filesystem::path& path)
{
    std::ifstream file(path.string(), std::ios::binary);
    // Reads the whole file; if it cannot be opened, both iterators compare equal and the result is
    // an empty string.
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A personality file: one manufacturer element per entry of labels; each
// model is a dimmer on channel 0 unless given as XML.
inline std::string PersonalityFile(const std::vector<std::string>& manufacturerElements)
{
    // Concatenates the given manufacturer elements verbatim between header and closing tag; an
    // empty vector yields an empty personalities element.
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n<personalities>\n";
    for (const std::string& element : manufacturerElements)
    {
        text += element;
    }
    return text + "</personalities>\n";
}

inline std::string DimmerModel(const std::string& label, int channels = 1)
{
    std::string text = "<model label=\"" + label + "\">";
    // The single Dimmer range sits at offset `channels - 1`, which sets the footprint: `channels =
    // 3` gives offset 2, and the default gives offset 0.
    text += "<part attribute=\"Dimmer\"><range function=\"Control\" offset=\"" +
            std::to_string(channels - 1) + "\">0,255</range></part>";
    return text + "</model>\n";
}

inline std::string ManufacturerElement(const std::string& label, const std::string& models,
                                       const std::string& revision = "")
{
    std::string text = "<manufacturer label=\"" + label + "\"";
    // The revision attribute is written only when non-empty, so a default call yields a
    // manufacturer without one.
    if (!revision.empty())
    {
        text += " revision=\"" + revision + "\"";
    }
    return text + ">\n" + models + "</manufacturer>\n";
}

// A stepped engine whose personality library lives in a temporary folder:
// Documents/Common/Personalities, the program's shipped folder and its own
// data folder.
class PersLibraryTest : public ::testing::Test
{
protected:
    PersLibraryTest()
    {
        // The identity is global and set before the manager is configured; the destructor restores
        // the unknown identity.
        SetProgramIdentity(kApplicationTavrik, CVersion(2, 1, 0));
        manager = engine.GetPersManager();
        manager->SetFolder(Library());
        manager->SetShippedFolder(Shipped());
        manager->SetApplicationDataFolder(AppData());
        engine.SetProxy(&receiver);
    }
    ~PersLibraryTest() override
    {
        // Detaches before `receiver`, declared after `engine`, is destroyed.
        engine.SetProxy(nullptr);
        SetProgramIdentity(kApplicationUnknown, CVersion());
    }

    boost::filesystem::path Library() const { return temp.Path() / "Common" / "Personalities"; }
    boost::filesystem::path Factory() const { return Library() / "Factory"; }
    boost::filesystem::path User() const { return Library() / "User"; }
    boost::filesystem::path Shipped() const { return temp.Path() / "app" / "personalities"; }
    boost::filesystem::path AppData() const { return temp.Path() / "Tavrik"; }

    bool Logged(const std::string& line) const
    {
        // Matches whole log lines exactly; `LoggedContaining` below accepts a substring.
        const std::vector<std::string> texts = log.Texts();
        return std::find(texts.begin(), texts.end(), line) != texts.end();
    }
    bool LoggedContaining(const std::string& part) const
    {
        for (const std::string& text : log.Texts())
        {
            if (text.find(part) != std::string::npos)
            {
                return true;
            }
        }
        return false;
    }

    // The notification codes the engine sent for a class since the last call.
    std::vector<uint32_t> TakeNotifications(TCmdClass classId)
    {
        // Flushes pending output into the receiver first. All captured macros are cleared at the
        // end, including those of other classes.
        engine.DeliverOutgoing(0.0f);
        std::vector<uint32_t> codes;
        for (const CMacro& macro : receiver.macros)
        {
            if (macro.GetClassId() == classId && macro.GetCommand() == TCmdCommand::Notify)
            {
                // The notify code is carried as the macro's unsigned value.
                codes.push_back(macro.GetValue().GetUnsigned());
            }
        }
        receiver.macros.clear();
        return codes;
    }
    std::vector<CMacro> TakeAnswers()
    {
        engine.DeliverOutgoing(0.0f);
        std::vector<CMacro> answers;
        for (const CMacro& macro : receiver.macros)
        {
            const int classId = static_cast<int>(macro.GetClassId());
            // Only the library's own classes; other managers post too.
            if (macro.GetCommand() != TCmdCommand::Notify && classId >= 3 && classId <= 33)
            {
                answers.push_back(macro);
            }
        }
        // Everything captured is dropped, including notifications, which a later
        // `TakeNotifications` will no longer see.
        receiver.macros.clear();
        return answers;
    }

    void Send(const CMacro& macro)
    {
        CMacroList list;
        list.Add(macro);
        engine.Submit(list);
        // One tick processes the submitted macro before the test checks the result.
        engine.Tick();
    }

    std::vector<std::string> Labels() const
    {
        std::vector<std::string> labels;
        for (uint32_t i = 0; i < manager->GetCountManufacturer(); ++i)
        {
            const CPersManufacturer* m = manager->GetManufacturer(static_cast<int>(i));
            // The prefix tells user from factory manufacturers, in the manager's order; a factory
            // "Test" shows as "F:Test".
            labels.push_back((m->IsUser() ? "U:" : "F:") + m->GetLabel());
        }
        return labels;
    }

    CTempFolder temp;
    CCapturedLogger log;
    // Initialized after `temp` and `log` by declaration order; the constructor body then reaches
    // its manager.
    CEngine engine{CEngine::Stepped()};
    CPersManager* manager = nullptr;
    CPersReceiver receiver;
};
