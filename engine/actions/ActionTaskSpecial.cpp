/*
 * Drives console functions that belong to no single playback: the group master and blackout, the
 * beat synthesiser's tempo, tap, break and restart, and the programmer's buttons, wheels and page.
 * The feature picks the handler in Execute, and the function decides how the incoming value or the
 * stored arguments become a call on the service the constructor was given. Every handler returns
 * without effect when its service pointer is null. Changing the feature rebuilds the function list
 * and argument types and notifies observers.
 */
#include "engine/actions/ActionTaskSpecial.h"

#include "engine/actions/MidiScale.h"
#include "engine/core/BeatSynthesiser.h"
#include "engine/core/NotifyCode.h"
#include "engine/playback/GroupManager.h"
#include "engine/playback/Programmer.h"

#include <tinyxml.h>

namespace
{
// Wheel roles within the four codes of a programmer wheel.
const uint32_t kRoleWheel = 0;
// Role 2 of each wheel's codes has no constant, and ExecuteProgrammerWheel does nothing for it.
const uint32_t kRolePush = 1;
const uint32_t kRolePushDown = 3;
const uint32_t kWheelCodes = 4;
} // namespace

CActionTaskSpecial::CActionTaskSpecial(CAction* action, CEngineServices* engine, CGroupManager* groups,
                                       CBeatSynthesiser* beat, COptions* options, CProgrammer* programmer,
                                       CDeviceManager* devices)
    : CActionTask(action, tkSpecial), m_groups(groups), m_beat(beat), m_options(options), m_devices(devices),
      m_programmer(programmer), m_engine(engine)
{
    // The argument types depend on both the feature and the function, so they are configured only
    // after the function list is built and checked.
    BuildFunctions();
    CheckFunction();
    ConfigureArguments();
}

CActionTaskSpecial::~CActionTaskSpecial() = default;

void CActionTaskSpecial::SetFeature(uint32_t feature)
{
    if (feature == m_feature)
    {
        return;
    }
    m_feature = feature;
    BuildFunctions();
    ConfigureArguments();
    Notify(NOTIFY_UNKNOWN);
}

void CActionTaskSpecial::ReadXml(const TiXmlElement* element)
{
    if (!element)
    {
        return;
    }
    if (const char* feature = element->Attribute("feature"))
    {
        // A missing feature attribute keeps the current feature; the feature is set before the
        // base class reads the rest of the element, so the function list already matches it.
        SetFeature(ActionCodeOf(feature, ParseSpecialFeature(feature), sfUnknown));
    }
    CActionTask::ReadXml(element);
}

void CActionTaskSpecial::WriteXml(TiXmlElement* element)
{
    if (!element)
    {
        return;
    }
    CActionTask::WriteXml(element);
    const std::string name = GetSpecialFeatureName(m_feature);
    element->SetAttribute("feature", ActionCodeText(m_feature, name, ParseSpecialFeature(name)));
}

void CActionTaskSpecial::CopyFrom(const CActionTask& other)
{
    if (const CActionTaskSpecial* special = dynamic_cast<const CActionTaskSpecial*>(&other))
    {
        SetFeature(special->m_feature);
    }
    CActionTask::CopyFrom(other);
}

void CActionTaskSpecial::BuildFunctions()
{
    // Features not listed get an empty function list, which holds for tap, restart, the programmer
    // buttons, the wheels and the page.
    m_functions.clear();
    switch (m_feature)
    {
    case sfGrandMaster:
    case sfBlackout:
    case sfMovementSensitivity:
        m_functions = {tfSet, tfControl, tfInvertedControl};
        break;
    case sfTempo:
        m_functions = {tfSet, tfControl, tfInvertedControl, tfDecrement, tfIncrement};
        break;
    case sfTempoBreak:
        m_functions = {tfSet, tfToggle, tfControl, tfInvertedControl};
        break;
    default:
        break;
    }
}

void CActionTaskSpecial::ConfigureArguments()
{
    const uint32_t f = m_feature;
    if (m_function == tfSet)
    {
        // Set gives argument 0 the type of the value it stores: a level as a float, an on state as
        // a bool, beats per minute as an unsigned; Run Program and the features in the range
        // tested below keep whatever type argument 0 already had.
        if (f <= sfUnknown)
        {
            if (f == sfGrandMaster || f == sfMovementSensitivity)
            {
                m_arguments[0].SetType(vtFloat);
            }
            else if (f == sfBlackout || f == sfTempoBreak)
            {
                m_arguments[0].SetType(vtBool);
            }
            else if (f == sfTempo)
            {
                m_arguments[0].SetType(vtUnsigned);
            }
            else if (f != sfRunProgram && !(f >= 28 && f <= 31))
            {
                m_arguments[0].SetType(vtUnknown);
            }
        }
        m_arguments[1].SetType(vtUnknown);
    }
    else if (m_function == tfToggle)
    {
        // Toggle switches between two stored levels, so both arguments are floats for the level
        // features.
        if (f == sfGrandMaster || f == sfMovementSensitivity)
        {
            m_arguments[0].SetType(vtFloat);
            m_arguments[1].SetType(vtFloat);
        }
        else if (f <= sfUnknown && f != sfRunProgram &&
                 !(f >= sfProgrammerWheelFirst && f <= sfProgrammerPage))
        {
            m_arguments[0].SetType(vtUnknown);
            m_arguments[1].SetType(vtUnknown);
        }
    }
    else if ((m_function >= tfControl && m_function <= tfControlStartPause) ||
             (m_function >= tfPulse && m_function <= tfUnknown))
    {
        // Control-style functions take everything from the incoming value, so no argument is
        // stored; functions outside these ranges leave the types unchanged.
        m_arguments[0].SetType(vtUnknown);
        m_arguments[1].SetType(vtUnknown);
    }
}

