#pragma once

#include "engine/core/MacroList.h"

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <string>

class CActionListManager;
class CMidiManager;
class TiXmlElement;
class TiXmlNode;

// One map of a MIDI map file: a label and the file it came from. The map
// keeps no lists of its own; applying it reads its action lists from the
// file again, so that what runs is always what the file says.
class CMidiMap
{
public:
    CMidiMap(CMidiManager* manager, const boost::filesystem::path& file, bool user);
    ~CMidiMap();
    CMidiMap(const CMidiMap&) = delete;
    CMidiMap& operator=(const CMidiMap&) = delete;

    // Takes the label of a map element; anything else leaves it empty.
    void ReadXml(const TiXmlNode* node);
    // The label, after "[USER]" for a map of the User folder: what the
    // interface lists and the midi_map setting holds.
    std::string GetName() const;
    const std::string& GetLabel() const { return m_label; }
    void SetLabel(const std::string& label);
    const boost::filesystem::path& GetFile() const { return m_file; }
    bool IsUser() const { return m_user; }
    // The order of the map list: by name, upper-cased.
    static bool LessByName(const CMidiMap* a, const CMidiMap* b);

    // Replaces every action list with those of every element of the file
    // that bears this map's label. A file that no longer reads leaves the
    // lists as they are and is logged; false then.
    bool Apply(CActionListManager& lists) const;
    // Hands every "actionlist" child of the element to the lists.
    static void ReadActionLists(CActionListManager& lists, const TiXmlElement* element);

    int GetIndex() const;
    void Post(const CMacroList& list) const;
    void Notify(uint32_t code) const;

private:
    std::string m_label;
    boost::filesystem::path m_file;
    CMidiManager* m_manager = nullptr;
    bool m_user = false;
};
