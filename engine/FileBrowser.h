#pragma once

#include "engine/EnginePart.h"

class CEngine;

// Lists the show files of the data folder.
class CFileBrowser : public CEnginePart
{
public:
    explicit CFileBrowser(CEngine* engine);
    ~CFileBrowser() override;
    void HandleMacro(const CMacro& macro) override;

private:
    CEngine* m_engine = nullptr;
};
