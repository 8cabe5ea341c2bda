#pragma once

#include "engine/actions/ActionLinks.h"
#include "engine/actions/ActionVocabulary.h"
#include "engine/core/Value.h"

#include <cstdint>
#include <string>
#include <vector>

class CAction;
class CActionList;
class CActionTrigger;
class CBeatSynthesiser;
class CDeviceManager;
class CEngineServices;
class CFixtureManager;
class CGoboManager;
class CGroupManager;
class CMidiManager;
class COptions;
class CPlaybackManager;
class CProgrammer;
class CSelectionFixture;
class CUniverseManager;
class TiXmlNode;

// Owner of the action lists, each bound to one input source. Sources hand
// it their triggers; it passes each to the lists of that source. The lists
// come from the selected MIDI map and go back into map files.
class CActionListManager
{
public:
    // The input source whose triggers the engine itself raises.
    static const int kSourceSystem = asSystem;

    CActionListManager(CEngineServices* engine, CFixtureManager* patch, CGoboManager* gobos,
                       CSelectionFixture* selection, CBeatSynthesiser* beat, COptions* options,
                       CProgrammer* programmer, CMidiManager* midi, CDeviceManager* devices,
                       CUniverseManager* universes, CPlaybackManager* playbacks, CGroupManager* groups);
    virtual ~CActionListManager();
    CActionListManager(const CActionListManager&) = delete;
    CActionListManager& operator=(const CActionListManager&) = delete;

    void Bind();
    // Deletes every list and drops the links to the engine parts.
    void Unbind();
    void Advance(float seconds);
    // Offers the trigger and its value to every action list of the source,
    // in list order.
    virtual void FireTrigger(int source, const CActionTrigger& trigger, const CValue& value);

    // A new list of the source, labelled "<source> nn", inserted before the
    // list at the index or appended; none for source Unknown.
    CActionList* CreateList(ActionSource source, uint32_t index, bool silent);
    CActionList* CreateList(ActionSource source, bool silent);
    std::string MakeListLabel(const std::string& base) const;
    CActionList* FindList(const std::string& label) const;
    uint32_t GetCountList() const { return static_cast<uint32_t>(m_lists.size()); }
    CActionList* GetList(int index) const;
    int IndexOfList(const CActionList* list) const;
    CActionList* GetListOfSource(ActionSource source, uint32_t n) const;
    uint32_t CountListsOfSource(ActionSource source) const;
    int IndexOfListInSource(const CActionList* list) const;
    void MoveList(CActionList* list, int direction);
    void RemoveList(CActionList* list);
    void RemoveAllLists();
    void CopyLists(const std::vector<CActionList*>& lists);
    bool HasAction(const CAction* action) const;

    bool IsModified() const;
    void SetModified(bool modified);

    // One "actionlist" element of a MIDI map.
    void ReadXml(const TiXmlNode* node);
    // Appends one "actionlist" element per list.
    void WriteXml(TiXmlNode* node);

private:
    CActionLinks m_links;
    std::vector<CActionList*> m_lists;
    bool m_modified = false;
};
