/*
 * Keeps the engine's user options, answers and applies option messages, and stores the options in
 * an XML file under the data folder. Every setter compares the new value with the stored one,
 * stores it, and announces a change code through the engine part's Notify. m_modified tracks
 * unsaved changes, and NOTIFY_MODIFIED is announced only when that flag flips. Load reads the
 * file, and ParseXml resets to defaults before applying each key through ApplyKey, so a load ends
 * unmodified. Save and SaveIfModified write what BuildDocument builds; a file that cannot be read
 * is renamed aside first, and if that fails, saving is blocked. A process-wide count of language
 * managers decides whether the language key is written.
 */
#include "engine/core/Options.h"

#include "engine/core/AttributeVocabulary.h"
#include "engine/core/NotifyCode.h"
#include "platform/Folders.h"
#include "util/ApplicationKind.h"
#include "util/Log.h"
#include "util/Paths.h"
#include "util/Rgba.h"
#include "util/ScreenSizes.h"
#include "util/Version.h"
#include "util/XmlFile.h"

#include <boost/filesystem/operations.hpp>

#include <tinyxml.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace fs = boost::filesystem;

namespace
{
const char* const kSource = "Options";
// Joined to the data directory in the constructor; it is the only file Load and Save touch.
const char* const kFileName = "options.xml";
// Joined to DataDirectory() in SetDefaults; when that directory is empty, the default show path is
// this bare relative name.
const char* const kDefaultShowFile = "show01.xml";
const char* const kDefaultLanguage = "English";
// No data server is contacted unless the operator names one in the file.
const char* const kDefaultDataServerUrl = "";
// Left empty, this keeps BuildDocument from writing a url_update_server key at all.
const char* const kDefaultUpdateServerUrl = "";
// What ScreenSizeFromName answers for a name of no screen size.
const uint32_t kScreenSizeNoMatch = 15;

// Pairs with ApplyKey, which reads a switch as true only for "on"; any other text written by hand,
// such as "yes", loads as off.
std::string OnOff(bool value)
{
    return value ? "on" : "off";
}

// Accepts only plain decimal digits, with no sign, spaces or prefix. The ten-character limit keeps
// the uint64_t accumulator from overflowing, and the range test then rejects the ten-digit values
// above 32 bits: "4294967295" reads, "4294967296" fails, and "-1" fails on its first character. On
// failure, value is left untouched.
bool ReadUnsigned(const std::string& text, uint32_t& value)
{
    if (text.empty() || text.size() > 10)
    {
        return false;
    }
    uint64_t number = 0;
    for (char c : text)
    {
        if (c < '0' || c > '9')
        {
            return false;
        }
        number = number * 10 + static_cast<uint64_t>(c - '0');
    }
    if (number > 0xFFFFFFFFull)
    {
        return false;
    }
    value = static_cast<uint32_t>(number);
    return true;
}

bool ReadFloat(const std::string& text, float& value)
{
    if (text.empty())
    {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    // strtof skips leading whitespace but must consume every remaining character, so "0.5" reads
    // and "0.5x" fails. ERANGE rejects a value such as "1e99", and the isfinite test rejects "inf"
    // and "nan".
    const float number = std::strtof(text.c_str(), &end);
    if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(number))
    {
        return false;
    }
    value = number;
    return true;
}

std::string FloatText(float value)
{
    char text[64];
    // Nine significant digits are enough for any float to read back as the same float through
    // ReadFloat, so a save followed by a load keeps the fanning scales bit for bit; 0.25f prints
    // as "0.25".
    std::snprintf(text, sizeof(text), "%.*g", 9, static_cast<double>(value));
    return text;
}

std::string UnsignedText(uint32_t value)
{
    return std::to_string(value);
}

bool EndsWithXml(const std::string& text)
{
    // The length must exceed four, so a bare ".xml" fails while "a.xml" passes; only the last four
    // characters are compared, through CompareNoCase.
    return text.size() > 4 && CompareNoCase(text.substr(text.size() - 4), ".xml") == 0;
}

// With empty text the element gets no text child, for example <midi_input/>. On load, GetText then
// returns null and ParseXml skips the key, so the value stays at its default. Each new node is
// owned by the parent it is linked to.
void AddKey(TiXmlElement* options, const char* key, const std::string& text)
{
    TiXmlElement* element = new TiXmlElement(key);
    if (!text.empty())
    {
        element->LinkEndChild(new TiXmlText(text));
    }
    options->LinkEndChild(element);
}
} // namespace

namespace
{
// Process-wide and atomic, so managers noted from any thread share one count.
std::atomic<int> g_languageManagers{0};
} // namespace

void COptions::NoteLanguageManager(bool exists)
{
    // Adds one for true and subtracts one for false. HasLanguageManager answers true only while
    // more trues than falses have been noted, so every true needs a matching false.
    g_languageManagers.fetch_add(exists ? 1 : -1);
}

bool COptions::HasLanguageManager()
{
    return g_languageManagers.load() > 0;
}

