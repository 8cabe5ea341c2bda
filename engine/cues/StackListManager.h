#pragma once

#include "engine/core/EnginePart.h"

class CCueList;
class CCueListManager;
class CEngineServices;
class CStackList;
class TiXmlElement;

// Owner of the stack lists.
class CStackListManager : public CEnginePart
{
public:
    CStackListManager(CEngineServices* engine, CCueListManager* cueLists);
    ~CStackListManager() override;
    void HandleMacro(const CMacro& macro) override;
    void Bind();
    void Unbind();
    void ResetTickFlags(bool flag);
    // The stack list at the index, or none.
    virtual CStackList* GetStackList(int index) const;
    // Every stack drops its items that start the cue list.
    virtual void RemoveCueList(CCueList* list);
    // Starts the cue lists gathered in the stack buffer together and empties it.
    virtual void FireStackBuffer();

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
