#pragma once

#include "engine/actions/ActionLinks.h"
#include "engine/actions/ActionTarget.h"
#include "engine/actions/ActionTrigger.h"
#include "engine/actions/ActionVocabulary.h"
#include "engine/core/Value.h"
#include "util/KelmarImage.h"
#include "util/Rgba.h"

#include <cstdint>
#include <string>
#include <vector>

class CActionList;
class CActionTask;
class CFixtureSub;
class TiXmlElement;
class TiXmlNode;

// One entry of an action list: a trigger, a fixture target and the tasks it
// runs, in order, when a matching trigger arrives. It also carries how it is
// shown (control kind, colour, a 16 by 16 icon) and a learn flag with which
// it takes over each new trigger of its source.
class CAction
{
public:
    // Nested runs deeper than this do nothing.
    static constexpr uint32_t kMaxDepth = 4;
    // Ticks an action shows that it ran.
    static constexpr uint32_t kFlashTicks = 10;
    static constexpr int kIconSide = 16;

    CAction(CActionList* list, const CActionLinks& links);
    ~CAction();
    CAction(const CAction&) = delete;
    CAction& operator=(const CAction&) = delete;

    // Runs the tasks when the own trigger matches the incoming one.
    void HandleTrigger(const CActionTrigger& trigger, const CValue& value, uint32_t depth);
    void Run(const CValue& value, uint32_t depth);
    void Advance(float seconds);
    bool IsFlashing() const { return m_flash != 0; }
    void Flash() { m_flash = kFlashTicks; }
    void StepFlash();

    // The task factory: none for a code that has no task class.
    CActionTask* CreateTask(uint32_t type);
    CActionTask* InsertTask(uint32_t type, uint32_t index, bool silent);
    CActionTask* AddTask(uint32_t type, bool silent);
    void RemoveTask(CActionTask* task);
    void RemoveAllTasks();
    void MoveTask(CActionTask* task, int direction);
    uint32_t GetCountTask() const { return static_cast<uint32_t>(m_tasks.size()); }
    CActionTask* GetTask(int index) const;
    int IndexOfTask(const CActionTask* task) const;
    CActionTask* FindTask(uint32_t type) const;

    CActionTrigger GetTrigger() const { return m_trigger; }
    void SetTrigger(const CActionTrigger& trigger, bool silent);
    void SetTriggerKeepType(const CActionTrigger& trigger);
    const CActionTarget& GetTarget() const { return m_target; }
    void SetTarget(const CActionTarget& target);
    const std::string& GetLabel() const { return m_label; }
    void SetLabel(const std::string& label);
    CActionList* GetList() const { return m_list; }
    int IndexInList() const;
    uint32_t GetControl() const { return m_control; }
    void SetControl(uint32_t control);
    const CRgba& GetColour() const { return m_colour; }
    void SetColour(const CRgba& colour);
    const CKelmarImage& GetImage() const { return m_image; }
    // An image larger than the icon is scaled down into it, keeping its
    // shape.
    void SetImage(const CKelmarImage& image);
    bool IsLearning() const { return m_learning; }
    void SetLearning(bool learning) { m_learning = learning; }

    bool IsModified() const;
    void SetModified(bool modified);

    void AddFixture(const CFixtureSub* fixture) { m_target.AddFixture(fixture); }
    void AddName(const std::string& name) { m_target.AddName(name); }
    void RemoveFixture(const CFixtureSub* fixture) { m_target.RemoveFixture(fixture); }

    void WriteXml(TiXmlElement* element);
    void ReadXml(const TiXmlNode* node);
    void CopyFrom(const CAction& other);

private:
    void ReadTasks(const TiXmlElement* tasks);

    std::vector<CActionTask*> m_tasks;
    CActionList* m_list = nullptr;
    uint32_t m_control = acButtonM;
    CActionTrigger m_trigger;
    CActionTarget m_target;
    CActionLinks m_links;
    CKelmarImage m_image;
    std::string m_label;
    CRgba m_colour{208, 208, 208, 255};
    uint32_t m_flash = 0;
    bool m_modified = false;
    bool m_learning = false;
};
