/*
 * Holds one mode of a personality model: its label, matrix mapping and width, an ordered list of
 * sub cells and the wheels and parts kept by the base class. Each setter has two paths: a silent
 * one that only calls Invalidate, used while reading a file or copying, and a live one that sends
 * a notify macro addressed by FillPath and marks the mode modified, which passes the flag up to
 * the owning model once. Channel footprints are cached in a set that is marked stale upward and
 * rebuilt on demand. Incoming macros are routed by class id to the mode itself, to a wheel or to a
 * sub.
 */
#include "engine/personality/PersMode.h"

#include "engine/core/NotifyCode.h"
#include "engine/personality/PersModel.h"
#include "engine/personality/PersValues.h"
#include "engine/personality/PersWheel.h"
#include "util/ItemList.h"
#include "util/Log.h"

#include <tinyxml.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace
{
const TCmdCommand kSetMatrixMapping = static_cast<TCmdCommand>(343);
const TCmdCommand kSetMatrixWidth = static_cast<TCmdCommand>(345);
const uint32_t kNotifyMatrixMapping = 181;
const uint32_t kNotifyMatrixWidth = 182;

// Accepts only a whole base-10 number from 0 to 0x7FFFFFFF, so it fits the int32_t it is later
// stored in; "12" gives 12, while "", "12x", "-1" and out-of-range text return false and leave
// value unchanged.
bool ReadUnsignedAttribute(const TiXmlElement* element, const char* name, uint32_t& value)
{
    const char* text = element->Attribute(name);
    if (!text)
    {
        return false;
    }
    // strtol sets errno only on a range error, so it is cleared first or an old ERANGE would
    // reject a valid number.
    errno = 0;
    char* end = nullptr;
    const long number = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || errno == ERANGE || number < 0 || number > 0x7FFFFFFFL)
    {
        return false;
    }
    value = static_cast<uint32_t>(number);
    return true;
}
} // namespace

// With no owner model the mode stands alone: GetModel returns the mode itself, GetIndex gives -1,
// FillPath gives 1 and NotifyChange sends nothing.
CPersMode::CPersMode(CPersModel* model, CColourManager* colourManager, CGoboManager* goboManager,
                     const std::string& label, TCmdClass classId)
    : CPersSub(nullptr, colourManager, goboManager, classId), m_ownerModel(model)
{
    m_label = label;
    SetParent(model);
}

CPersMode::~CPersMode()
{
    DeleteSubs();
}

void CPersMode::DeleteSubs()
{
    DeleteItemsDetached(m_subs);
}

const CPersSub* CPersMode::GetModel() const
{
    return m_ownerModel ? static_cast<const CPersSub*>(m_ownerModel) : this;
}

CPersSub* CPersMode::GetSub(int index) const
{
    return ItemAt(m_subs, index);
}

int CPersMode::IndexOfSub(const CPersSub* sub) const
{
    return IndexOfItem(m_subs, sub);
}

int CPersMode::GetIndex() const
{
    return m_ownerModel ? m_ownerModel->IndexOfMode(this) : -1;
}

CPersSub* CPersMode::AddSub(TCmdClass classId, int position, bool silent)
{
    // Fixtures of the model are built with one cell per cell of their mode:
    // an edit lets go of them and binds them again, as a removal does, so
    // that they are built anew with the new cell. A silent add (reading a
    // file, copying) has no fixture to tell.
    const CPersModel* model = silent ? nullptr : CPersModel::ModelOf(this);
    if (model)
    {
        model->ReleaseUsers();
    }
    CPersSub* sub = new CPersSub(this, m_colourManager, m_goboManager, classId);
    InsertItemAt(m_subs, sub, position);
    if (model)
    {
        model->RefreshUsers();
    }
    // A new sub adds its footprint to the channel set, so the cached set and the owner's are
    // marked stale.
    MarkChannelsStale();
    if (silent)
    {
        Invalidate();
    }
    else
    {
        NotifyChange(NOTIFY_LIST_SUB);
        SetModified(true);
    }
    return sub;
}

