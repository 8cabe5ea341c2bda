#include "engine/cues/CueTarget.h"

#include "engine/core/NotifyCode.h"
#include "engine/cues/CueList.h"
#include "engine/patch/FixtureManager.h"
#include "engine/patch/FixtureSub.h"
#include "util/Colour16.h"
#include "util/Log.h"
#include "util/Rgba.h"

#include <tinyxml.h>

namespace
{
const char* const kSource = "CueList";

// The wheel slots and the prism: stepped kinds that a level cannot scale.
bool IsSteppedKind(UnitType attribute)
{
    switch (attribute)
    {
    case utColour1:
    case utColour2:
    case utColour3:
    case utGobo1:
    case utGobo2:
    case utGobo3:
    case utPrism:
        return true;
    default:
        return false;
    }
}
} // namespace

CCueTarget::CCueTarget(CCueList* list, const std::string& label, TCmdClass notifyClass,
                       CFixtureManager* fixtures)
    : CEnginePart(list, TCmdClass::CueTarget), m_cueList(list), m_label(label), m_notifyClass(notifyClass),
      m_fixtures(fixtures)
{
}

CCueTarget::~CCueTarget()
{
    Clear();
    Notify(NOTIFY_RELEASE);
}

int CCueTarget::GetIndex() const
{
    return m_cueList ? m_cueList->IndexOfTarget(this) : -1;
}

bool CCueTarget::IsLabelTaken(const std::string& label) const
{
    for (uint32_t i = 0; m_cueList && i < m_cueList->GetCountTarget(); ++i)
    {
        const CCueTarget* other = m_cueList->GetTarget(static_cast<int>(i));
        if (other != this && IsSameNameIgnoringCase(other->GetLabel(), label))
        {
            return true;
        }
    }
    return false;
}

void CCueTarget::SetLabel(const std::string& label, bool silent)
{
    if (label == m_label)
    {
        return;
    }
    if (silent)
    {
        // A reader's label: a repeated one is dropped by the list's bind.
        m_label = label;
        Invalidate();
        return;
    }
    // Two targets of one list with one name would leave the next bind to
    // drop one of them, and its changes in every cue with it.
    if (IsLabelTaken(label))
    {
        LogMessage(kSource, "A cue target keeps its name \"" + m_label +
                                "\": another target of the list has the name \"" + label + "\"");
        return;
    }
    m_label = label;
    Notify(NOTIFY_LABEL);
    SetModified(true);
}

void CCueTarget::SetModified(bool modified)
{
    if (modified == m_modified)
    {
        return;
    }
    m_modified = modified;
    Notify(NOTIFY_MODIFIED);
}

void CCueTarget::Bind(bool silent)
{
    if (m_sub)
    {
        // The fixture may have been renamed: the target follows it.
        SetLabel(m_sub->GetName(), silent);
        return;
    }
    m_sub = m_fixtures ? m_fixtures->FindSubByName(m_label) : nullptr;
    if (m_sub)
    {
        PushStored(utParked);
    }
}

// ---------------------------------------------------------------------------
// Values

void CCueTarget::SetValue(UnitType attribute, const CValue& value)
{
    // No-attribute and anything past it is never a fixture attribute.
    if (attribute >= utParked)
    {
        return;
    }
    Output(attribute, value);
    m_values[attribute] = value;
}

CValue CCueTarget::GetValue(UnitType attribute) const
{
    const auto found = m_values.find(attribute);
    if (found != m_values.end())
    {
        return found->second;
    }
    if (m_sub && attribute < utParked)
    {
        return m_sub->GetAttributeValue(attribute);
    }
    return CValue();
}

void CCueTarget::ReleaseAttribute(UnitType attribute)
{
    // Never no-attribute: to the fixture that would mean every attribute.
    if (attribute >= utParked)
    {
        return;
    }
    m_values.erase(attribute);
    if (m_sub)
    {
        m_sub->ReleaseSource(this, attribute);
    }
}

void CCueTarget::Clear()
{
    m_values.clear();
    if (m_sub)
    {
        m_sub->ReleaseSource(this, utParked);
    }
}

void CCueTarget::PushStored(UnitType attribute)
{
    for (const auto& entry : m_values)
    {
        if (attribute == utParked || entry.first == attribute)
        {
            Output(entry.first, entry.second);
        }
    }
}

