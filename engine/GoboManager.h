/*
 * Declares the gobo library owner: a non-copyable class built with the engine and filled through
 * Load.
 */
#pragma once

#include "engine/Macro.h"

class CEngine;

// Owner of the gobo libraries.
class CGoboManager
{
public:
    explicit CGoboManager(CEngine* engine);
    ~CGoboManager();
    CGoboManager(const CGoboManager&) = delete;
    CGoboManager& operator=(const CGoboManager&) = delete;
    void Load();

private:
    CEngine* m_engine = nullptr;
};
