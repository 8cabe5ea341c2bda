#pragma once

#include "engine/core/EnginePart.h"

#include <cstdint>
#include <string>
#include <vector>

class CCue;
class CCueList;
class CEngineServices;
class CFixtureManager;
class CFixtureSub;
class COptions;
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

    // The ordinary lists, in the order of the interface's list.
    uint32_t GetCountCueList() const { return static_cast<uint32_t>(m_cueLists.size()); }
    int IndexOfCueList(const CCueList* list) const;
    int IndexOfGlobalList(const CCueList* list) const;
    // The first list whose label equals the text without regard to case:
    // the ordinary lists first, then the global ones; none when nothing matches.
    CCueList* FindByLabel(const std::string& label) const;
    // A new list before the one at the position; at the end for -1 or a
    // position past the last.
    CCueList* AddCueList(const std::string& label, int position, bool silent);
    // Lets the programmer record into a new cue.
    void RecordIntoCue(CCue* cue, bool merge);

    // The manager's section of the show file.
    void WriteXml(TiXmlElement* section);
    void ReadXml(const TiXmlElement* section);
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }
    void Clear();

private:
    std::vector<CCueList*> m_cueLists;
    bool m_modified = false;
    CEngineServices* m_engine = nullptr;
    CFixtureManager* m_fixtureManager = nullptr;
    COptions* m_options = nullptr;
};
