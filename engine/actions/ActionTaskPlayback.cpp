/*
 * Drives a playback from a trigger value. The task's type decides which playback ResolvePlayback
 * looks up: a direct fader, a global slot, a direct button, or a place in the current bank. The
 * feature decides what Execute changes: level, speed, attack, play state, the flash and
 * go/back/release buttons, or the bank. The feature also sets the allowed functions and argument
 * kinds, so SetFeature, ReadXml and CopyFrom all apply it before the function and arguments.
 */
#include "engine/actions/ActionTaskPlayback.h"

#include "engine/actions/MidiScale.h"
#include "engine/core/NotifyCode.h"
#include "engine/playback/Playback.h"
#include "engine/playback/PlaybackManager.h"

#include <tinyxml.h>

namespace
{
// Play states as stored in a Play State argument.
const uint32_t kPlayStart = 0;
const uint32_t kPlayGo = 1;
const uint32_t kPlayGoBack = 2;
const uint32_t kPlayPause = 3;
const uint32_t kPlayStop = 4;
const uint32_t kPlayRestart = 5;
const uint32_t kPlayGoRelease = 6;
const uint32_t kPlayFlash = 7;

// A relative encoder moves a level by 1/200 per step.
const float kEncoderStep = 1.0f / 200.0f;

// These features get Float arguments from ArgumentKind.
bool IsLevelFeature(uint32_t feature)
{
    return feature == pbfLevelPrimair || feature == pbfLevelSecundair || feature == pbfLevelTertiair ||
           feature == pbfPosition || feature == pbfLevelParameter1 || feature == pbfLevelParameter2;
}

// The kind of the first argument for Set and of both for Toggle; vtUnknown
// also for "leave it as it is" is told apart by keep.
TValueType ArgumentKind(uint32_t feature, bool& keep)
{
    // keep is reset on every call so a true left in the caller's variable cannot carry over.
    keep = false;
    if (IsLevelFeature(feature))
    {
        return vtFloat;
    }
    switch (feature)
    {
    case pbfBank:
        return vtUnsigned;
    case pbfColourParameter1:
    case pbfColourParameter2:
    case pbfColourParameter3:
        return vtColour;
    case pbfSwitchParameter1:
    case pbfSwitchParameter2:
    case pbfSwitchParameter3:
    case pbfSwitchParameter4:
        return vtBool;
    case pbfCoordinateParameter1:
        return vtCoordinate;
    case pbfPlayState:
    case 11:
    case 12:
    case 13:
        // A stored Play State argument brings its own kind.
        keep = true;
        return vtUnknown;
    default:
        return vtUnknown;
    }
}
} // namespace

CActionTaskPlayback::CActionTaskPlayback(CAction* action, CPlaybackManager* playbacks, uint32_t type,
                                         int32_t kind)
    : CActionTask(action, type), m_playbacks(playbacks), m_kind(kind)
{
    BuildFunctions();
    ConfigureArguments();
}

CActionTaskPlayback::~CActionTaskPlayback() = default;

void CActionTaskPlayback::SetFeature(uint32_t feature)
{
    if (feature == m_feature)
    {
        return;
    }
    // The current function is kept. ConfigureArguments reshapes the slots for it under the new
    // feature.
    m_feature = feature;
    BuildFunctions();
    ConfigureArguments();
    Notify(NOTIFY_UNKNOWN);
}

void CActionTaskPlayback::ReadXml(const TiXmlElement* element)
{
    if (!element)
    {
        return;
    }
    // The feature first: its functions and argument kinds are in place
    // before the stored function and arguments are read over them.
    if (const char* feature = element->Attribute("feature"))
    {
        SetFeature(ActionCodeOf(feature, ParsePlaybackFeature(feature), pbfUnknown));
    }
    CActionTask::ReadXml(element);
}

