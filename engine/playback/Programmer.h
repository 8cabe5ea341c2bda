#pragma once

#include "engine/core/EnginePart.h"

#include <cstdint>

class CCue;
class CCueList;
class CEngineServices;
class CFixtureSub;

// The programmer: attribute values of the selected fixtures before they are recorded.
class CProgrammer : public CEnginePart
{
public:
    explicit CProgrammer(CEngineServices* engine);
    ~CProgrammer() override;
    void HandleMacro(const CMacro& macro) override;
    void Bind();
    void Unbind();
    void Advance(float seconds);
    // Removes every stream of the object, every stream when none is given.
    virtual void RemoveFixture(CFixtureSub* fixture);
    virtual unsigned int GetCountStream() const;
    virtual bool IsRecordMode() const;
    virtual bool IsLoadMode() const;
    virtual bool IsDeleteMode() const;
    virtual bool IsStackMode() const;
    virtual bool IsReleaseMode() const;
    virtual void LoadFromCue(CCue* cue);
    virtual void RecordIntoCue(CCue* cue, bool merge);
    // Records by the method the operator chose (0 append, 1 insert,
    // 2 replace, 3 merge, 4 cancel); a null list only ends the record mode.
    virtual void RecordWithMethod(CCueList* list, int32_t cue, uint32_t method);
    void Clear();

    // The mode buttons, pressed or released.
    virtual void SetStackButton(bool pressed);
    virtual void SetRecordButton(bool pressed);
    virtual void SetLoadButton(bool pressed);
    virtual void SetDeleteButton(bool pressed);
    virtual void SetReleaseButton(bool pressed);
    virtual void SetClearButton(bool pressed);
    // The attribute wheels of the current page: an absolute value, a
    // number of steps, and the push that sends the attribute home.
    virtual void SetWheelValue(uint32_t wheel, float value);
    virtual void StepWheel(uint32_t wheel, int32_t steps);
    virtual void PushWheel(uint32_t wheel);
    // The attribute page, kept modulo 8.
    virtual void SetPage(uint32_t page);
    virtual void NextPage();
    virtual void PreviousPage();

private:
    CEngineServices* m_engine = nullptr;
};