// The file path stays empty without a data directory; Load and Save then return at once.
COptions::COptions(CEnginePart* engine) : CEnginePart(engine, TCmdClass::Options)
{
    // Both generator values start as vtUnknown. SetDefaults' call to SetGeneratorAttribute then
    // replaces them, and each replacement counts as a change.
    m_generatorFirstValue.Reset(vtUnknown);
    m_generatorSecondValue.Reset(vtUnknown);
    if (!DataDirectory().empty())
    {
        // Without a data folder there is nowhere to keep the file; the
        // settings then live for this run only.
        m_filePath = DataDirectory() / kFileName;
    }
    SetDefaults();
}

COptions::~COptions()
{
    // Saves whether or not anything changed, so the file is rewritten on every destruction while a
    // path exists and saving is not blocked.
    Save();
}

// ---------------------------------------------------------------------------
// Change bookkeeping

void COptions::Notify(uint32_t code)
{
    // Wraps the bare code with MakeNotification before handing it to the engine part's own Notify.
    CEnginePart::Notify(MakeNotification(code));
}

void COptions::SetModified(bool modified)
{
    // Only a flip announces anything. Ten changes in a row send NOTIFY_MODIFIED once, and a second
    // SetModified(false) after a save sends nothing.
    if (m_modified == modified)
    {
        return;
    }
    m_modified = modified;
    Notify(NOTIFY_MODIFIED);
}

void COptions::Changed(uint32_t code)
{
    // The change code goes out first, then the modified flag. The first change after a save
    // therefore produces two notifications: the code, then NOTIFY_MODIFIED.
    Notify(code);
    SetModified(true);
}

void COptions::ChangedTime(uint32_t code)
{
    // The order is the reverse of Changed: a NOTIFY_MODIFIED caused by the flip goes out before
    // the time's own change code.
    SetModified(true);
    Notify(code);
}

// ---------------------------------------------------------------------------
// Setters

#define TAVRIK_OPTIONS_SETTER(Name, Type, member, code)                                                      \
    void COptions::Name(Type value)                                                                          \
    {                                                                                                        \
        if (member == value)                                                                                 \
        {                                                                                                    \
            return;                                                                                          \
        }                                                                                                    \
        member = value;                                                                                      \
        Changed(code);                                                                                       \
    }
// An unchanged value returns early, with no notification and no modified flag. Several setters
// share a code: both web server setters send ochWebServer, and both generator value setters send
// ochGeneratorValue, so observers must reread the whole group.
TAVRIK_OPTIONS_SETTER(SetEnableKeyboard, bool, m_enableKeyboard, NOTIFY_UNKNOWN)
TAVRIK_OPTIONS_SETTER(SetCheckUpdates, bool, m_checkUpdates, ochCheckUpdates)
TAVRIK_OPTIONS_SETTER(SetCheckData, bool, m_checkData, ochCheckData)
TAVRIK_OPTIONS_SETTER(SetEnableArtnet, bool, m_enableArtnet, ochEnableArtnet)
TAVRIK_OPTIONS_SETTER(SetEnableWebServer, bool, m_enableWebServer, ochWebServer)
TAVRIK_OPTIONS_SETTER(SetColourMixHtp, bool, m_colourMixHtp, NOTIFY_COLOUR_MIX_HTP)
TAVRIK_OPTIONS_SETTER(SetClock24Hours, bool, m_clock24Hours, NOTIFY_24HOURS_CLOCK)
TAVRIK_OPTIONS_SETTER(SetShowFile, const fs::path&, m_showFile, NOTIFY_FILENAME)
TAVRIK_OPTIONS_SETTER(SetLanguage, const std::string&, m_language, ochLanguage)
TAVRIK_OPTIONS_SETTER(SetWebServerPort, uint32_t, m_webServerPort, ochWebServer)
TAVRIK_OPTIONS_SETTER(SetTabColour, uint32_t, m_tabColour, ochTabColour)
TAVRIK_OPTIONS_SETTER(SetTabOptions, uint32_t, m_tabOptions, ochTabOptions)
TAVRIK_OPTIONS_SETTER(SetTabPlay, uint32_t, m_tabPlay, ochTabPlay)
TAVRIK_OPTIONS_SETTER(SetScrollMonitor, uint32_t, m_scrollMonitor, NOTIFY_UNKNOWN)
TAVRIK_OPTIONS_SETTER(SetArtnetUniverse, uint32_t, m_artnetUniverse, ochArtnetUniverse)
TAVRIK_OPTIONS_SETTER(SetFanningScalePan, float, m_fanningScalePan, ochFanningScalePan)
TAVRIK_OPTIONS_SETTER(SetFanningScaleTilt, float, m_fanningScaleTilt, ochFanningScaleTilt)
TAVRIK_OPTIONS_SETTER(SetLastCheckUpdate, const CDate&, m_lastCheckUpdate, ochLastCheckUpdate)
TAVRIK_OPTIONS_SETTER(SetLastCheckData, const CDate&, m_lastCheckData, ochLastCheckData)
TAVRIK_OPTIONS_SETTER(SetGeneratorOrder, uint32_t, m_generatorOrder, ochGeneratorOrder)
TAVRIK_OPTIONS_SETTER(SetGeneratorFirstValue, const CValue&, m_generatorFirstValue, ochGeneratorValue)
TAVRIK_OPTIONS_SETTER(SetGeneratorSecondValue, const CValue&, m_generatorSecondValue, ochGeneratorValue)
#undef TAVRIK_OPTIONS_SETTER