void CActionTaskPlayback::WriteXml(TiXmlElement* element)
{
    if (!element)
    {
        return;
    }
    // The base writes type, function and arguments and clears the modified flag; the feature
    // attribute is added after it.
    CActionTask::WriteXml(element);
    // The features without a name but the first are written as numbers,
    // so that they read back as themselves.
    const std::string name = GetPlaybackFeatureName(m_feature);
    element->SetAttribute("feature", ActionCodeText(m_feature, name, ParsePlaybackFeature(name)));
}

void CActionTaskPlayback::CopyFrom(const CActionTask& other)
{
    // The feature comes first so its functions and kinds are in place. The base copy then takes
    // the other task's allowed set and arguments over them. A non-playback source supplies only
    // the base part.
    if (const CActionTaskPlayback* playback = dynamic_cast<const CActionTaskPlayback*>(&other))
    {
        SetFeature(playback->m_feature);
    }
    CActionTask::CopyFrom(other);
}

void CActionTaskPlayback::BuildFunctions()
{
    // The set is cleared first, so a feature that matches no case and lies outside the parameter
    // range ends with no allowed function.
    m_functions.clear();
    switch (m_feature)
    {
    case pbfLevelPrimair:
    case pbfLevelSecundair:
    case pbfLevelTertiair:
    case pbfPosition:
        m_functions = {tfSet, tfToggle, tfControl};
        break;
    case pbfPlayState:
        m_functions = {tfSet, tfToggle, tfControl, tfControlStartStop, tfControlStartPause};
        break;
    case pbfButtonPrimair:
    case pbfButtonSecundair:
    case pbfButtonTertiair:
    case pbfButtonQuadruple:
    case pbfSolo:
        m_functions = {tfControl};
        break;
    case pbfBank:
        m_functions = {tfSet, tfToggle, tfControl, tfInvertedControl, tfDecrement, tfIncrement};
        break;
    default:
        // Every feature code from Colour Parameter 1 through Coordinate Parameter 1 takes Set and
        // Control.
        if (m_feature >= pbfColourParameter1 && m_feature <= pbfCoordinateParameter1)
        {
            m_functions = {tfSet, tfControl};
        }
        break;
    }
}

void CActionTaskPlayback::ConfigureArguments()
{
    // Function codes above tfUnknown leave the slots alone.
    if (m_function > tfUnknown)
    {
        return;
    }
    // Controlled functions, from tfControl up to tfUnknown, take their value from the trigger.
    // Both slots become Unknown, and WriteXml then stores neither.
    if (m_function >= tfControl)
    {
        m_arguments[0].SetType(vtUnknown);
        m_arguments[1].SetType(vtUnknown);
        return;
    }
    // Feature codes above pbfUnknown keep the first slot as it is, and Set only clears the second.
    if (m_feature > pbfUnknown)
    {
        if (m_function == tfSet)
        {
            m_arguments[1].SetType(vtUnknown);
        }
        return;
    }
    bool keep = false;
    const TValueType kind = ArgumentKind(m_feature, keep);
    // Set uses only the first slot, while Toggle switches between both. pbfLevelPrimair under
    // Toggle gets two Floats, and pbfBank under Set gets an Unsigned first slot and an Unknown
    // second. Play State slots keep their own kind.
    if (m_function == tfSet)
    {
        if (!keep)
        {
            m_arguments[0].SetType(kind);
        }
        m_arguments[1].SetType(vtUnknown);
    }
    else if (!keep)
    {
        m_arguments[0].SetType(kind);
        m_arguments[1].SetType(kind);
    }
}

