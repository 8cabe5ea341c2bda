#pragma once

#include "engine/core/AttributeVocabulary.h"
#include "engine/patch/SourceValue.h"

#include <deque>
#include <memory>

class CFixtureSub;
class COptions;

// Competing sources of one attribute of one fixture sub, and the rule that
// picks the value the attribute shows: the programmer's pushed value wins;
// Dimmer takes the highest source; Colour RGB takes each channel's highest
// when colour mixing is highest-takes-precedence; everything else follows
// the source that joined (or was brought to the front) last; with no source
// the attribute rests on its personality default.
class CAttributeMerge
{
public:
    CAttributeMerge(CFixtureSub* sub, const COptions* options, UnitType type);
    ~CAttributeMerge();
    CAttributeMerge(const CAttributeMerge&) = delete;
    CAttributeMerge& operator=(const CAttributeMerge&) = delete;

    UnitType GetUnitType() const { return m_type; }
    bool IsDirty() const { return m_dirty; }
    void SetDirty() { MarkDirty(); }

    void Push(const void* source, const CValue& value);
    void SetSourceValue(const void* source, const CValue& value);
    int FindSource(const void* source) const;
    void BringToFront(const void* source);
    void Release(const void* source);
    void Apply();
    // Whether Apply would now hand the unit something other than it did
    // last time, though nothing marked the merge: the whole-work tick looks
    // for exactly that. A value written straight into a unit by design (the
    // virtual dimmer's full level) is no such change and is left alone.
    bool HasUnmarkedChange() const;

    // The queued sources, newest first, and the programmer's value; for the
    // owner's queries and tests.
    const std::deque<CSourceValue>& GetQueue() const { return m_queue; }
    const CSourceValue* GetPending() const { return m_pending.get(); }

private:
    // Every change goes through here: the sub applies only the merges that
    // say so, and looks at them only while one does.
    void MarkDirty();
    bool IsOneShot() const;
    CValue Merge() const;

    std::deque<CSourceValue> m_queue;
    std::unique_ptr<CSourceValue> m_pending;
    // What the last Apply handed to the unit; none before the first.
    CValue m_applied;
    bool m_hasApplied = false;
    UnitType m_type;
    bool m_dirty = true;
    const COptions* m_options;
    CFixtureSub* m_sub;
};
