/*
 * Declares the engine part that owns the fader, button and global playbacks. It takes messages
 * through HandleMacro, is bound and unbound with the engine, is advanced with the elapsed seconds
 * and a break flag, and reads and writes its own show-file section. A modified flag records
 * unsaved changes between writes.
 */
#pragma once

#include "engine/EnginePart.h"

class TiXmlElement;

class CCueListManager;
class CEngine;
class CGroupManager;
class COptions;
class CProgrammer;
class CStackListManager;

// Owner of the fader, button and global playbacks.
class CPlaybackManager : public CEnginePart
{
public:
    CPlaybackManager(CEngine* engine, CGroupManager* groups, CCueListManager* cueLists, CStackListManager* stackLists, COptions* options, CProgrammer* programmer);
    ~CPlaybackManager() override;
    void HandleMacro(const CMacro& macro) override;
    void Bind();
    void Unbind();
    void Advance(float seconds, bool breakFlag);
    void StartFlagged();
    void BindTargets();

    // The manager's section of the show file.
    void WriteXml(TiXmlElement* section);
    void ReadXml(const TiXmlElement* section);
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }
    void Clear();

private:
    // Set through SetModified and cleared by WriteXml.
    bool m_modified = false;
    CEngine* m_engine = nullptr;
};