CPlayback* CActionTaskPlayback::ResolvePlayback() const
{
    if (!m_playbacks)
    {
        return nullptr;
    }
    const uint32_t type = GetType();
    if (type >= tkPlaybackDirectFaderFirst && type < tkPlaybackDirectGlobalFirst)
    {
        // For example, type tkPlaybackDirectFaderFirst + 3 asks for playback 3 of m_kind.
        return m_playbacks->GetPlayback(m_kind, static_cast<int32_t>(type - tkPlaybackDirectFaderFirst));
    }
    if (type >= tkPlaybackDirectGlobalFirst && type < tkGlobalFog)
    {
        // Both global ranges index the playbacks of kKindGlobal from 0, so
        // tkPlaybackDirectGlobalFirst + 2 and tkGlobalFog + 2 both ask for global playback 2.
        return m_playbacks->GetPlayback(kKindGlobal,
                                        static_cast<int32_t>(type - tkPlaybackDirectGlobalFirst));
    }
    if (type >= tkGlobalFog && type <= tkGlobalBlinder)
    {
        return m_playbacks->GetPlayback(kKindGlobal, static_cast<int32_t>(type - tkGlobalFog));
    }
    if (type >= tkPlaybackDirectButtonFirst && type < tkMixer)
    {
        return m_playbacks->GetPlayback(m_kind, static_cast<int32_t>(type - tkPlaybackDirectButtonFirst));
    }
    // Any remaining type is a place in the current bank of m_kind. Types below
    // tkPlaybackButtonFirst are used as they are, and types from it on are counted from it, so
    // tkPlaybackButtonFirst + 4 reaches place 4.
    const uint32_t position = type >= tkPlaybackButtonFirst ? type - tkPlaybackButtonFirst : type;
    return m_playbacks->GetPlaybackInBank(m_kind, static_cast<int32_t>(position));
}

void CActionTaskPlayback::Execute(const CValue& value, uint32_t)
{
    CPlayback* playback = ResolvePlayback();
    if (!playback)
    {
        // With no manager or no playback at that place nothing happens. This return also keeps
        // m_playbacks non-null for ExecuteBank.
        return;
    }
    bool pressed = false;
    switch (m_feature)
    {
    case pbfLevelPrimair:
        ExecuteLevelPrimair(playback, value);
        break;
    case pbfLevelSecundair:
        ExecuteLevel(playback, value, false);
        break;
    case pbfLevelTertiair:
        ExecuteLevel(playback, value, true);
        break;
    case pbfSpeedReset:
        // The reset features ignore both the value and the function: speed goes to 0.5 and attack
        // to 0.
        playback->SetSpeed(0.5f, false);
        break;
    case pbfAttackReset:
        playback->SetAttack(0.0f, false);
        break;
    case pbfPlayState:
        ExecutePlayState(playback, value);
        break;
    case pbfButtonPrimair:
        // The result of ReadPressed is not checked. A value of another kind leaves pressed false
        // and reaches the playback as a release.
        ReadPressed(value, pressed);
        playback->SetFlash(pressed, false);
        break;
    case pbfButtonSecundair:
        ReadPressed(value, pressed);
        playback->SetButtonGo(pressed, false);
        break;
    case pbfButtonTertiair:
        ReadPressed(value, pressed);
        playback->SetButtonBack(pressed, false);
        break;
    case pbfButtonQuadruple:
        ReadPressed(value, pressed);
        playback->SetButtonRelease(pressed, false);
        break;
    case pbfBank:
        ExecuteBank(value);
        break;
    default:
        // Position, Solo and the parameters are kept and offered but have
        // nothing to drive yet.
        break;
    }
}

void CActionTaskPlayback::ExecuteLevelPrimair(CPlayback* playback, const CValue& value)
{
    const TValueType type = value.GetType();
    // Set and Toggle also need a Float or Bool trigger; any other kind changes nothing.
    if (type != vtFloat && type != vtBool)
    {
        return;
    }
    float level = 0.0f;
    switch (m_function)
    {
    case tfSet:
        level = m_arguments[0].GetFloat();
        break;
    case tfToggle:
        // With arguments 1.0 and 0.0, a level already at 1.0 is set to 0.0, and any other level is
        // set to 1.0.
        level = m_arguments[0].EqualsFloat(playback->GetLevel()) ? m_arguments[1].GetFloat()
                                                                 : m_arguments[0].GetFloat();
        break;
    default:
        // Control and every other function use a Float as the level, and a Bool as full or zero.
        level = type == vtFloat ? value.GetFloat() : (value.GetBool() ? 1.0f : 0.0f);
        break;
    }
    playback->SetLevel(level, false);
}

