/*
 * A MIDI map stands for one labelled entry inside an XML file. Applying it rereads that file and
 * replaces all action lists with the "actionlist" elements of every entry whose label matches. A
 * user map's name carries a prefix, and maps order by that name without regard to case. Label
 * changes and destruction are posted through the manager as MidiMap Notify macros, indexed by the
 * map's place in the manager (-1 without a manager).
 */
#include "engine/actions/MidiMap.h"

#include "engine/actions/ActionListManager.h"
#include "engine/actions/MidiManager.h"
#include "engine/core/NotifyCode.h"
#include "util/Log.h"
#include "util/XmlFile.h"

#include <tinyxml.h>

#include <cctype>

namespace
{
const char* const kUserPrefix = "[USER]";

std::string UpperCase(const std::string& text)
{
    std::string upper(text);
    for (char& c : upper)
    {
        // Casting to unsigned char first keeps a negative char value out of std::toupper, where it
        // would be undefined.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return upper;
}
} // namespace

CMidiMap::CMidiMap(CMidiManager* manager, const boost::filesystem::path& file, bool user)
    : m_file(file), m_manager(manager), m_user(user)
{
}

CMidiMap::~CMidiMap()
{
    Notify(NOTIFY_RELEASE);
}

void CMidiMap::ReadXml(const TiXmlNode* node)
{
    const TiXmlElement* element = node ? node->ToElement() : nullptr;
    // A node without a "label" attribute leaves the current label unchanged.
    const char* label = element ? element->Attribute("label") : nullptr;
    if (label)
    {
        m_label = label;
    }
}

std::string CMidiMap::GetName() const
{
    // For example, a user map labelled "Live" is named "[USER]Live".
    return m_user ? kUserPrefix + m_label : m_label;
}

void CMidiMap::SetLabel(const std::string& label)
{
    // Setting the same label again posts no notification.
    if (label == m_label)
    {
        return;
    }
    m_label = label;
    Notify(NOTIFY_LABEL);
}

bool CMidiMap::LessByName(const CMidiMap* a, const CMidiMap* b)
{
    // Comparing upper-cased copies puts "apc" before "Bcr", where a plain comparison would put
    // "Bcr" first.
    return UpperCase(a->GetName()) < UpperCase(b->GetName());
}

bool CMidiMap::Apply(CActionListManager& lists) const
{
    TiXmlDocument document;
    std::string error;
    // Read before anything is removed: a file broken since it was loaded
    // must not leave the show without its action lists.
    if (!ReadXmlFile(m_file, document, &error))
    {
        LogMessage("MidiManager",
                   "Error loading file \"" + m_file.string() + "\", error = \"" + error + "\"");
        return false;
    }
    // A file with no "show" element still ends with every list removed, and the call returns true.
    lists.RemoveAllLists();
    const TiXmlElement* show = document.FirstChildElement("show");
    if (!show)
    {
        return true;
    }
    for (const TiXmlElement* maps = show->FirstChildElement("midimaps"); maps;
         maps = maps->NextSiblingElement("midimaps"))
    {
        for (const TiXmlElement* element = maps->FirstChildElement(); element;
             element = element->NextSiblingElement())
        {
            const char* label = element->Attribute("label");
            // Each entry whose label matches adds its lists, so duplicate labels load all of them.
            if (label && m_label == label)
            {
                ReadActionLists(lists, element);
            }
        }
    }
    return true;
}

void CMidiMap::ReadActionLists(CActionListManager& lists, const TiXmlElement* element)
{
    if (!element)
    {
        return;
    }
    for (const TiXmlElement* child = element->FirstChildElement("actionlist"); child;
         child = child->NextSiblingElement("actionlist"))
    {
        lists.ReadXml(child);
    }
}

int CMidiMap::GetIndex() const
{
    return m_manager ? m_manager->IndexOfMap(this) : -1;
}

void CMidiMap::Post(const CMacroList& list) const
{
    if (m_manager)
    {
        m_manager->Post(list);
    }
}

void CMidiMap::Notify(uint32_t code) const
{
    CMacro macro(TCmdClass::MidiMap, TCmdCommand::Notify);
    macro.SetIndex0(GetIndex());
    macro.SetValue(CValue(code));
    CMacroList list;
    list.Add(macro);
    Post(list);
}
