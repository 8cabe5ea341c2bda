/*
 * Merges several sources' values for one unit type of a fixture sub into the single value its unit
 * receives. Sources sit in a queue with the newest at the front, and a pushed programmer value is
 * held apart and overrides all of them. Every change ends in MarkDirty, which flags the merge and
 * tells the sub. The sub's Apply then writes Merge's result to the unit and remembers it, so
 * HasUnmarkedChange can later compare. Lamp and reset types are one-shot: Apply empties their
 * queue once it has sent them.
 */
#include "engine/patch/AttributeMerge.h"

#include "engine/core/Options.h"
#include "engine/patch/FixtureSub.h"
#include "util/Colour16.h"
#include "util/Rgba.h"

CAttributeMerge::CAttributeMerge(CFixtureSub* sub, const COptions* options, UnitType type)
    : m_type(type), m_options(options), m_sub(sub)
{
}

CAttributeMerge::~CAttributeMerge() = default;

void CAttributeMerge::Push(const void* source, const CValue& value)
{
    // There is one pending slot. A second push, even from another source, overwrites it rather
    // than queuing.
    if (m_pending)
    {
        m_pending->Set(source, value);
    }
    else
    {
        m_pending.reset(new CSourceValue(source, value));
    }
    MarkDirty();
}

void CAttributeMerge::SetSourceValue(const void* source, const CValue& value)
{
    const int position = FindSource(source);
    if (position >= 0)
    {
        // A known source keeps its place. Changing its value does not make it the newest.
        m_queue[static_cast<size_t>(position)].Set(source, value);
    }
    else
    {
        // A new source joins at the front, which makes it the winner under the
        // last-takes-precedence rule.
        m_queue.emplace_front(source, value);
    }
    MarkDirty();
}

int CAttributeMerge::FindSource(const void* source) const
{
    for (size_t i = 0; i < m_queue.size(); ++i)
    {
        if (m_queue[i].GetSource() == source)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void CAttributeMerge::BringToFront(const void* source)
{
    const int position = FindSource(source);
    // Both -1 (absent) and 0 (already first) return without marking the merge dirty.
    if (position < 1)
    {
        return;
    }
    const CSourceValue entry = m_queue[static_cast<size_t>(position)];
    m_queue.erase(m_queue.begin() + position);
    m_queue.push_front(entry);
    MarkDirty();
}

void CAttributeMerge::Release(const void* source)
{
    // The pending value goes only if this source sent it. The queue is searched independently,
    // because a source can be in both.
    if (m_pending && m_pending->GetSource() == source)
    {
        m_pending.reset();
        MarkDirty();
    }
    const int position = FindSource(source);
    if (position < 0)
    {
        return;
    }
    // A copy is taken because erasing invalidates references into the deque. Every queued entry
    // equal to it is removed, not just the first.
    const CSourceValue entry = m_queue[static_cast<size_t>(position)];
    for (auto it = m_queue.begin(); it != m_queue.end();)
    {
        it = *it == entry ? m_queue.erase(it) : it + 1;
    }
    MarkDirty();
}

void CAttributeMerge::MarkDirty()
{
    m_dirty = true;
    if (m_sub)
    {
        m_sub->OnMergeDirty();
    }
}

bool CAttributeMerge::IsOneShot() const
{
    return m_type == utLampOn || m_type == utLampOff || m_type == utReset;
}

CValue CAttributeMerge::Merge() const
{
    if (m_pending)
    {
        return m_pending->GetValue();
    }
    if (m_queue.empty())
    {
        // Reads the personality default through the sub, so this path requires m_sub to be set.
        return m_sub->PeekPersRef().GetDefaultValue(m_type);
    }
    if (m_type == utDimmer)
    {
        // Highest takes precedence by CValue's ordering: queued 0.2, 0.7, 0.5 give 0.7.
        CValue result = m_queue.front().GetValue();
        for (size_t i = 1; i < m_queue.size(); ++i)
        {
            if (result < m_queue[i].PeekValue())
            {
                result = m_queue[i].PeekValue();
            }
        }
        return result;
    }
    // Without options, the highest-per-channel mix is assumed. Starting from opaque black, red
    // (255,0,0) and green (0,128,0) merge to (255,128,0).
    if (m_type == utColourRgb && (!m_options || m_options->GetColourMixHtp()))
    {
        CColour16 colour(CRgba(0, 0, 0, 255));
        for (const CSourceValue& entry : m_queue)
        {
            colour.MaxWith(entry.PeekValue().GetColour());
        }
        return CValue(colour);
    }
    return m_queue.front().GetValue();
}

void CAttributeMerge::Apply()
{
    // A one-shot type with nothing queued or pending is skipped, so its command is not sent again.
    // Other types are always written, falling back to the default.
    if (m_pending || !m_queue.empty() || !IsOneShot())
    {
        const CValue value = Merge();
        m_sub->SetUnitValue(m_type, value);
        m_applied = value;
        m_hasApplied = true;
        // A lamp or reset command acts once per source that sent it.
        if (IsOneShot())
        {
            m_queue.clear();
        }
    }
    // Cleared even when nothing was written, so the sub stops looking at this merge.
    m_dirty = false;
}

bool CAttributeMerge::HasUnmarkedChange() const
{
    if (IsOneShot())
    {
        // Applied commands leave the queue: one still there was never given.
        if (!m_queue.empty())
        {
            return true;
        }
        if (!m_pending)
        {
            return false;
        }
    }
    // Never having applied counts as a change. Otherwise the fresh merge is compared with what the
    // unit was last given.
    return !m_hasApplied || !(Merge() == m_applied);
}
