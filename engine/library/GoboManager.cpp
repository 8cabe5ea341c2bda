#include "engine/library/GoboManager.h"

#include "engine/core/EngineServices.h"

#include <cctype>

namespace
{
std::string ToUpper(std::string text)
{
    for (char& c : text)
    {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}
} // namespace

CGoboManager::CGoboManager(CEngineServices* engine)
{
    m_engine = engine;
}

CGoboManager::~CGoboManager() = default;

void CGoboManager::Load() {}

const CGobo* CGoboManager::FindGobo(const std::string& reference) const
{
    const std::string wanted = ToUpper(reference);
    for (const auto& gobo : m_gobos)
    {
        if (gobo->GetReference() == wanted)
        {
            return gobo.get();
        }
    }
    return nullptr;
}

const CGobo* CGoboManager::GetOpenGobo() const
{
    return FindGobo("STANDARD_OPEN");
}

const CGobo* CGoboManager::GetClosed() const
{
    return FindGobo("STANDARD_CLOSED");
}

const CGobo* CGoboManager::AddGobo(const std::string& reference)
{
    if (const CGobo* existing = FindGobo(reference))
    {
        return existing;
    }
    m_gobos.push_back(std::make_unique<CGobo>(ToUpper(reference)));
    return m_gobos.back().get();
}
