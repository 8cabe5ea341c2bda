/*
 * An action belongs to a list and holds a trigger, a target, a label, a colour, an icon, a control
 * kind and an ordered set of tasks that it owns. HandleTrigger runs the tasks when the incoming
 * trigger matches, and Run passes depth+1 to each task so that chains of actions stop beyond
 * kMaxDepth. Advance gives elapsed time to the tasks and counts down the flash. An edit sets the
 * modified mark unless it is silent, and IsModified also asks the target and the tasks. WriteXml
 * and ReadXml cover the label, the trigger and the tasks, and a write clears every mark.
 */
#include "engine/actions/Action.h"

#include "engine/actions/ActionList.h"
#include "engine/actions/ActionTask.h"
#include "engine/actions/ActionTaskMidi.h"
#include "engine/actions/ActionTaskPlayback.h"
#include "engine/actions/ActionTaskSelection.h"
#include "engine/actions/ActionTaskSpecial.h"
#include "util/ItemList.h"
#include "util/Log.h"

#include <tinyxml.h>

#include <algorithm>

namespace
{
// The trigger a new action of a list starts with, by the list's source.
void SetTriggerForSource(CActionTrigger& trigger, uint32_t source)
{
    // Only these sources set a starting trigger; for any other source the trigger keeps its
    // defaults.
    switch (source)
    {
    case asDmxInput:
        // Actions of a DMX input list start with trigger value 1.
        trigger.SetValue(1);
        break;
    case asMidi:
        trigger.SetType(ttMidi);
        break;
    case asTimer:
        trigger.SetType(ttTime);
        break;
    case asSchedular:
        trigger.SetType(ttClock);
        break;
    default:
        break;
    }
}

// The icon size for an image: 16 by 16, narrowed or lowered to the image's
// shape, never below one pixel.
void FitIcon(uint32_t width, uint32_t height, uint32_t& iconWidth, uint32_t& iconHeight)
{
    const uint32_t side = static_cast<uint32_t>(CAction::kIconSide);
    iconWidth = side;
    iconHeight = side;
    if (width > height)
    {
        // The result is rounded: 64x32 gives (16*32+32)/64 = 8, so the icon is 16x8, while 1000x1
        // gives (16+500)/1000 = 0, which is raised to 1.
        iconHeight = std::max<uint32_t>(1, (side * height + width / 2) / width);
    }
    else if (height > width)
    {
        iconWidth = std::max<uint32_t>(1, (side * width + height / 2) / height);
    }
}

// Averages every source pixel that falls into a target pixel, channel by
// channel, so a large picture shrinks smoothly.
CKelmarImage ScaleDown(const CKelmarImage& source, uint32_t width, uint32_t height)
{
    CKelmarImage result(width, height);
    const uint32_t sourceWidth = source.GetWidth();
    const uint32_t sourceHeight = source.GetHeight();
    for (uint32_t y = 0; y < height; ++y)
    {
        const uint32_t top = y * sourceHeight / height;
        // Target row y covers source rows top up to bottom; for 64 rows shrunk to 8, row 1 covers
        // rows 8 to 15. The +1 floor makes every target pixel take at least one source pixel.
        const uint32_t bottom = std::max(top + 1, (y + 1) * sourceHeight / height);
        for (uint32_t x = 0; x < width; ++x)
        {
            const uint32_t left = x * sourceWidth / width;
            const uint32_t right = std::max(left + 1, (x + 1) * sourceWidth / width);
            uint64_t sums[4] = {0, 0, 0, 0};
            uint64_t count = 0;
            for (uint32_t sy = top; sy < bottom; ++sy)
            {
                for (uint32_t sx = left; sx < right; ++sx)
                {
                    const uint32_t pixel = source.GetPixel(sx, sy);
                    for (int channel = 0; channel < 4; ++channel)
                    {
                        // The four 8-bit channels of the packed pixel are summed separately, and
                        // the 64-bit sums cannot overflow.
                        sums[channel] += (pixel >> (8 * channel)) & 0xFF;
                    }
                    ++count;
                }
            }
            uint32_t pixel = 0;
            for (int channel = 0; channel < 4; ++channel)
            {
                // The average is rounded: (sum + count/2) / count.
                pixel |= static_cast<uint32_t>((sums[channel] + count / 2) / count) << (8 * channel);
            }
            result.SetPixel(x, y, pixel);
        }
    }
    return result;
}
} // namespace

CAction::CAction(CActionList* list, const CActionLinks& links)
    : m_list(list), m_target(links.patch, links.selection), m_links(links)
{
    // An action with no list uses asUnknown and keeps the default trigger.
    SetTriggerForSource(m_trigger, list ? list->GetSource() : asUnknown);
}

CAction::~CAction()
{
    // The tasks belong to the action and are deleted with it.
    DeleteItemsDetached(m_tasks);
}

void CAction::HandleTrigger(const CActionTrigger& trigger, const CValue& value, uint32_t depth)
{
    if (m_trigger.Matches(trigger))
    {
        Run(value, depth);
    }
}

