/*
 * Mirrors the engine's options object for the interface. Setters send one-macro batches addressed
 * to the Options class through the owning proxy. The engine's answers fill member copies, which
 * notify observers only when a value changed. RequestsFor turns a change notice from the engine
 * into the get commands it concerns, and these go back as one batch; unlisted codes ask for every
 * option. Most setters skip sending when the value equals the mirrored one.
 */
#include "proxy/core/PrxOptions.h"

#include "engine/core/CmdVocabulary.h"
#include "engine/core/MacroList.h"
#include "engine/core/NotifyCode.h"
#include "proxy/core/Proxy.h"

#include <vector>

namespace
{
// Turns an engine command into the int form it shares with the oc constants, so both can sit in
// one switch and one list.
constexpr int32_t Command(TCmdCommand command)
{
    return static_cast<int32_t>(command);
}

// What to ask the engine for after each change code; codes not listed
// (0 and the language among them) ask for everything.
std::vector<int32_t> RequestsFor(uint32_t code)
{
    // Example: ochWebServer asks for both the switch and the port, since both answers notify that
    // same code; ochGeneratorValue asks for both generator values.
    switch (code)
    {
    case NOTIFY_FILENAME:
        return {ocGetShowFile};
    case ochEnableArtnet:
        return {Command(TCmdCommand::ccGetEnableArtnet)};
    case ochScreenSize:
        return {ocGetScreenSize};
    case ochCheckUpdates:
        return {Command(TCmdCommand::ccGetCheckUpdates)};
    case ochWebServer:
        return {Command(TCmdCommand::ccGetEnableWebServer), Command(TCmdCommand::ccGetWebServerPort)};
    case ochArtnetUniverse:
        return {ocGetArtnetUniverse};
    case ochTabColour:
        return {Command(TCmdCommand::ccGetTabColour)};
    case ochTabOptions:
        return {Command(TCmdCommand::ccGetTabOptions)};
    case ochTabPlay:
        return {Command(TCmdCommand::ccGetTabPlay)};
    case ochFanningScalePan:
        return {ocGetFanningScalePan};
    case ochFanningScaleTilt:
        return {ocGetFanningScaleTilt};
    case ochGeneratorValue:
        return {ocGetGeneratorFirstValue, ocGetGeneratorSecondValue};
    case ochGeneratorAttribute:
        return {ocGetGeneratorAttribute};
    case ochGeneratorOrder:
        return {ocGetGeneratorOrder};
    case ochCheckData:
        return {Command(TCmdCommand::ccGetCheckData)};
    case ochLastCheckUpdate:
        return {ocGetLastCheckUpdate};
    case ochLastCheckData:
        return {Command(TCmdCommand::ccGetLastCheckData)};
    case NOTIFY_COLOUR_MIX_HTP:
        return {ocGetColourMixHtp};
    case NOTIFY_24HOURS_CLOCK:
        return {ocGetClock24Hours};
    case NOTIFY_SELECTION:
    // These codes ask for nothing, because Request sends no batch for an empty list.
    case 115:
        return {};
    default:
        // This is the full set of 26 commands, asked for on code 0 and on any code not listed
        // above.
        return {Command(TCmdCommand::ccGetEnableSounds),
                Command(TCmdCommand::ccGetEnableKeyboard),
                Command(TCmdCommand::ccGetEnableArtnet),
                Command(TCmdCommand::ccGetEnableWebServer),
                Command(TCmdCommand::ccGetWebServerPort),
                Command(TCmdCommand::ccGetCheckUpdates),
                Command(TCmdCommand::ccGetCheckData),
                Command(TCmdCommand::ccGetLanguage),
                Command(TCmdCommand::ccGetTabColour),
                Command(TCmdCommand::ccGetTabOptions),
                Command(TCmdCommand::ccGetTabPlay),
                ocGetScrollMonitor,
                ocGetScreenSize,
                ocGetArtnetUniverse,
                ocGetShowFile,
                ocGetFanningScalePan,
                ocGetFanningScaleTilt,
                ocGetLastCheckUpdate,
                Command(TCmdCommand::ccGetLastCheckData),
                ocGetGeneratorAttribute,
                ocGetGeneratorOrder,
                ocGetGeneratorFirstValue,
                ocGetGeneratorSecondValue,
                ocGetColourMixHtp,
                ocGetClock24Hours,
                ocGetUpdateServerUrl};
    }
}

// CValue is compared with its own operator !=, and as a plain function this overload wins over the
// template for two CValues.
bool Differs(const CValue& a, const CValue& b)
{
    return a != b;
}

// Other types use ==, so a float NaN always differs, even from itself, and counts as a change.
template <class T> bool Differs(const T& a, const T& b)
{
    return !(a == b);
}
} // namespace

