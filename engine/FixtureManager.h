#pragma once

#include "engine/EnginePart.h"

class TiXmlElement;

class CEngine;

// The patch: every fixture and its cells.
class CFixtureManager : public CEnginePart
{
public:
    explicit CFixtureManager(CEngine* engine);
    ~CFixtureManager() override;
    void HandleMacro(const CMacro& macro) override;
    void Bind();
    void Unbind();
    void Advance(float seconds);
    void Clear();

    // The manager's section of the show file.
    void WriteXml(TiXmlElement* section);
    void ReadXml(const TiXmlElement* section);
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }

private:
    bool m_modified = false;
    CEngine* m_engine = nullptr;
};