// The sounds switch and the language belong to interface-thread objects
// (the sound-effect manager, the language manager). The setters only store
// and announce the change; the announcement reaches the interface through
// the engine's outgoing queue, and the interface acts on it there.
void COptions::SetEnableSounds(bool enable)
{
    // The flag is atomic, so other threads can read it through load() without a lock; the check
    // and the store are two separate steps.
    if (m_enableSounds.load() == enable)
    {
        return;
    }
    m_enableSounds.store(enable);
    Changed(NOTIFY_UNKNOWN);
}

void COptions::SetScreenSize(uint32_t index)
{
    // The screen size is atomic for the same reason; the index is stored as given, and the name
    // table is consulted only on load and save.
    if (m_screenSize.load() == index)
    {
        return;
    }
    m_screenSize.store(index);
    Changed(ochScreenSize);
}

void COptions::SetMidiInput(const std::string& name)
{
    // The MIDI setters announce no change code of their own; observers learn of them only through
    // NOTIFY_MODIFIED, and only when the flag flips.
    if (m_midiInput != name)
    {
        m_midiInput = name;
        SetModified(true);
    }
}

void COptions::SetMidiOutput(const std::string& name)
{
    if (m_midiOutput != name)
    {
        m_midiOutput = name;
        SetModified(true);
    }
}

void COptions::SetMidiMap(const std::string& label)
{
    if (m_midiMap != label)
    {
        m_midiMap = label;
        SetModified(true);
    }
}

void COptions::SetBankButton(uint32_t bank)
{
    // The bank setters work like the MIDI setters: they mark the options modified but send no
    // change code.
    if (m_bankButton != bank)
    {
        m_bankButton = bank;
        SetModified(true);
    }
}

void COptions::SetBankFader(uint32_t bank)
{
    if (m_bankFader != bank)
    {
        m_bankFader = bank;
        SetModified(true);
    }
}

namespace
{
// A negative time means nothing to a cue; it is stored as zero.
CTimeValue NotNegative(const CTimeValue& time)
{
    return time.IsPositive() ? time : CTimeValue();
}

// A default time set by message must come as a time: the bytes of a value of
// another kind (a number, say) would read as a nonsense time and be saved.
bool IsTimeMessage(const CValue& value)
{
    if (value.GetType() == vtTime)
    {
        return true;
    }
    // On false the caller skips the setter, so the stored time stays as it was and only this log
    // line records the refused message.
    LogMessage("Options", "A default time must be a time, not a " + CValue::GetTypeName(value.GetType()) +
                              "; the time is kept");
    return false;
}
} // namespace

// The comparison uses the clamped value, so setting −2 s while the time is already zero changes
// nothing and announces nothing.
#define TAVRIK_OPTIONS_TIME_SETTER(Name, member, code)                                                       \
    void COptions::Name(const CTimeValue& time)                                                              \
    {                                                                                                        \
        const CTimeValue value = NotNegative(time);                                                          \
        if (!(member != value))                                                                              \
        {                                                                                                    \
            return;                                                                                          \
        }                                                                                                    \
        member = value;                                                                                      \
        ChangedTime(code);                                                                                   \
    }
// Each of these goes through ChangedTime, not Changed, so its modified notice comes before its
// code.
TAVRIK_OPTIONS_TIME_SETTER(SetRelease, m_release, NOTIFY_RELEASE)
TAVRIK_OPTIONS_TIME_SETTER(SetWait, m_wait, ochWait)
TAVRIK_OPTIONS_TIME_SETTER(SetDelay, m_delay, NOTIFY_DELAY)
TAVRIK_OPTIONS_TIME_SETTER(SetFadeIn, m_fadeIn, NOTIFY_FADE_IN)
TAVRIK_OPTIONS_TIME_SETTER(SetFadeOut, m_fadeOut, NOTIFY_FADE_OUT)
#undef TAVRIK_OPTIONS_TIME_SETTER

