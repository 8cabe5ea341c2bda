#pragma once

#include "engine/core/Macro.h"
#include "engine/library/Gobo.h"

#include <memory>
#include <string>
#include <vector>

class CEngineServices;

// Owner of the gobo libraries.
class CGoboManager
{
public:
    explicit CGoboManager(CEngineServices* engine);
    ~CGoboManager();
    CGoboManager(const CGoboManager&) = delete;
    CGoboManager& operator=(const CGoboManager&) = delete;
    void Load();

    // The gobo of a reference text (case ignored), or none.
    const CGobo* FindGobo(const std::string& reference) const;
    // The open gobo of the standard library, or none.
    const CGobo* GetOpenGobo() const;
    // The open position of every gobo wheel ("OPEN") and its blackout
    // position ("closed"), both of the standard library; none until known.
    const CGobo* GetOpen() const { return GetOpenGobo(); }
    const CGobo* GetClosed() const;
    // Until the libraries are read from their folders, gobos are registered
    // by reference.
    const CGobo* AddGobo(const std::string& reference);

private:
    CEngineServices* m_engine = nullptr;
    std::vector<std::unique_ptr<CGobo>> m_gobos;
};