void CActionTaskSpecial::Execute(const CValue& value, uint32_t)
{
    switch (m_feature)
    {
    case sfGrandMaster:
        ExecuteGrandMaster(value);
        break;
    case sfBlackout:
        ExecuteBlackout(value);
        break;
    case sfTempo:
        ExecuteTempo(value);
        break;
    case sfTempoTap:
        ExecuteTempoTap(value);
        break;
    case sfTempoBreak:
        ExecuteTempoBreak(value);
        break;
    case sfTempoRestart:
        ExecuteTempoRestart(value);
        break;
    case sfStack:
    case sfRecord:
    case sfLoad:
    case sfDelete:
    case sfRelease:
    case sfClearProgrammer:
        ExecuteProgrammerButton(value);
        break;
    default:
        // The wheel and page codes form one contiguous range and are handled together in
        // ExecuteProgrammerWheel.
        if (m_feature >= sfProgrammerWheelFirst && m_feature <= sfProgrammerPage)
        {
            ExecuteProgrammerWheel(value);
        }
        // Home, Movement Sensitivity, Sample GPI Byte and Run Program are
        // kept and read back but drive nothing yet.
        break;
    }
}

void CActionTaskSpecial::ExecuteGrandMaster(const CValue& value)
{
    if (!m_groups)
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
        // Toggle goes to argument 0 when the master is at argument 1, and to argument 1 otherwise;
        // with 0.2 and 1.0 stored, a master at 1.0 goes to 0.2 and one at 0.5 goes to 1.0.
        level = m_arguments[1].EqualsFloat(m_groups->GetMasterLevel()) ? m_arguments[0].GetFloat()
                                                                       : m_arguments[1].GetFloat();
        break;
    case tfControl:
        level = value.GetFloat();
        break;
    case tfInvertedControl:
        // Inverted control maps a value of 0.25 to a level of 0.75.
        level = 1.0f - value.GetFloat();
        break;
    default:
        return;
    }
    // A stored argument or a stray value must not push the master past
    // full or below nothing.
    m_groups->SetMasterLevel(ClampUnit(level));
}

void CActionTaskSpecial::ExecuteBlackout(const CValue& value)
{
    if (!m_groups)
    {
        return;
    }
    bool pressed = false;
    switch (m_function)
    {
    case tfToggle:
        // Toggle and Set change the blackout state itself, whereas the control functions pass a
        // press state to the blackout button.
        m_groups->SetBlackout(!m_groups->GetBlackout());
        break;
    case tfSet:
        m_groups->SetBlackout(m_arguments[0].GetBool());
        break;
    case tfInvertedControl:
        if (ReadPressedInverted(value, pressed))
        {
            m_groups->SetBlackoutButton(pressed);
        }
        break;
    default:
        if (ReadPressed(value, pressed))
        {
            m_groups->SetBlackoutButton(pressed);
        }
        break;
    }
}

void CActionTaskSpecial::ExecuteTempo(const CValue& value)
{
    if (!m_beat)
    {
        return;
    }
    // Control spreads 0 to 1 over the 299 steps between the limits: 0.5 gives 149 after truncation
    // plus 1, so 150, while 1.0 gives 300 and 0 gives 1.
    const float span = static_cast<float>(kMaximumBpm - kMinimumBpm);
    const int32_t bpm = m_beat->GetBpm();
    switch (m_function)
    {
    case tfSet:
        m_beat->SetBpm(m_arguments[0].GetUnsigned());
        break;
    case tfControl:
        m_beat->SetBpm(static_cast<uint32_t>(ClampUnit(value.GetFloat()) * span) + kMinimumBpm);
        break;
    case tfInvertedControl:
        // Inverted, a value of 0.25 becomes 0.75, giving 224 plus 1, so 225 beats per minute.
        m_beat->SetBpm(static_cast<uint32_t>(ClampUnit(1.0f - value.GetFloat()) * span) + kMinimumBpm);
        break;
    case tfDecrement:
        // A button steps on its press, not again on its release.
        if (IsOn(value) && bpm > static_cast<int32_t>(kMinimumBpm))
        {
            m_beat->SetBpm(static_cast<uint32_t>(bpm - 1));
        }
        break;
    case tfIncrement:
        // Stepping stops at the limits, so repeated presses never leave the 1 to 300 range.
        if (IsOn(value) && bpm < static_cast<int32_t>(kMaximumBpm))
        {
            m_beat->SetBpm(static_cast<uint32_t>(bpm + 1));
        }
        break;
    default:
        break;
    }
}