void CActionTaskPlayback::ExecuteLevel(CPlayback* playback, const CValue& value, bool attack)
{
    // The current value is used only by the encoder, which moves from it.
    const float current = attack ? playback->GetAttack() : playback->GetSpeed();
    float level = 0.0f;
    switch (m_function)
    {
    case tfSet:
        level = m_arguments[0].GetFloat();
        break;
    case tfControl:
        level = value.GetFloat();
        break;
    case tfInvertedControl:
        level = 1.0f - value.GetFloat();
        break;
    case tfEncoder:
        // A trigger byte of 0x43 gives -3 steps, so a speed of 0.5 becomes 0.485.
        level = current + static_cast<float>(EncoderSteps(DataByteOf(value))) * kEncoderStep;
        break;
    default:
        // Other functions, Toggle among them, leave the value alone.
        return;
    }
    if (attack)
    {
        playback->SetAttack(level, false);
    }
    else
    {
        playback->SetSpeed(level, false);
    }
}

void CActionTaskPlayback::ExecutePlayState(CPlayback* playback, const CValue& value)
{
    // Read once here; both Set and Control use it.
    const uint32_t state = m_arguments[0].GetPlayState();
    if (m_function == tfSet)
    {
        switch (state)
        {
        case kPlayStart:
        case kPlayGo:
            // Start and Go both call Go.
            playback->Go();
            break;
        case kPlayGoBack:
            playback->GoBack();
            break;
        case kPlayPause:
            playback->Pause();
            break;
        case kPlayStop:
            playback->Release();
            break;
        case kPlayRestart:
            // Restart releases before it goes.
            playback->Release();
            playback->Go();
            break;
        default:
            break;
        }
        return;
    }
    // Control acts only on the Go Release and Flash states. Other states and other functions,
    // including Control Start Stop and Control Start Pause, change nothing.
    if (m_function != tfControl || (state != kPlayGoRelease && state != kPlayFlash))
    {
        return;
    }
    bool go = false;
    switch (value.GetType())
    {
    case vtUnsigned:
        go = value.GetUnsigned() != 0;
        break;
    case vtBool:
        go = value.GetBool();
        break;
    case vtFloat:
        // A Float drives only Flash: 0.7 goes and 0.2 releases, while Go Release ignores Float
        // triggers.
        if (state != kPlayFlash)
        {
            return;
        }
        go = value.GetFloat() > 0.5f;
        break;
    default:
        return;
    }
    if (go)
    {
        playback->Go();
    }
    else
    {
        playback->Release();
    }
}

void CActionTaskPlayback::ExecuteBank(const CValue& value)
{
    // m_playbacks is non-null here, since Execute only gets here after ResolvePlayback found a
    // playback.
    const int32_t kind = m_kind;
    switch (m_function)
    {
    case tfSet:
        // The bank wraps into 0 to 63, so a stored 70 selects bank 6.
        m_playbacks->SetBank(kind, static_cast<int32_t>(m_arguments[0].GetUnsigned() % 64u));
        break;
    case tfControl:
    case tfInvertedControl:
    {
        uint32_t bank = 0;
        if (value.GetType() == vtFloat)
        {
            // The 0..1 of a controller read back as its 0..127.
            const float x = m_function == tfInvertedControl ? 1.0f - value.GetFloat() : value.GetFloat();
            // The byte is then wrapped by 64, so a byte of 100 selects bank 36.
            bank = MidiByteFromUnit(x);
        }
        else if (value.GetType() == vtUnsigned)
        {
            // An Unsigned is taken as it is; the inversion applies only to a Float.
            bank = value.GetUnsigned();
        }
        else
        {
            return;
        }
        m_playbacks->SetBank(kind, static_cast<int32_t>(bank % 64u));
        break;
    }
    case tfDecrement:
        // IsOn keeps a release (Float 0 or false) from stepping, so each press moves one bank.
        // Values of other kinds count as on.
        if (IsOn(value))
        {
            m_playbacks->PreviousBank(kind);
        }
        break;
    case tfIncrement:
        if (IsOn(value))
        {
            m_playbacks->NextBank(kind);
        }
        break;
    default:
        break;
    }
}
