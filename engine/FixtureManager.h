#pragma once

#include "engine/EnginePart.h"

class TiXmlElement;

class CEngine;
class CFixture;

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
    virtual void Clear();
    // The fixture at the index of the patch, or none.
    virtual CFixture* GetFixture(int index) const;

    // The manager's section of the show file.
    void WriteXml(TiXmlElement* section);
    void ReadXml(const TiXmlElement* section);
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }

private:
    bool m_modified = false;
    CEngine* m_engine = nullptr;
};
