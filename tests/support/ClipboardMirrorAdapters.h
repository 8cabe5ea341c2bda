/*
 * Adds three random clipboard steps to the whole-mirror soak: copy, paste and cut. Copy uses the
 * other soaks' pickers to choose one fixture, group, cue, cue list, stack or stack list, and it
 * replaces the clipboard with that one object. Paste reads the first clipboard item and gives it
 * to the manager or list that takes its kind. Cut copies a cue list and then removes that list
 * through its manager. Each step returns text that names what it did, or empty text when it had
 * nothing to act on. The steps share only g_clipboard, so a paste uses whatever the last copy or
 * cut left there.
 */
#pragma once

// The clipboard's part of the whole-mirror checks: copy, paste and cut as
// soak steps. The clipboard mirrors no engine object, so it needs no
// checker adapter; what it pastes is checked through the mirrors it pastes
// into.

#include "proxy/clipboard/PrxClipboard.h"
#include "proxy/cues/PrxCue.h"
#include "proxy/cues/PrxCueList.h"
#include "proxy/cues/PrxCueListManager.h"
#include "proxy/cues/PrxStack.h"
#include "proxy/cues/PrxStackList.h"
#include "proxy/cues/PrxStackListManager.h"
#include "proxy/patch/PrxFixture.h"
#include "proxy/patch/PrxFixtureManager.h"
#include "proxy/playback/PrxGroup.h"
#include "proxy/playback/PrxGroupManager.h"
#include "support/CueMirrorAdapters.h"
#include "support/MirrorSoak.h"
#include "support/PatchMirrorAdapters.h"
#include "support/PlaybackMirrorAdapters.h"

#include <random>
#include <string>
#include <vector>

namespace ClipboardSoak
{
// Copies one object of a random kind into the clipboard, as a view's copy
// does (clear, then one append per object); empty when there is none.
inline std::string Copy(CMirrorBench& bench, std::mt19937& random)
{
    // The item is filled locally, so the clipboard stays as it was unless a pick below finds an
    // object.
    CClipboardItem item;
    std::string what;
    switch (CueSoak::Pick(random, 5))
    {
    case 0:
        if (CPrxFixture* fixture = PatchSoak::AnyFixture(bench, random))
        {
            item.SetFixture(*fixture);
            what = "fixture " + fixture->GetLabel();
        }
        break;
    case 1:
        if (CPrxGroup* group = PlaybackSoak::AnyGroup(bench, random))
        {
            item.SetGroup(*group);
            what = "group " + group->GetLabel();
        }
        break;
    case 2:
        if (CPrxCueList* list = CueSoak::AnyList(bench, random))
        {
            // A cue is copied only when the list has cues and a second pick gives zero. An empty
            // list always falls through to copying the whole list.
            if (list->GetCountCue() > 0 && CueSoak::Pick(random, 2) == 0)
            {
                item.SetCue(*list->GetCue(CueSoak::Pick(random, list->GetCountCue())));
                what = "a cue of " + list->GetLabel();
            }
            else
            {
                item.SetCueList(*list);
                what = "cue list " + list->GetLabel();
            }
        }
        break;
    case 3:
        if (CPrxStack* stack = CueSoak::AnyStack(bench, random))
        {
            item.SetStack(*stack);
            what = "stack " + stack->GetLabel();
        }
        break;
    default:
        if (CPrxStackList* list = CueSoak::AnyStackList(bench, random))
        {
            item.SetStackList(*list);
            what = "stack list " + list->GetLabel();
        }
        break;
    }
    // An empty result means the chosen kind had no object, and the earlier clipboard contents stay
    // in place for the next paste.
    if (what.empty())
    {
        return std::string();
    }
    g_clipboard->Clear();
    g_clipboard->Append(item);
    return what;
}

// Pastes the clipboard where its kind belongs; empty when it cannot.
inline std::string Paste(CMirrorBench& bench, std::mt19937& random)
{
    if (!g_clipboard || g_clipboard->GetCount() == 0)
    {
        return std::string();
    }
    // Only the first item decides the kind, since Copy and cut each leave one item.
    const CClipboardItem item = g_clipboard->GetItem(0);
    switch (item.GetKind())
    {
    case ckFixture:
        // Fixtures are pasted from the whole clipboard, while every other kind is pasted from this
        // one item.
        bench.root.GetFixtureManager()->PasteFixtures(*g_clipboard);
        return "paste a fixture";
    case ckGroup:
        bench.root.GetGroupManager()->PasteGroup({item.GetGroup()});
        return "paste a group";
    case ckCueList:
        bench.root.GetCueListManager()->PasteCueList({item.GetCueList()});
        return "paste a cue list";
    case ckCue:
        // Cues and stacks need a target list, so a bench without one makes this step do nothing.
        if (CPrxCueList* list = CueSoak::AnyList(bench, random))
        {
            list->PasteCues(item.GetCue());
            return "paste a cue into " + list->GetLabel();
        }
        return std::string();
    case ckStack:
        if (CPrxStackList* list = CueSoak::AnyStackList(bench, random))
        {
            list->PasteStack(item.GetStack());
            return "paste a stack into " + list->GetLabel();
        }
        return std::string();
    case ckStackList:
        bench.root.GetStackListManager()->PasteStackList({item.GetStackList()});
        return "paste a stack list";
    default:
        return std::string();
    }
}
} // namespace ClipboardSoak

inline void AddClipboardSoakSteps(CMirrorSoak& soak)
{
    soak.Add("copy", 2,
             [](CMirrorBench& bench, std::mt19937& random) { return ClipboardSoak::Copy(bench, random); });
    soak.Add("paste", 2,
             [](CMirrorBench& bench, std::mt19937& random) { return ClipboardSoak::Paste(bench, random); });
    // Cut: the copy first, then the owner removes what was copied.
    soak.Add("cut", 1,
             [](CMirrorBench& bench, std::mt19937& random)
             {
                 CPrxCueList* list = CueSoak::AnyList(bench, random);
                 if (!list)
                 {
                     return std::string();
                 }
                 CClipboardItem item;
                 g_clipboard->Clear();
                 g_clipboard->Append(item.SetCueList(*list));
                 // The label is read before RemoveCueLists, because the returned text must still
                 // name the list once it has been removed.
                 const std::string label = list->GetLabel();
                 bench.root.GetCueListManager()->RemoveCueLists({list});
                 return "cut cue list " + label;
             });
}
