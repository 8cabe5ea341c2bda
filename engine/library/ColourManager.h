#pragma once

#include "engine/core/EnginePart.h"
#include "util/Rgba.h"

#include <string>

class CEngineServices;

// Owner of the factory and user colour libraries.
class CColourManager : public CEnginePart
{
public:
    explicit CColourManager(CEngineServices* engine);
    ~CColourManager() override;
    void HandleMacro(const CMacro& macro) override;
    void Load();

    // The colour of a library colour with that label, else the text read as
    // colour text over opaque black.
    CRgba FindColour(const std::string& text) const;

private:
    CEngineServices* m_engine = nullptr;
};