void CCueTarget::RenewSources()
{
    if (m_sub)
    {
        m_sub->BringSourceToFront(this, utParked);
    }
}

void CCueTarget::Output(UnitType attribute, const CValue& value)
{
    if (!m_sub || attribute >= utParked)
    {
        return;
    }
    if (!m_cueList)
    {
        m_sub->SetSourceValue(this, attribute, value);
        return;
    }
    const float level = m_cueList->GetLevel();
    const bool flash = m_cueList->GetFlash();
    if (IsSteppedKind(attribute))
    {
        // A slot cannot be dimmed: with a Dimmer in the list the Dimmer does
        // the fading; without one the slot holds from half level up.
        if (m_cueList->HasAttribute(utDimmer) || level >= 0.5f || flash)
        {
            m_sub->SetSourceValue(this, attribute, value);
        }
        else
        {
            m_sub->ReleaseSource(this, attribute);
        }
        return;
    }
    if (flash || attribute != m_cueList->GetPrimaryAttribute())
    {
        m_sub->SetSourceValue(this, attribute, value);
        return;
    }
    if (!(level > 0.0f))
    {
        m_sub->ReleaseSource(this, attribute);
        return;
    }
    CValue scaled = value;
    if (attribute == utColourCmy)
    {
        // Subtractive colour dims toward white.
        const CColour16 white(CRgba(255, 255, 255, 255));
        scaled = CValue(CColour16::Interpolate(value.GetColourAt(0), white, 1.0f - level));
    }
    else
    {
        scaled.Scale(level);
    }
    m_sub->SetSourceValue(this, attribute, scaled);
}

// ---------------------------------------------------------------------------
// Messages, notifications, digest

void CCueTarget::HandleMacro(const CMacro& macro)
{
    CMacro answer(macro);
    answer.ClearValues();
    CMacroList answers;
    switch (macro.GetCommand())
    {
    case TCmdCommand::GetLabel:
        answer.SetValue(CValue(m_label));
        answers.Add(answer);
        break;
    case TCmdCommand::SetLabel:
    {
        const std::string label = macro.GetValue().GetText();
        // Refused before anything moves: the target stays where it is.
        if (IsLabelTaken(label))
        {
            LogMessage(kSource, "A cue target keeps its name \"" + m_label +
                                    "\": another target of the list has the name \"" + label + "\"");
            return;
        }
        // The values move from the old fixture to the one of the new name.
        if (m_sub)
        {
            m_sub->ReleaseSource(this, utParked);
            m_sub = nullptr;
        }
        SetLabel(label, false);
        Bind(true);
        break;
    }
    case TCmdCommand::ccDigest:
        answer.SetValue(CValue(GetDigest()));
        answers.Add(answer);
        break;
    default:
        break;
    }
    if (answers.GetCount() > 0)
    {
        Post(answers);
    }
}

void CCueTarget::Notify(uint32_t code)
{
    if (!m_cueList)
    {
        return;
    }
    CMacro macro = MakeNotification(code);
    macro.SetClassId(m_notifyClass);
    macro.SetIndex0(m_cueList->GetIndex());
    macro.SetIndex1(GetIndex());
    CEnginePart::Notify(macro);
}

CDigest CCueTarget::ComputeDigest()
{
    CDigestBuilder builder;
    builder.AddString(m_label);
    return builder.GetDigest();
}

// ---------------------------------------------------------------------------
// Show file

void CCueTarget::WriteXml(TiXmlElement* element) const
{
    if (element)
    {
        element->LinkEndChild(new TiXmlText(m_label));
    }
}

void CCueTarget::ReadXml(const TiXmlNode* node)
{
    const TiXmlElement* element = node ? node->ToElement() : nullptr;
    if (!element)
    {
        return;
    }
    // The label is written as the element's text, which cannot hold nothing
    // but white space: such a label reads as empty, so it stays the same
    // through every later save and load.
    auto blank = [](const char* text) { return std::string(text).find_first_not_of(" \t\r\n") == std::string::npos; };
    // Older files name the target in an attribute, which wins when present.
    if (const char* label = element->Attribute("label"))
    {
        SetLabel(blank(label) ? std::string() : std::string(label), true);
    }
    else if (const char* text = element->GetText())
    {
        if (!blank(text))
        {
            SetLabel(text, true);
        }
    }
}