void COptions::SetGeneratorAttribute(uint32_t unitType)
{
    // An unchanged type returns before the values are touched, so repeating the current type keeps
    // any values that were set by hand.
    if (m_generatorAttribute == unitType)
    {
        return;
    }
    m_generatorAttribute = unitType;
    Changed(ochGeneratorAttribute);
    // The new type has already been stored and announced here; a type outside this range keeps the
    // previous values.
    if (unitType < 3 || unitType > 59)
    {
        return;
    }
    const CRgba white(255, 255, 255, 255);
    const CRgba black(0, 0, 0, 255);
    const CRgba red(255, 0, 0, 255);
    // The value setters announce ochGeneratorValue only for a value that differs. For example,
    // moving from a dimmer to 14 changes both values and sends two notifications, while the cases
    // that return keep whatever values were there.
    switch (unitType)
    {
    case 4:  // Intensity FX
    case 7:  // Iris FX
    case 15: // Colour Mix FX
    case 51: // Frame
        return;
    case 5:  // Shutter
    case 41: // Lamp on
    case 42: // Lamp off
    case 43: // Reset
    case 46: // LAD
    case 47: // Stand alone
    case 48: // Display
        SetGeneratorFirstValue(CValue(false));
        SetGeneratorSecondValue(CValue(true));
        return;
    case 14: // Colour RGB
        SetGeneratorFirstValue(CValue(white));
        SetGeneratorSecondValue(CValue(black));
        return;
    case 16: // Colour CMY
    case 17: // Colour 1 to 3
    case 18:
    case 19:
        SetGeneratorFirstValue(CValue(red));
        SetGeneratorSecondValue(CValue(white));
        return;
    case 27: // Gobo 1 to 3
    case 29:
    case 31:
    case 36: // Prism
    case 50: // Macro
        SetGeneratorFirstValue(CValue(1u));
        SetGeneratorSecondValue(CValue(0u));
        return;
    default:
        // Every type in range that no case names uses a float pair, 1.0 then 0.0.
        SetGeneratorFirstValue(CValue(1.0f));
        SetGeneratorSecondValue(CValue(0.0f));
        return;
    }
}

void COptions::SetDefaults()
{
    // Direct stores like this one send nothing; the single NOTIFY_UNKNOWN at the end covers them
    // all.
    m_showFile = DataDirectory() / kDefaultShowFile;
    m_midiInput.clear();
    m_midiOutput.clear();
    m_midiMap.clear();
    m_enableSounds.store(true);
    m_checkUpdates = true;
    m_checkData = true;
    m_enableKeyboard = true;
    m_clock24Hours = true;
    m_enableArtnet = false;
    m_enableWebServer = false;
    m_webServerPort = 8888;
    m_tabColour = 0;
    m_tabOptions = 0;
    m_tabPlay = 0;
    m_scrollMonitor = 0;
    m_screenSize.store(5);
    m_artnetUniverse = 0;
    m_fanningScalePan = 0.25f;
    m_fanningScaleTilt = 0.0f;
    m_bankButton = 0;
    m_bankFader = 0;
    m_lastCheckUpdate = CDate();
    m_lastCheckData = CDate();
    // Through the setter from a value it never holds, so the generator
    // values are always set and the change is always announced.
    m_generatorAttribute = utParked;
    SetGeneratorAttribute(utDimmer);
    m_generatorOrder = goForward;
    m_colourMixHtp = true;
    m_urlSyncServer = kDefaultDataServerUrl;
    m_urlUpdateServer = kDefaultUpdateServerUrl;
    m_release = CTimeValue();
    m_wait = CTimeValue();
    m_delay = CTimeValue();
    // Fades default to one second each, while release, wait and delay default to an empty time.
    m_fadeIn.SetSeconds(1.0);
    m_fadeOut.SetSeconds(1.0);
    // The language goes through its setter, so ochLanguage is sent when the language was something
    // else.
    SetLanguage(kDefaultLanguage);
    // One catch-all notice for all the silent stores above, then the modified flag, so a fresh
    // object writes its defaults at the next SaveIfModified.
    Notify(NOTIFY_UNKNOWN);
    SetModified(true);
}

// ---------------------------------------------------------------------------
// Messages

CDigest COptions::ComputeDigest()
{
    // The interface's copy follows the change codes alone.
    CDigestBuilder builder;
    // No field is fed to the builder, so the digest does not vary with the settings.
    return builder.GetDigest();
}

void COptions::Answer(const CMacro& request, const CValue& answer)
{
    // The answer is a copy of the request carrying the new value, so it keeps the request's
    // command; it is posted as a one-macro list.
    CMacro macro(request);
    macro.SetValue(answer);
    CMacroList list;
    list.Add(macro);
    Post(list);
}

void COptions::SetShowFileFromMessage(const std::string& text)
{
    // Only a show file may be named here: the path is where the show is
    // saved, so anything else would let a message overwrite any file.
    if (!EndsWithXml(text))
    {
        LogMessage(kSource, "Refused show file (" + text + ")");
        return;
    }
    // Any name that passes, relative or absolute, is stored as given.
    SetShowFile(fs::path(text));
}