// Null or foreign subs are ignored; unlike AddSub, users are released and refreshed even on a
// silent removal, so fixtures never keep cells of a sub that has gone.
void CPersMode::RemoveSub(CPersSub* sub, bool silent)
{
    if (!sub || std::find(m_subs.begin(), m_subs.end(), sub) == m_subs.end())
    {
        return;
    }
    const CPersModel* model = CPersModel::ModelOf(this);
    if (model)
    {
        model->ReleaseUsers();
    }
    RemoveItem(m_subs, sub, true);
    if (model)
    {
        model->RefreshUsers();
    }
    MarkChannelsStale();
    if (silent)
    {
        Invalidate();
        return;
    }
    NotifyChange(NOTIFY_LIST_SUB);
    SetModified(true);
}

void CPersMode::SetLabel(const std::string& label, bool silent)
{
    if (label == m_label)
    {
        return;
    }
    m_label = label;
    if (silent)
    {
        Invalidate();
        return;
    }
    NotifyChange(NOTIFY_LABEL);
    SetModified(true);
}

void CPersMode::SetMatrixMapping(uint32_t mapping, bool silent)
{
    // The value is stored as int32_t, so it is compared in that form; an unchanged value sends no
    // notification and sets no modified flag.
    if (static_cast<int32_t>(mapping) == m_matrixMapping)
    {
        return;
    }
    m_matrixMapping = static_cast<int32_t>(mapping);
    if (silent)
    {
        Invalidate();
        return;
    }
    NotifyChange(kNotifyMatrixMapping);
    SetModified(true);
}

void CPersMode::SetMatrixWidth(uint32_t width, bool silent)
{
    if (static_cast<int32_t>(width) == m_matrixWidth)
    {
        return;
    }
    m_matrixWidth = static_cast<int32_t>(width);
    if (silent)
    {
        Invalidate();
        return;
    }
    NotifyChange(kNotifyMatrixWidth);
    SetModified(true);
}

// Old subs are deleted first so copies do not pile up; each copied sub is added silently, so no
// fixture is rebuilt and no notification is sent during the copy.
void CPersMode::Assign(const CPersMode& other)
{
    m_matrixMapping = other.m_matrixMapping;
    m_matrixWidth = other.m_matrixWidth;
    DeleteSubs();
    for (const CPersSub* otherSub : other.m_subs)
    {
        AddSub(otherSub->GetClassId(), -1, true)->Assign(*otherSub);
    }
    CPersSub::Assign(other);
}

void CPersMode::NotifyChange(uint32_t code)
{
    // Without an owner there is no path to address the macro, so nothing is sent.
    if (!m_ownerModel)
    {
        return;
    }
    NotifyProperty(TCmdCommand::Notify, CValue(code));
}

void CPersMode::NotifyProperty(TCmdCommand command, const CValue& value)
{
    CMacro macro(GetClassId(), command);
    FillPath(macro);
    macro.SetValue(value);
    Notify(macro);
}

// Returns the next free path level: if the owner's FillPath returns 2, the mode index is written
// at level 2 and 3 is returned for children.
int CPersMode::FillPath(CMacro& macro) const
{
    if (!m_ownerModel)
    {
        return 1;
    }
    const int level = m_ownerModel->FillPath(macro);
    macro.SetIndex(level, GetIndex());
    return level + 1;
}

// The footprint is the last element of the set, the largest for an ordered set: subs of 4 and 6
// and a wheel of 6 give the set {4, 6} and a footprint of 6; an empty mode gives 0. The owner is
// marked stale only when the footprint actually changes.
void CPersMode::RebuildChannelSet()
{
    m_channelSetStale = false;
    m_channelSet.clear();
    for (CPersSub* sub : m_subs)
    {
        m_channelSet.insert(sub->GetFootprint());
    }
    for (CPersWheel* wheel : m_wheels)
    {
        m_channelSet.insert(static_cast<uint32_t>(wheel->GetFootprint()));
    }
    const uint32_t footprint = m_channelSet.empty() ? 0 : *m_channelSet.rbegin();
    if (footprint != m_footprint)
    {
        m_footprint = footprint;
        if (m_ownerModel)
        {
            m_ownerModel->MarkChannelsStale();
        }
    }
}

void CPersMode::MarkChannelsStale()
{
    // Once stale, the flag stays set until RebuildChannelSet, so repeated edits walk up to the
    // owner only once.
    if (m_channelSetStale)
    {
        return;
    }
    m_channelSetStale = true;
    if (m_ownerModel)
    {
        m_ownerModel->MarkChannelsStale();
    }
}

