#pragma once

#include "engine/EnginePart.h"

class TiXmlElement;

class CEngine;

// Owner of every cue list, the three global lists included.
class CCueListManager : public CEnginePart
{
public:
    explicit CCueListManager(CEngine* engine);
    ~CCueListManager() override;
    void HandleMacro(const CMacro& macro) override;
    void Bind();
    void Unbind();
    void ResetTickFlags(bool flag);

    // The manager's section of the show file.
    void WriteXml(TiXmlElement* section);
    void ReadXml(const TiXmlElement* section);
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }
    void Clear();

private:
    bool m_modified = false;
    CEngine* m_engine = nullptr;
};