void COptions::HandleMacro(const CMacro& macro)
{
    // A digest request is fully handled there and goes no further.
    if (AnswerDigest(macro))
    {
        return;
    }
    // The value is copied once; the get cases ignore it.
    const CValue value = macro.GetValue();
    switch (static_cast<int32_t>(macro.GetCommand()))
    {
    case static_cast<int32_t>(TCmdCommand::ccGetReleaseTime):
        // Get commands answer from the stored members and change nothing.
        Answer(macro, CValue(m_release));
        break;
    case static_cast<int32_t>(TCmdCommand::GetWait):
        Answer(macro, CValue(m_wait));
        break;
    case static_cast<int32_t>(TCmdCommand::GetDelay):
        Answer(macro, CValue(m_delay));
        break;
    case static_cast<int32_t>(TCmdCommand::GetFadeIn):
        Answer(macro, CValue(m_fadeIn));
        break;
    case static_cast<int32_t>(TCmdCommand::GetFadeOut):
        Answer(macro, CValue(m_fadeOut));
        break;
    case static_cast<int32_t>(TCmdCommand::ccGetEnableSounds):
        Answer(macro, CValue(m_enableSounds.load()));
        break;
    case static_cast<int32_t>(TCmdCommand::ccGetEnableKeyboard):
        Answer(macro, CValue(m_enableKeyboard));
        break;
    case static_cast<int32_t>(TCmdCommand::ccGetCheckUpdates):
        Answer(macro, CValue(m_checkUpdates));
        break;
    case static_cast<int32_t>(TCmdCommand::ccGetLanguage):
        // The stored label: the language manager belongs to the interface
        // thread, which selects this label itself when it learns of it.
        Answer(macro, CValue(m_language));
        break;
    case static_cast<int32_t>(TCmdCommand::ccGetCheckData):
        Answer(macro, CValue(m_checkData));
        break;
    case static_cast<int32_t>(TCmdCommand::ccGetLastCheckData):
        Answer(macro, CValue(m_lastCheckData));
        break;
    case static_cast<int32_t>(TCmdCommand::ccGetEnableArtnet):
        Answer(macro, CValue(m_enableArtnet));
        break;
    case static_cast<int32_t>(TCmdCommand::ccGetTabPlay):
        Answer(macro, CValue(m_tabPlay));
        break;
    case static_cast<int32_t>(TCmdCommand::ccGetEnableWebServer):
        Answer(macro, CValue(m_enableWebServer.load()));
        break;
    case static_cast<int32_t>(TCmdCommand::ccGetWebServerPort):
        Answer(macro, CValue(m_webServerPort));
        break;
    case static_cast<int32_t>(TCmdCommand::ccGetTabColour):
        Answer(macro, CValue(m_tabColour));
        break;
    case static_cast<int32_t>(TCmdCommand::ccGetTabOptions):
        Answer(macro, CValue(m_tabOptions));
        break;
    case ocGetScrollMonitor:
        Answer(macro, CValue(m_scrollMonitor));
        break;
    case ocGetColourMixHtp:
        Answer(macro, CValue(m_colourMixHtp));
        break;
    case ocGetClock24Hours:
        Answer(macro, CValue(m_clock24Hours));
        break;
    case ocGetScreenSize:
        Answer(macro, CValue(m_screenSize.load()));
        break;
    case ocGetGeneratorAttribute:
        Answer(macro, CValue(m_generatorAttribute));
        break;
    case ocGetGeneratorFirstValue:
        Answer(macro, m_generatorFirstValue);
        break;
    case ocGetGeneratorSecondValue:
        Answer(macro, m_generatorSecondValue);
        break;
    case ocGetGeneratorOrder:
        Answer(macro, CValue(m_generatorOrder));
        break;
    case ocGetArtnetUniverse:
        Answer(macro, CValue(m_artnetUniverse));
        break;
    case ocGetShowFile:
        Answer(macro, CValue(m_showFile.string()));
        break;
    case ocGetFanningScalePan:
        Answer(macro, CValue(m_fanningScalePan));
        break;
    case ocGetFanningScaleTilt:
        Answer(macro, CValue(m_fanningScaleTilt));
        break;
    case ocGetLastCheckUpdate:
        Answer(macro, CValue(m_lastCheckUpdate));
        break;
    case ocGetUpdateServerUrl:
        Answer(macro, CValue(m_urlUpdateServer));
        break;

    // Set commands go through the setters, so the usual equality check, notification and modified
    // flag all apply.
    case static_cast<int32_t>(TCmdCommand::ccSetReleaseTime):
        if (IsTimeMessage(value))
        {
            SetRelease(value.GetTime());
        }
        break;
    case static_cast<int32_t>(TCmdCommand::SetWait):
        if (IsTimeMessage(value))
        {
            SetWait(value.GetTime());
        }
        break;
    case static_cast<int32_t>(TCmdCommand::SetDelay):
        if (IsTimeMessage(value))
        {
            SetDelay(value.GetTime());
        }
        break;
    case static_cast<int32_t>(TCmdCommand::SetFadeIn):
        if (IsTimeMessage(value))
        {
            SetFadeIn(value.GetTime());
        }
        break;
    case static_cast<int32_t>(TCmdCommand::SetFadeOut):
        if (IsTimeMessage(value))
        {
            SetFadeOut(value.GetTime());
        }
        break;
    case static_cast<int32_t>(TCmdCommand::ccSetEnableSounds):
        SetEnableSounds(value.GetBool());
        break;
    case static_cast<int32_t>(TCmdCommand::ccSetEnableKeyboard):
        SetEnableKeyboard(value.GetBool());
        break;
    case static_cast<int32_t>(TCmdCommand::ccSetCheckUpdates):
        SetCheckUpdates(value.GetBool());
        break;
    case static_cast<int32_t>(TCmdCommand::ccSetLanguage):
        SetLanguage(value.GetText());
        break;
    case static_cast<int32_t>(TCmdCommand::ccSetCheckData):
        SetCheckData(value.GetBool());
        break;
    case static_cast<int32_t>(TCmdCommand::ccSetLastCheckData):
        SetLastCheckData(value.GetDate());
        break;
    case static_cast<int32_t>(TCmdCommand::ccSetEnableArtnet):
        SetEnableArtnet(value.GetBool());
        break;
    case static_cast<int32_t>(TCmdCommand::ccSetTabPlay):
        SetTabPlay(value.GetUnsigned());
        break;
    case static_cast<int32_t>(TCmdCommand::ccSetEnableWebServer):
        SetEnableWebServer(value.GetBool());
        break;
    case static_cast<int32_t>(TCmdCommand::ccSetWebServerPort):
        SetWebServerPort(value.GetUnsigned());
        break;
    case static_cast<int32_t>(TCmdCommand::ccSetTabColour):
        SetTabColour(value.GetUnsigned());
        break;
    case static_cast<int32_t>(TCmdCommand::ccSetTabOptions):
        SetTabOptions(value.GetUnsigned());
        break;
    case ocSetScrollMonitor:
        SetScrollMonitor(value.GetUnsigned());
        break;
    case ocSetColourMixHtp:
        SetColourMixHtp(value.GetBool());
        break;
    case ocSetClock24Hours:
        SetClock24Hours(value.GetBool());
        break;
    case ocSetScreenSize:
        SetScreenSize(value.GetUnsigned());
        break;
    case ocSetGeneratorAttribute:
        SetGeneratorAttribute(value.GetUnsigned());
        break;
    case ocSetGeneratorFirstValue:
        // The value is stored as it arrives, of any type, until the next SetGeneratorAttribute
        // replaces it.
        SetGeneratorFirstValue(value);
        break;
    case ocSetGeneratorSecondValue:
        SetGeneratorSecondValue(value);
        break;
    case ocSetGeneratorOrder:
        SetGeneratorOrder(value.GetUnsigned());
        break;
    case ocSetArtnetUniverse:
        SetArtnetUniverse(value.GetUnsigned());
        break;
    case ocSetShowFile:
        SetShowFileFromMessage(value.GetText());
        break;
    case ocSetFanningScalePan:
        SetFanningScalePan(value.GetFloat());
        break;
    case ocSetFanningScaleTilt:
        SetFanningScaleTilt(value.GetFloat());
        break;
    case ocSetLastCheckUpdate:
        SetLastCheckUpdate(value.GetDate());
        break;
    // Commands this switch does not name, including the MIDI, bank and server URL settings, are
    // ignored.
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// The settings file

void COptions::Load()
{
    boost::system::error_code error;
    // status is given an error code so that an unreachable path counts as no file instead of
    // throwing; the defaults from the constructor stay in force.
    if (m_filePath.empty() || !fs::exists(fs::status(m_filePath, error)))
    {
        LogMessage(kSource, "No options file found");
        return;
    }
    TiXmlDocument document;
    std::string reason;
    if (!ReadXmlFile(m_filePath, document, &reason))
    {
        LogMessage(kSource, "Failed to open file");
        LogMessage(kSource, m_filePath.string() + ": " + reason);
        // A file that exists but does not parse is moved aside, so the next save cannot overwrite
        // it.
        KeepUnreadableFile();
        return;
    }
    // A well-formed file without a kelmar root holding an options element is treated like an
    // unreadable one; the root's attributes are not checked.
    const TiXmlElement* root = document.FirstChildElement("kelmar");
    const TiXmlElement* options = root ? root->FirstChildElement("options") : nullptr;
    if (!options)
    {
        KeepUnreadableFile();
        return;
    }
    ParseXml(options);
}

void COptions::KeepUnreadableFile()
{
    // The first save would replace the file with the defaults; whatever the
    // operator had in it stays beside it instead.
    const fs::path kept = m_filePath.string() + ".bad";
    boost::system::error_code error;
    // An older copy is removed first so that the rename has a free name. The remove's own failure
    // is ignored and its error cleared, so only the rename decides the outcome.
    fs::remove(kept, error);
    error.clear();
    fs::rename(m_filePath, kept, error);
    if (error)
    {
        // Once set, this stops Save from writing, so the file that could not be moved is never
        // replaced.
        m_saveBlocked = true;
        LogMessage(kSource, "Could not keep the unreadable file (" + m_filePath.string() +
                                "); settings will not be saved over it");
        return;
    }
    LogMessage(kSource, "Kept the unreadable file as " + kept.string());
}

void COptions::ParseXml(const TiXmlElement* options)
{
    // Defaults come first, so a key missing from the file falls back to its default and not to the
    // value that was held before the load.
    SetDefaults();
    if (options)
    {
        for (const TiXmlElement* element = options->FirstChildElement(); element;
             element = element->NextSiblingElement())
        {
            // Elements with no text, as AddKey writes for an empty value, are skipped and keep
            // their defaults.
            const char* text = element->GetText();
            if (text)
            {
                ApplyKey(element->ValueStr(), text);
            }
        }
    }
    // Keys applied by direct store sent nothing, so one catch-all notice follows. The state now
    // matches the file, so it ends unmodified, even though SetDefaults and some setters marked it
    // modified along the way.
    Notify(NOTIFY_UNKNOWN);
    SetModified(false);
}

void COptions::ApplyKey(const std::string& key, const std::string& text)
{
    // Keys are matched exactly, case and all, and a key that appears twice takes its last value.
    const bool on = CompareNoCase(text, "on") == 0;
    // A number that does not read keeps the default; the rest of the file
    // still applies.
    bool readable = true;
    // readable is local to this call, so one bad key never affects the next. Only the number and
    // scale helpers can clear it; an unreadable value such as "80a" for webserver_port is logged
    // and the port keeps 8888.
    auto number = [&](const std::function<void(uint32_t)>& apply)
    {
        uint32_t value = 0;
        readable = ReadUnsigned(text, value);
        if (readable)
        {
            apply(value);
        }
    };
    auto scale = [&](float& target)
    {
        float value = 0.0f;
        readable = ReadFloat(text, value);
        if (readable)
        {
            target = value;
        }
    };
    // Time and date assign whatever Parse leaves in a fresh value and never clear readable, so
    // they are never logged.
    auto time = [&](CTimeValue& target)
    {
        CTimeValue value;
        value.Parse(text);
        target = value;
    };
    auto date = [&](CDate& target)
    {
        CDate value;
        value.Parse(text);
        target = value;
    };

    // Keys stored directly send nothing of their own; the few that use setters, such as
    // artnet_universe, enable_artnet and the web server keys, announce their codes during the
    // load.
    if (key == "show_file")
        m_showFile = fs::path(text);
    else if (key == "enable_sounds")
        m_enableSounds.store(on);
    else if (key == "enable_keyboard")
        m_enableKeyboard = on;
    else if (key == "artnet_universe")
        number([this](uint32_t value) { SetArtnetUniverse(value); });
    else if (key == "enable_artnet")
        SetEnableArtnet(on);
    else if (key == "check_updates")
        m_checkUpdates = on;
    else if (key == "check_data")
        m_checkData = on;
    else if (key == "url_sync_server")
        m_urlSyncServer = text;
    else if (key == "url_update_server")
        m_urlUpdateServer = text;
    else if (key == "enable_webserver")
        SetEnableWebServer(on);
    else if (key == "colour_mix_htp")
        m_colourMixHtp = on;
    else if (key == "clock_24hours")
        m_clock24Hours = on;
    else if (key == "webserver_port")
        number([this](uint32_t value) { SetWebServerPort(value); });
    else if (key == "bank_button")
        number([this](uint32_t value) { m_bankButton = value; });
    else if (key == "bank_fader")
        number([this](uint32_t value) { m_bankFader = value; });
    else if (key == "language")
        m_language = text;
    else if (key == "midi_input")
        m_midiInput = text;
    else if (key == "midi_output")
        m_midiOutput = text;
    else if (key == "midi_map")
        m_midiMap = text;
    else if (key == "tab_colour")
        number([this](uint32_t value) { m_tabColour = value; });
    else if (key == "tab_options")
        number([this](uint32_t value) { m_tabOptions = value; });
    else if (key == "tab_play")
        number([this](uint32_t value) { m_tabPlay = value; });
    else if (key == "scroll_monitor")
        number([this](uint32_t value) { m_scrollMonitor = value; });
    else if (key == "screen_size")
    {
        // An unknown name yields the no-match index and keeps the default screen size.
        const uint32_t index = ScreenSizeFromName(text);
        if (index < kScreenSizeNoMatch)
            m_screenSize.store(index);
    }
    else if (key == "generator_attribute")
    {
        // The attribute goes through its setter, so the generator values loaded are those it picks
        // for the type; no generator value key is read. If the type is the default dimmer, the
        // setter returns early and the default pair stays.
        const uint32_t type = ParseUnitType(text);
        if (type != utParked)
            SetGeneratorAttribute(type);
    }
    else if (key == "generator_order")
    {
        // An unrecognised order name keeps the default forward order.
        const uint32_t order = ParseGeneratorOrder(text);
        if (order != goUnknown)
            m_generatorOrder = order;
    }
    else if (key == "fanning_scale_pan")
        scale(m_fanningScalePan);
    else if (key == "fanning_scale_tilt")
        scale(m_fanningScaleTilt);
    else if (key == "last_check_update")
        date(m_lastCheckUpdate);
    else if (key == "last_check_data")
        date(m_lastCheckData);
    else if (key == "release")
        time(m_release);
    else if (key == "wait")
        time(m_wait);
    else if (key == "delay")
        time(m_delay);
    else if (key == "fade_in")
        time(m_fadeIn);
    else if (key == "fade_out")
        time(m_fadeOut);
    // Anything else, dmx_indication among it, is not ours to read.
    if (!readable)
    {
        LogMessage(kSource, "Ignored unreadable " + key + " (" + text + ")");
    }
}

void COptions::BuildDocument(TiXmlDocument& document) const
{
    // Every new node is linked into the document, which owns it from then on.
    document.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", "no"));
    TiXmlElement* root = new TiXmlElement("kelmar");
    // The application and version attributes are written for readers of the file; Load looks only
    // at element names.
    root->SetAttribute("application", GetProgramKindName());
    root->SetAttribute("version", GetProgramVersion().GetText());
    document.LinkEndChild(root);
    TiXmlElement* options = new TiXmlElement("options");
    root->LinkEndChild(options);

    AddKey(options, "show_file", m_showFile.string());
    AddKey(options, "enable_sounds", OnOff(m_enableSounds.load()));
    AddKey(options, "enable_keyboard", OnOff(m_enableKeyboard));
    AddKey(options, "artnet_universe", UnsignedText(m_artnetUniverse));
    AddKey(options, "enable_artnet", OnOff(m_enableArtnet));
    AddKey(options, "check_updates", OnOff(m_checkUpdates));
    AddKey(options, "check_data", OnOff(m_checkData));
    AddKey(options, "url_sync_server", m_urlSyncServer);
    // An empty update URL is left out; the next load then keeps the empty default.
    if (!m_urlUpdateServer.empty())
    {
        AddKey(options, "url_update_server", m_urlUpdateServer);
    }
    AddKey(options, "enable_webserver", OnOff(m_enableWebServer.load()));
    AddKey(options, "colour_mix_htp", OnOff(m_colourMixHtp));
    AddKey(options, "clock_24hours", OnOff(m_clock24Hours));
    AddKey(options, "webserver_port", UnsignedText(m_webServerPort));
    AddKey(options, "bank_button", UnsignedText(m_bankButton));
    AddKey(options, "bank_fader", UnsignedText(m_bankFader));
    // Without a language manager, the language key is absent from the file, so the next load falls
    // back to the default language.
    if (HasLanguageManager())
    {
        AddKey(options, "language", m_language);
    }
    AddKey(options, "midi_input", m_midiInput);
    AddKey(options, "midi_output", m_midiOutput);
    AddKey(options, "midi_map", m_midiMap);
    AddKey(options, "tab_colour", UnsignedText(m_tabColour));
    AddKey(options, "tab_options", UnsignedText(m_tabOptions));
    AddKey(options, "tab_play", UnsignedText(m_tabPlay));
    AddKey(options, "scroll_monitor", UnsignedText(m_scrollMonitor));
    AddKey(options, "screen_size", ScreenSizeName(m_screenSize.load()));
    // The attribute is written by name, and ParseUnitType turns the name back into a type on load.
    // The generator values themselves are not saved.
    AddKey(options, "generator_attribute", GetUnitTypeName(static_cast<UnitType>(m_generatorAttribute)));
    AddKey(options, "generator_order", GetGeneratorOrderName(m_generatorOrder));
    AddKey(options, "fanning_scale_pan", FloatText(m_fanningScalePan));
    AddKey(options, "fanning_scale_tilt", FloatText(m_fanningScaleTilt));
    AddKey(options, "last_check_update", m_lastCheckUpdate.GetText());
    AddKey(options, "last_check_data", m_lastCheckData.GetText());
    AddKey(options, "release", m_release.GetStorageText());
    AddKey(options, "wait", m_wait.GetStorageText());
    AddKey(options, "delay", m_delay.GetStorageText());
    AddKey(options, "fade_in", m_fadeIn.GetStorageText());
    AddKey(options, "fade_out", m_fadeOut.GetStorageText());
}

std::string COptions::GetXmlText() const
{
    // The same document that Save writes, returned as text without touching the disk.
    TiXmlDocument document;
    BuildDocument(document);
    return PrintXmlText(document);
}

void COptions::Save()
{
    // Without a data directory, the settings live only in memory.
    if (m_filePath.empty())
    {
        return;
    }
    const std::string path = m_filePath.string();
    // Preset for the blocked case, in which WriteXmlFile is not called and this reason is what
    // gets logged; a failed write replaces it with WriteXmlFile's own reason.
    std::string reason = "the unreadable file could not be kept aside";
    bool saved = false;
    if (!m_saveBlocked)
    {
        TiXmlDocument document;
        BuildDocument(document);
        saved = WriteXmlFile(m_filePath, document, &reason);
    }
    if (!saved)
    {
        // The flag stays set, so the next periodic save tries again; the
        // file on the disk is still the last one that read back.
        LogMessage(kSource, "Failed to save (" + path + ")");
        LogMessage(kSource, path + ": " + reason);
        return;
    }
    LogMessage(kSource, "Saved (" + path + ")");
    // Only a successful write clears the flag, which may send NOTIFY_MODIFIED.
    SetModified(false);
}

void COptions::SaveIfModified()
{
    // Nothing is written while the flag is clear, so calling this often costs only the test.
    if (m_modified)
    {
        Save();
    }
}
