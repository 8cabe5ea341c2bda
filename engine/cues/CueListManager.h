#pragma once

#include "engine/core/EnginePart.h"

class CCueList;
class CEngineServices;
class CFixtureSub;
class TiXmlElement;

// Owner of every cue list, the three global lists included.
class CCueListManager : public CEnginePart
{
public:
    explicit CCueListManager(CEngineServices* engine);
    ~CCueListManager() override;
    void HandleMacro(const CMacro& macro) override;
    void Bind();
    void Unbind();
    void ResetTickFlags(bool flag);
    // Every cue target referring to the object refreshes itself (every
    // target when none is given), then the global lists are brought up to date.
    virtual void RefreshFixture(CFixtureSub* fixture);
    // Every cue list, the global ones included, clears its targets of the object.
    virtual void RemoveFixture(CFixtureSub* fixture);
    virtual void UpdateGlobals();
    // The cue list at the index, or none.
    virtual CCueList* GetCueList(int index) const;
    // The global list 0, 1 or 2, or none for any other index.
    virtual CCueList* GetGlobalCueList(int index) const;

    // The manager's section of the show file.
    void WriteXml(TiXmlElement* section);
    void ReadXml(const TiXmlElement* section);
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }
    void Clear();

private:
    bool m_modified = false;
    CEngineServices* m_engine = nullptr;
};
