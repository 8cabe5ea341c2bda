#pragma once

#include "engine/EnginePart.h"

#include <cstdint>
#include <vector>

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
    void Clear();

    // The manager's section of the show file.
    void WriteXml(TiXmlElement* section);
    void ReadXml(const TiXmlElement* section);
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }

    uint32_t GetCountFixture() const { return static_cast<uint32_t>(m_fixtures.size()); }
    CFixture* GetFixtureInUniverse(uint32_t universe, uint32_t n) const;
    uint32_t CountFixturesInUniverse(uint32_t universe) const;

private:
    std::vector<CFixture*> m_fixtures;
    bool m_modified = false;
    CEngine* m_engine = nullptr;
};