CPrxOptions::CPrxOptions(CProxy* owner) : m_owner(owner)
{
    m_generatorFirstValue.Reset(vtUnknown);
    m_generatorSecondValue.Reset(vtUnknown);
}

CPrxOptions::~CPrxOptions() = default;

// ---------------------------------------------------------------------------
// Setters

void CPrxOptions::Send(int32_t command, const CValue& value)
{
    // Every plain setter goes through here: one macro for the Options class, with no undo part.
    if (!m_owner)
    {
        return;
    }
    CMacro macro(TCmdClass::Options, static_cast<TCmdCommand>(command));
    macro.SetValue(value);
    CMacroList list;
    list.Add(macro);
    m_owner->Send(list);
}

void CPrxOptions::SetEnableSounds(bool enable)
{
    // Unlike the setters generated by the macro below, these switches send even when the value
    // equals the mirrored one.
    Send(Command(TCmdCommand::ccSetEnableSounds), CValue(enable));
}

void CPrxOptions::SetEnableKeyboard(bool enable)
{
    Send(Command(TCmdCommand::ccSetEnableKeyboard), CValue(enable));
}

void CPrxOptions::SetCheckUpdates(bool check)
{
    Send(Command(TCmdCommand::ccSetCheckUpdates), CValue(check));
}

void CPrxOptions::SetLanguage(const std::string& label)
{
    // An unchanged label or a missing owner sends nothing, so no batch is made.
    if (label == m_language || !m_owner)
    {
        return;
    }
    // The one setting that can be undone: the batch carries the way back.
    CMacro forward(TCmdClass::Options, TCmdCommand::ccSetLanguage);
    forward.SetValue(CValue(label));
    CMacro back(TCmdClass::Options, TCmdCommand::ccSetLanguage);
    // The undo value is the label last mirrored from the engine, not one read at undo time.
    back.SetValue(CValue(m_language));
    CMacroList list;
    list.Add(forward);
    list.AddUndo(back);
    m_owner->Send(list);
}

void CPrxOptions::SetCheckData(bool check)
{
    Send(Command(TCmdCommand::ccSetCheckData), CValue(check));
}

void CPrxOptions::SetColourMixHtp(bool htp)
{
    Send(ocSetColourMixHtp, CValue(htp));
}

void CPrxOptions::SetClock24Hours(bool twentyFour)
{
    Send(ocSetClock24Hours, CValue(twentyFour));
}

// Each generated setter sends only when Differs finds the new value unlike the mirrored member.
// The mirror itself changes only when the engine's answer arrives.
#define TAVRIK_PRX_OPTIONS_SETTER(Name, Type, member, command)                                               \
    void CPrxOptions::Name(Type value)                                                                       \
    {                                                                                                        \
        if (Differs(member, value))                                                                          \
        {                                                                                                    \
            Send(command, CValue(value));                                                                    \
        }                                                                                                    \
    }
TAVRIK_PRX_OPTIONS_SETTER(SetEnableArtnet, bool, m_enableArtnet, Command(TCmdCommand::ccSetEnableArtnet))
TAVRIK_PRX_OPTIONS_SETTER(SetTabPlay, uint32_t, m_tabPlay, Command(TCmdCommand::ccSetTabPlay))
TAVRIK_PRX_OPTIONS_SETTER(SetEnableWebServer, bool, m_enableWebServer,
                          Command(TCmdCommand::ccSetEnableWebServer))
TAVRIK_PRX_OPTIONS_SETTER(SetWebServerPort, uint32_t, m_webServerPort,
                          Command(TCmdCommand::ccSetWebServerPort))
