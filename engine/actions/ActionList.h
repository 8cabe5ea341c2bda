#pragma once

#include "engine/actions/ActionLinks.h"
#include "engine/actions/ActionVocabulary.h"
#include "engine/core/Subject.h"
#include "engine/core/Value.h"

#include <cstdint>
#include <string>
#include <vector>

class CAction;
class CActionListManager;
class CActionTrigger;
class TiXmlElement;
class TiXmlNode;

// An ordered, named list of actions listening to one input source. The
// manager creates, fires and advances it; the list owns its actions.
class CActionList : public CSubject
{
public:
    CActionList(CActionListManager* manager, ActionSource source, const CActionLinks& links);
    ~CActionList() override;
    CActionList(const CActionList&) = delete;
    CActionList& operator=(const CActionList&) = delete;

    // Creates an action, inserts it before the one at the index (appends
    // past the end) and returns it.
    virtual CAction* AddAction(uint32_t index, bool silent);
    // Runs every action whose trigger matches, when the list is enabled;
    // then lets the learning actions take the trigger in any case.
    virtual void FireTrigger(const CActionTrigger& trigger, const CValue& value);
    virtual void Advance(float seconds);
    virtual void LearnTrigger(const CActionTrigger& trigger);

    CAction* AppendAction(bool silent) { return AddAction(static_cast<uint32_t>(-1), silent); }
    uint32_t GetCountAction() const { return static_cast<uint32_t>(m_actions.size()); }
    CAction* GetAction(int index) const;
    int IndexOfAction(const CAction* action) const;
    int IndexInManager() const;
    // The first action of the label, compared without regard to case.
    CAction* FindAction(const std::string& label) const;
    bool HasActionLabel(const std::string& label, const CAction* excluded) const;
    // The label itself, "Copy of <label>", then "Copy (n) of <label>",
    // whichever no other action bears.
    std::string MakeCopyLabel(const std::string& label, const CAction* excluded) const;
    void MoveAction(CAction* action, int direction);
    // Takes the action out without deleting it: the caller owns it.
    CAction* RemoveActionAt(int index);
    void RemoveAction(CAction* action);
    void RemoveAllActions();
    void CopyFrom(const CActionList& other);

    const std::string& GetLabel() const { return m_label; }
    void SetLabel(const std::string& label);
    ActionSource GetSource() const { return m_source; }
    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool IsModified() const;
    void SetModified(bool modified);
    static bool LessByLabel(const CActionList* a, const CActionList* b);

    void WriteXml(TiXmlElement* element);
    void ReadXml(const TiXmlNode* node);

protected:
    std::vector<CAction*> m_actions;
    bool m_enabled = true;
    CActionLinks m_links;
    CActionListManager* m_manager = nullptr;

private:
    std::string m_label;
    ActionSource m_source = asUnknown;
    bool m_modified = false;
};