void CAction::Run(const CValue& value, uint32_t depth)
{
    // Tasks that run further actions pass on the depth they were given, so a loop of actions ends
    // once the depth passes kMaxDepth.
    if (depth > kMaxDepth)
    {
        return;
    }
    // The flash is set on each run and counted down by StepFlash, one step per Advance.
    Flash();
    // By index, the count read again each time: a task may change what the
    // action holds.
    for (size_t i = 0; i < m_tasks.size(); ++i)
    {
        m_tasks[i]->Execute(value, depth + 1);
    }
}

void CAction::Advance(float seconds)
{
    for (size_t i = 0; i < m_tasks.size(); ++i)
    {
        m_tasks[i]->Advance(seconds);
    }
    StepFlash();
}

void CAction::StepFlash()
{
    if (m_flash != 0)
    {
        --m_flash;
    }
}

CActionTask* CAction::CreateTask(uint32_t type)
{
    // Task types are chosen by range: below tkPlaybackButtonFirst a fader playback task, below
    // tkMixer a button playback task, then by exact type; an unknown type gives null.
    if (type < tkPlaybackButtonFirst)
    {
        return new CActionTaskPlayback(this, m_links.playbacks, type, CActionTaskPlayback::kKindFader);
    }
    if (type < tkMixer)
    {
        return new CActionTaskPlayback(this, m_links.playbacks, type, CActionTaskPlayback::kKindButton);
    }
    switch (type)
    {
    case tkSelection:
        return new CActionTaskSelection(this, m_links.selection);
    case tkSpecial:
        return new CActionTaskSpecial(this, m_links.engine, m_links.groups, m_links.beat, m_links.options,
                                      m_links.programmer, m_links.devices);
    case tkMidi:
        return new CActionTaskMidi(this, m_links.midi);
    default:
        return nullptr;
    }
}

CActionTask* CAction::InsertTask(uint32_t type, uint32_t index, bool silent)
{
    CActionTask* task = CreateTask(type);
    if (!task)
    {
        return nullptr;
    }
    // An index at or past the end appends the task.
    if (index < m_tasks.size())
    {
        m_tasks.insert(m_tasks.begin() + index, task);
    }
    else
    {
        m_tasks.push_back(task);
    }
    if (!silent)
    {
        m_modified = true;
    }
    return task;
}

CActionTask* CAction::AddTask(uint32_t type, bool silent)
{
    // -1 cast to uint32_t is the largest index, so AddTask always appends.
    return InsertTask(type, static_cast<uint32_t>(-1), silent);
}

void CAction::RemoveTask(CActionTask* task)
{
    // A task this action does not hold is left alone and is not deleted.
    if (!task || std::find(m_tasks.begin(), m_tasks.end(), task) == m_tasks.end())
    {
        return;
    }
    m_tasks.erase(std::remove(m_tasks.begin(), m_tasks.end(), task), m_tasks.end());
    delete task;
    m_modified = true;
}

void CAction::RemoveAllTasks()
{
    if (m_tasks.empty())
    {
        return;
    }
    DeleteItemsDetached(m_tasks);
    m_modified = true;
}

void CAction::MoveTask(CActionTask* task, int direction)
{
    const int index = IndexOfTask(task);
    // Only moves of one step up or down are accepted.
    if (index < 0 || (direction != -1 && direction != 1))
    {
        return;
    }
    const int other = index + direction;
    // A task already at either end stays where it is.
    if (other < 0 || other >= static_cast<int>(m_tasks.size()))
    {
        return;
    }
    std::swap(m_tasks[static_cast<size_t>(index)], m_tasks[static_cast<size_t>(other)]);
    m_modified = true;
}

CActionTask* CAction::GetTask(int index) const
{
    return ItemAt(m_tasks, index);
}