// The owner is told only of a change to true, and only once per change: two calls with true report
// once. Clearing the flag also clears it on every sub and wheel but is never passed upward.
void CPersMode::SetModified(bool modified)
{
    if (modified != m_modified)
    {
        m_modified = modified;
        m_modifiedReported = false;
    }
    if (!modified)
    {
        ClearModified(m_subs);
        ClearModified(m_wheels);
    }
    if (!m_modifiedReported)
    {
        m_modifiedReported = true;
        if (m_modified && m_ownerModel)
        {
            m_ownerModel->SetModified(true);
        }
    }
}

// A mode counts as modified when its own flag or that of any sub or wheel is set.
bool CPersMode::IsModified() const
{
    if (m_modified)
    {
        return true;
    }
    if (AnyModified(m_subs))
    {
        return true;
    }
    if (AnyModified(m_wheels))
    {
        return true;
    }
    return false;
}

void CPersMode::HandleMacro(const CMacro& macro)
{
    switch (macro.GetClassId())
    {
    case TCmdClass::PersMode:
        HandleCommand(macro);
        break;
    case TCmdClass::PersModeWheel:
    case TCmdClass::PersModeSlot:
    case TCmdClass::PersModeRange:
    case TCmdClass::PersModeSlotRange:
    case TCmdClass::PersModeSlotColour:
        // Wheels and subs are found by the index at path level 3; an index that yields null drops
        // the macro.
        if (CPersWheel* wheel = GetWheelByIndex(macro.GetIndex(3)))
        {
            wheel->HandleMacro(macro);
        }
        break;
    case TCmdClass::PersModeSub:
    case TCmdClass::PersModeSubWheel:
    case TCmdClass::PersModeSubSlot:
    case TCmdClass::PersModeSubRange:
    case TCmdClass::PersModeSubSlotRange:
    case TCmdClass::PersModeSubSlotColour:
        if (CPersSub* sub = GetSub(macro.GetIndex(3)))
        {
            sub->HandleMacro(macro);
        }
        break;
    default:
        break;
    }
}

void CPersMode::HandleCommand(const CMacro& macro)
{
    // Answers are gathered in a list and posted together after the switch, whichever command was
    // handled.
    CMacroList answers;
    const CValue first = macro.GetValue();
    const TCmdCommand command = macro.GetCommand();
    switch (command)
    {
    case TCmdCommand::GetCountSub:
        AddAnswer(answers, macro, CValue(GetCountSub()));
        break;
    case TCmdCommand::GetLabel:
        AddAnswer(answers, macro, CValue(m_label));
        break;
    case TCmdCommand::SetLabel:
        SetLabel(first.GetString(), false);
        break;
    case TCmdCommand::AddSub:
    {
        // A count of 0 adds one sub and larger counts are capped at kMaxSubsPerMessage; each add
        // is live, so each one releases and refreshes users and sends its own notification.
        uint32_t count = first.GetUnsigned() == 0 ? 1 : first.GetUnsigned();
        count = count > kMaxSubsPerMessage ? kMaxSubsPerMessage : count;
        for (uint32_t i = 0; i < count; ++i)
        {
            AddSub(TCmdClass::PersModeSub, macro.GetIndex(3), false);
        }
        break;
    }
    case TCmdCommand::ccRemoveSub:
        // The sub to remove is chosen by the macro value, not by its path index.
        if (CPersSub* sub = GetSub(static_cast<int>(first.GetUnsigned())))
        {
            RemoveSub(sub, false);
        }
        break;
    case TCmdCommand::ccGetInitialInfo:
    {
        // The label is always answered; the sub and wheel counts only when those lists are not
        // empty.
        CMacro label(macro);
        label.SetCommand(TCmdCommand::GetLabel);
        label.SetValue(CValue(m_label));
        answers.Add(label);
        if (!m_subs.empty())
        {
            CMacro subs(macro);
            subs.SetCommand(TCmdCommand::GetCountSub);
            subs.SetValue(CValue(GetCountSub()));
            answers.Add(subs);
        }
        if (!m_wheels.empty())
        {
            CMacro wheels(macro);
            wheels.SetCommand(TCmdCommand::GetCountWheel);
            wheels.SetValue(CValue(GetCountWheel()));
            answers.Add(wheels);
        }
        break;
    }
    case TCmdCommand::ccGetMatrix:
        AddAnswer(answers, macro, CValue(static_cast<uint32_t>(m_matrixMapping)),
                  CValue(static_cast<uint32_t>(m_matrixWidth)));
        break;
    case TCmdCommand::ccGetMatrixMapping:
        AddAnswer(answers, macro, CValue(static_cast<uint32_t>(m_matrixMapping)));
        break;
    case TCmdCommand::ccGetMatrixWidth:
        AddAnswer(answers, macro, CValue(static_cast<uint32_t>(m_matrixWidth)));
        break;
    default:
        // Commands not matched above are compared with the two matrix setter codes, and anything
        // else is passed to the wheel handling at level 3.
        if (command == kSetMatrixMapping)
        {
            SetMatrixMapping(first.GetUnsigned(), false);
        }
        else if (command == kSetMatrixWidth)
        {
            SetMatrixWidth(first.GetUnsigned(), false);
        }
        else
        {
            HandleWheelCommand(macro, answers, 3);
        }
        break;
    }
    PostAnswers(*this, answers);
}