TAVRIK_PRX_OPTIONS_SETTER(SetTabColour, uint32_t, m_tabColour, Command(TCmdCommand::ccSetTabColour))
TAVRIK_PRX_OPTIONS_SETTER(SetTabOptions, uint32_t, m_tabOptions, Command(TCmdCommand::ccSetTabOptions))
TAVRIK_PRX_OPTIONS_SETTER(SetScrollMonitor, uint32_t, m_scrollMonitor, ocSetScrollMonitor)
TAVRIK_PRX_OPTIONS_SETTER(SetScreenSize, uint32_t, m_screenSize, ocSetScreenSize)
TAVRIK_PRX_OPTIONS_SETTER(SetGeneratorAttribute, uint32_t, m_generatorAttribute, ocSetGeneratorAttribute)
TAVRIK_PRX_OPTIONS_SETTER(SetGeneratorOrder, uint32_t, m_generatorOrder, ocSetGeneratorOrder)
TAVRIK_PRX_OPTIONS_SETTER(SetArtnetUniverse, uint32_t, m_artnetUniverse, ocSetArtnetUniverse)
TAVRIK_PRX_OPTIONS_SETTER(SetFanningScalePan, float, m_fanningScalePan, ocSetFanningScalePan)
TAVRIK_PRX_OPTIONS_SETTER(SetFanningScaleTilt, float, m_fanningScaleTilt, ocSetFanningScaleTilt)
TAVRIK_PRX_OPTIONS_SETTER(SetLastCheckUpdate, const CDate&, m_lastCheckUpdate, ocSetLastCheckUpdate)
#undef TAVRIK_PRX_OPTIONS_SETTER

void CPrxOptions::SetGeneratorValue(bool second, const CValue& value)
{
    // Compares against the chosen value only; the other one is left alone.
    if (second ? m_generatorSecondValue != value : m_generatorFirstValue != value)
    {
        Send(second ? ocSetGeneratorSecondValue : ocSetGeneratorFirstValue, value);
    }
}

void CPrxOptions::SetShowFile(const boost::filesystem::path& path)
{
    if (path != m_showFile)
    {
        // The path travels as its string form, and the answer turns it back into a path for
        // comparison.
        Send(ocSetShowFile, CValue(path.string()));
    }
}

// ---------------------------------------------------------------------------
// What the engine sends

void CPrxOptions::HandleMacro(const CMacro& macro)
{
    if (macro.GetClassId() != TCmdClass::Options)
    {
        return;
    }
    // A Notify macro carries the change code as its value and is turned into requests; any other
    // command is treated as an answer.
    if (macro.GetCommand() == TCmdCommand::Notify)
    {
        Request(macro);
    }
    else
    {
        TakeAnswer(macro);
    }
}

void CPrxOptions::Request(const CMacro& notice)
{
    // Example: NOTIFY_FILENAME gives one command, ocGetShowFile, and so one macro; code 0 gives
    // all 26 commands in one batch.
    const std::vector<int32_t> commands = RequestsFor(notice.GetValue().GetUnsigned());
    if (commands.empty() || !m_owner)
    {
        return;
    }
    CMacroList list;
    for (int32_t command : commands)
    {
        // Each request starts as a copy of the notice, so it keeps the notice's value. The class
        // is forced to Options and every level is set to -1, leaving no path.
        CMacro request(notice);
        request.SetClassId(TCmdClass::Options);
        for (int level = 0; level < CMacro::kLevels; ++level)
        {
            request.SetIndex(level, -1);
        }
        request.SetCommand(static_cast<TCmdCommand>(command));
        list.Add(request);
    }
    m_owner->Send(list);
}

template <class T> void CPrxOptions::Take(T& copy, const T& value, int code)
{
    // The copy changes, and observers hear the code, only when Differs sees a change, so a
    // repeated answer stays silent.
    if (Differs(copy, value))
    {
        copy = value;
        CSubject::Notify(code);
    }
}