void CActionTaskSpecial::ExecuteTempoTap(const CValue& value)
{
    if (!m_beat)
    {
        return;
    }
    // A light touch of a pad already counts as a tap.
    if (value.GetType() == vtFloat)
    {
        // A float of 0.1 or less reports a release.
        m_beat->SetTapButton(value.GetFloat() > 0.1f);
    }
    else if (value.GetType() == vtBool)
    {
        // Values that are neither float nor bool leave the tap button as it is.
        m_beat->SetTapButton(value.GetBool());
    }
}

void CActionTaskSpecial::ExecuteTempoBreak(const CValue& value)
{
    if (!m_beat)
    {
        return;
    }
    bool on = false;
    switch (m_function)
    {
    case tfToggle:
        // Unlike blackout, the control functions here set the break itself rather than a button
        // state.
        m_beat->SetBreak(!m_beat->IsBreak());
        break;
    case tfSet:
        m_beat->SetBreak(m_arguments[0].GetBool());
        break;
    case tfInvertedControl:
        if (ReadPressedInverted(value, on))
        {
            m_beat->SetBreak(on);
        }
        break;
    default:
        if (ReadPressed(value, on))
        {
            m_beat->SetBreak(on);
        }
        break;
    }
}

void CActionTaskSpecial::ExecuteTempoRestart(const CValue& value)
{
    if (!m_beat)
    {
        return;
    }
    // Only a bool false, a button release, is skipped; any other value, a float 0 included, marks
    // the next step.
    if (value.GetType() == vtBool && !value.GetBool())
    {
        return;
    }
    m_beat->MarkNextStep();
}

void CActionTaskSpecial::ExecuteProgrammerButton(const CValue& value)
{
    bool pressed = false;
    // Without a press state from the value nothing is sent; a readable release passes false to the
    // button.
    if (!m_programmer || !ReadPressed(value, pressed))
    {
        return;
    }
    switch (m_feature)
    {
    case sfStack:
        m_programmer->SetStackButton(pressed);
        break;
    case sfRecord:
        m_programmer->SetRecordButton(pressed);
        break;
    case sfLoad:
        m_programmer->SetLoadButton(pressed);
        break;
    case sfDelete:
        m_programmer->SetDeleteButton(pressed);
        break;
    case sfRelease:
        m_programmer->SetReleaseButton(pressed);
        break;
    default:
        // Execute routes only the six programmer button features here, so the default case is
        // Clear Programmer.
        m_programmer->SetClearButton(pressed);
        break;
    }
}

void CActionTaskSpecial::ExecuteProgrammerWheel(const CValue& value)
{
    if (!m_programmer)
    {
        return;
    }
    // The page code lies in the wheel range but is handled first, before the division below could
    // treat it as a wheel role.
    if (m_feature == sfProgrammerPage)
    {
        switch (m_function)
        {
        case tfSet:
            m_programmer->SetPage(m_arguments[0].GetUnsigned());
            break;
        case tfControl:
            m_programmer->SetPage(DataByteOf(value));
            break;
        case tfDecrement:
            // The page steps only on the press, not again on the release.
            if (IsOn(value))
            {
                m_programmer->PreviousPage();
            }
            break;
        case tfIncrement:
            if (IsOn(value))
            {
                m_programmer->NextPage();
            }
            break;
        default:
            break;
        }
        return;
    }
    // Each wheel takes four consecutive codes, so the code 9 past the first wheel code gives wheel
    // 2 and role 1, its push button.
    const uint32_t code = m_feature - sfProgrammerWheelFirst;
    const uint32_t wheel = code / kWheelCodes;
    const uint32_t role = code % kWheelCodes;
    bool pressed = false;
    if (role == kRoleWheel)
    {
        switch (m_function)
        {
        case tfControl:
            m_programmer->SetWheelValue(wheel, value.GetFloat());
            break;
        case tfDecrement:
            if (IsOn(value))
            {
                m_programmer->StepWheel(wheel, -1);
            }
            break;
        case tfIncrement:
            if (IsOn(value))
            {
                m_programmer->StepWheel(wheel, 1);
            }
            break;
        case tfEncoder:
            // Only the first wheel follows an endless encoder.
            if (wheel == 0)
            {
                m_programmer->StepWheel(0, EncoderSteps(DataByteOf(value)));
            }
            break;
        default:
            break;
        }
    }
    else if (role == kRolePush)
    {
        // Push acts only on a press, while PushDown pushes on every call, whatever the value.
        if (ReadPressed(value, pressed) && pressed)
        {
            m_programmer->PushWheel(wheel);
        }
    }
    else if (role == kRolePushDown)
    {
        m_programmer->PushWheel(wheel);
    }
}