int CAction::IndexOfTask(const CActionTask* task) const
{
    for (size_t i = 0; i < m_tasks.size(); ++i)
    {
        if (m_tasks[i] == task)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

CActionTask* CAction::FindTask(uint32_t type) const
{
    for (CActionTask* task : m_tasks)
    {
        if (task->GetType() == type)
        {
            return task;
        }
    }
    return nullptr;
}

void CAction::SetTrigger(const CActionTrigger& trigger, bool silent)
{
    // An equal trigger changes nothing and leaves the mark as it is.
    if (!m_trigger.Differs(trigger))
    {
        return;
    }
    m_trigger = trigger;
    if (!silent)
    {
        m_modified = true;
    }
}

void CAction::SetTriggerKeepType(const CActionTrigger& trigger)
{
    if (!m_trigger.Differs(trigger))
    {
        return;
    }
    // The current trigger type is kept and everything else is taken from the new trigger.
    const uint32_t type = m_trigger.GetType();
    m_trigger = trigger;
    m_trigger.SetType(type);
    m_modified = true;
}

void CAction::SetTarget(const CActionTarget& target)
{
    if (!m_target.Differs(target))
    {
        return;
    }
    m_target = target;
    m_modified = true;
}

void CAction::SetLabel(const std::string& label)
{
    if (label == m_label)
    {
        return;
    }
    m_label = label;
    m_modified = true;
}

int CAction::IndexInList() const
{
    return m_list ? m_list->IndexOfAction(this) : -1;
}

void CAction::SetControl(uint32_t control)
{
    // The mark is set only when the control changes, but the settings below are applied on every
    // call.
    if (control != m_control)
    {
        m_control = control;
        m_modified = true;
    }
    switch (control)
    {
    case acFaderHorizontal:
    case acFader:
    case acFaderVerticalMedium:
    case acAxis:
    case acColourPicker8:
    case acColourPicker16:
        // Continuous controls follow every change, not presses.
        m_trigger.SetSpecifier(tsChange);
        break;
    case acDummy:
        // SetLabel marks the action only when the label was not already "Dummy".
        SetLabel("Dummy");
        break;
    default:
        break;
    }
}

void CAction::SetColour(const CRgba& colour)
{
    if (colour == m_colour)
    {
        return;
    }
    m_colour = colour;
    m_modified = true;
}

void CAction::SetImage(const CKelmarImage& image)
{
    CKelmarImage icon = image;
    // Only an image larger than kIconSide in some direction is shrunk, so 20x10 becomes 16x8 and
    // 12x12 stays as it is.
    if (image.GetWidth() > kIconSide || image.GetHeight() > kIconSide)
    {
        uint32_t width = 0;
        uint32_t height = 0;
        FitIcon(image.GetWidth(), image.GetHeight(), width, height);
        icon = ScaleDown(image, width, height);
    }
    // The comparison uses the scaled icon, so an image that gives the same icon marks nothing.
    if (icon != m_image)
    {
        m_image = icon;
        m_modified = true;
    }
}

bool CAction::IsModified() const
{
    if (m_modified || m_target.IsModified())
    {
        return true;
    }
    return AnyModified(m_tasks);
}

void CAction::SetModified(bool modified)
{
    m_modified = modified;
    // Clearing reaches the tasks and the target, while setting marks only the action itself.
    if (!modified)
    {
        ClearModified(m_tasks);
        m_target.SetModified(false);
    }
}

void CAction::WriteXml(TiXmlElement* element)
{
    if (!element)
    {
        return;
    }
    // Layout: a label attribute, then a trigger child, then a tasks child with one task element
    // per task in order.
    element->SetAttribute("label", m_label);
    TiXmlElement trigger("trigger");
    m_trigger.WriteXml(&trigger);
    element->InsertEndChild(trigger);
    TiXmlElement tasks("tasks");
    for (CActionTask* task : m_tasks)
    {
        TiXmlElement child("task");
        task->WriteXml(&child);
        tasks.InsertEndChild(child);
    }
    element->InsertEndChild(tasks);
    // A write counts as a save and clears every mark.
    SetModified(false);
}

void CAction::ReadTasks(const TiXmlElement* tasks)
{
    // Task elements are read in order and appended after any tasks the action already holds.
    for (const TiXmlElement* child = tasks->FirstChildElement("task"); child;
         child = child->NextSiblingElement("task"))
    {
        const char* typeName = child->Attribute("type");
        if (!typeName)
        {
            // Nothing says what such a task works on.
            LogMessage("Action", "Task without a type in action \"" + m_label + "\" skipped");
            continue;
        }
        // The task is added without silent, so each task read marks the action; a type CreateTask
        // does not know gives null and is logged and skipped.
        CActionTask* task = AddTask(ParseTaskType(typeName), false);
        if (!task)
        {
            LogMessage("Action",
                       std::string("Task type \"") + typeName + "\" in action \"" + m_label + "\" skipped");
            continue;
        }
        task->ReadXml(child);
    }
}

void CAction::ReadXml(const TiXmlNode* node)
{
    const TiXmlElement* element = node ? node->ToElement() : nullptr;
    if (!element)
    {
        return;
    }
    // The label is taken only when the attribute is present.
    if (const char* label = element->Attribute("label"))
    {
        SetLabel(label);
    }
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
    {
        if (child->ValueStr() == "trigger")
        {
            // The trigger is read directly rather than through SetTrigger, so reading it sets no
            // mark.
            m_trigger.ReadXml(child);
        }
        else if (child->ValueStr() == "tasks")
        {
            ReadTasks(child);
        }
    }
}

void CAction::CopyFrom(const CAction& other)
{
    // Copying onto itself would delete its own tasks before it could copy them.
    if (&other == this)
    {
        return;
    }
    // The fields are assigned without change checks, and the whole action is marked at the end.
    m_control = other.m_control;
    m_trigger = other.m_trigger;
    m_target = other.m_target;
    m_label = other.m_label;
    m_colour = other.m_colour;
    RemoveAllTasks();
    for (size_t i = 0; i < other.m_tasks.size(); ++i)
    {
        const CActionTask* source = other.m_tasks[i];
        // Each task is created again by type, so the copy owns its own tasks; types that
        // CreateTask does not know are dropped.
        if (CActionTask* task = AddTask(source->GetType(), false))
        {
            task->CopyFrom(*source);
        }
    }
    m_modified = true;
}