void CPrxOptions::TakeAnswer(const CMacro& answer)
{
    // Each answer is read in the type its field stores, and a command this switch does not list is
    // ignored.
    const CValue value = answer.GetValue();
    switch (static_cast<int32_t>(answer.GetCommand()))
    {
    case Command(TCmdCommand::ccGetEnableSounds):
        // Several fields notify NOTIFY_UNKNOWN instead of a code of their own, so their observers
        // hear only that generic code.
        Take(m_enableSounds, value.GetBool(), NOTIFY_UNKNOWN);
        break;
    case Command(TCmdCommand::ccGetEnableKeyboard):
        Take(m_enableKeyboard, value.GetBool(), NOTIFY_UNKNOWN);
        break;
    case Command(TCmdCommand::ccGetCheckUpdates):
        Take(m_checkUpdates, value.GetBool(), NOTIFY_UNKNOWN);
        break;
    case Command(TCmdCommand::ccGetLanguage):
        Take(m_language, value.GetText(), ochLanguage);
        break;
    case Command(TCmdCommand::ccGetCheckData):
        Take(m_checkData, value.GetBool(), NOTIFY_UNKNOWN);
        break;
    case Command(TCmdCommand::ccGetLastCheckData):
        Take(m_lastCheckData, value.GetDate(), ochLastCheckData);
        break;
    case Command(TCmdCommand::ccGetEnableArtnet):
        Take(m_enableArtnet, value.GetBool(), ochEnableArtnet);
        break;
    case Command(TCmdCommand::ccGetTabPlay):
        Take(m_tabPlay, value.GetUnsigned(), NOTIFY_UNKNOWN);
        break;
    case Command(TCmdCommand::ccGetEnableWebServer):
        // The switch and the port share ochWebServer, the code whose notice asks for both of them
        // again.
        Take(m_enableWebServer, value.GetBool(), ochWebServer);
        break;
    case Command(TCmdCommand::ccGetWebServerPort):
        Take(m_webServerPort, value.GetUnsigned(), ochWebServer);
        break;
    case Command(TCmdCommand::ccGetTabColour):
        Take(m_tabColour, value.GetUnsigned(), NOTIFY_UNKNOWN);
        break;
    case Command(TCmdCommand::ccGetTabOptions):
        Take(m_tabOptions, value.GetUnsigned(), NOTIFY_UNKNOWN);
        break;
    case ocGetScrollMonitor:
        Take(m_scrollMonitor, value.GetUnsigned(), NOTIFY_UNKNOWN);
        break;
    case ocGetColourMixHtp:
        Take(m_colourMixHtp, value.GetBool(), NOTIFY_COLOUR_MIX_HTP);
        break;
    case ocGetClock24Hours:
        Take(m_clock24Hours, value.GetBool(), NOTIFY_24HOURS_CLOCK);
        break;
    case ocGetScreenSize:
        Take(m_screenSize, value.GetUnsigned(), ochScreenSize);
        break;
    case ocGetGeneratorAttribute:
        Take(m_generatorAttribute, value.GetUnsigned(), ochGeneratorAttribute);
        break;
    case ocGetGeneratorFirstValue:
        // The generator values are stored as whole CValues and compared by the CValue overload of
        // Differs.
        Take(m_generatorFirstValue, value, ochGeneratorValue);
        break;
    case ocGetGeneratorSecondValue:
        Take(m_generatorSecondValue, value, ochGeneratorValue);
        break;
    case ocGetGeneratorOrder:
        Take(m_generatorOrder, value.GetUnsigned(), ochGeneratorOrder);
        break;
    case ocGetArtnetUniverse:
        // Views of the Art-Net switch show the universe too.
        Take(m_artnetUniverse, value.GetUnsigned(), ochEnableArtnet);
        break;
    case ocGetShowFile:
        // The text becomes a path and is compared with the path operator, the same one SetShowFile
        // uses to decide whether to send.
        Take(m_showFile, boost::filesystem::path(value.GetText()), NOTIFY_FILENAME);
        break;
    case ocGetFanningScalePan:
        Take(m_fanningScalePan, value.GetFloat(), ochFanningScalePan);
        break;
    case ocGetFanningScaleTilt:
        Take(m_fanningScaleTilt, value.GetFloat(), ochFanningScaleTilt);
        break;
    case ocGetLastCheckUpdate:
        Take(m_lastCheckUpdate, value.GetDate(), ochLastCheckUpdate);
        break;
    case ocGetUpdateServerUrl:
        // The update server address is only mirrored here, with no setter for it.
        Take(m_urlUpdateServer, value.GetText(), NOTIFY_UNKNOWN);
        break;
    default:
        break;
    }
}