CDigest CPersMode::ComputeDigest()
{
    // The order of the fields decides the digest, so it must stay the same to keep digests
    // comparable.
    CDigestBuilder builder;
    builder.AddInt(m_matrixMapping);
    builder.AddUnsigned(static_cast<uint32_t>(m_matrixWidth));
    builder.AddString(m_label);
    builder.AddDigests(m_subs);
    builder.AddDigests(m_wheels);
    return builder.GetDigest();
}

void CPersMode::WriteMatrixAttributes(TiXmlElement* element) const
{
    // A zero width and an unknown mapping are not written; ReadModeAttributes then leaves those
    // fields as they are.
    if (m_matrixWidth != 0)
    {
        element->SetAttribute("matrix_width", std::to_string(static_cast<uint32_t>(m_matrixWidth)));
    }
    if (m_matrixMapping != mmUnknown)
    {
        element->SetAttribute("matrix_mapping",
                              GetMatrixMappingCode(static_cast<MatrixMapping>(m_matrixMapping)));
    }
}

void CPersMode::WriteSubs(TiXmlElement* element)
{
    // Each sub is written as a "sub" child in list order, and ReadXml adds them back in that
    // order.
    for (CPersSub* sub : m_subs)
    {
        TiXmlElement child("sub");
        sub->WriteXml(&child);
        element->InsertEndChild(child);
    }
}

void CPersMode::WriteXml(TiXmlElement* element)
{
    if (!element)
    {
        return;
    }
    element->SetAttribute("label", m_label);
    WriteMatrixAttributes(element);
    WriteParts(element);
    WriteSubs(element);
}

void CPersMode::ReadModeAttributes(const TiXmlElement* element)
{
    // An invalid width is skipped without a log entry, while an invalid mapping is logged; either
    // way the current value is kept.
    uint32_t width = 0;
    if (ReadUnsignedAttribute(element, "matrix_width", width))
    {
        m_matrixWidth = static_cast<int32_t>(width);
    }
    if (const char* text = element->Attribute("matrix_mapping"))
    {
        const MatrixMapping mapping = ParseMatrixMapping(text);
        if (mapping != mmUnknown)
        {
            m_matrixMapping = static_cast<int32_t>(mapping);
        }
        else
        {
            LogMessage("Model", std::string("ERROR: Invalide matrix mapping \"") + text + "\".");
        }
    }
}

void CPersMode::ReadXml(const TiXmlNode* node)
{
    const TiXmlElement* element = node ? node->ToElement() : nullptr;
    if (!element)
    {
        return;
    }
    const char* label = element->Attribute("label");
    m_label = label ? label : "";
    ReadModeAttributes(element);
    // Subs are appended silently; children other than "sub" and "part" are ignored.
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
    {
        if (child->ValueStr() == "sub")
        {
            AddSub(TCmdClass::PersModeSub, -1, true)->ReadXml(child);
        }
        else if (child->ValueStr() == "part")
        {
            ReadPart(child);
        }
    }
    // Wheels are linked only after every part has been read, and Invalidate runs once for the
    // whole read.
    LinkWheels();
    Invalidate();
}
