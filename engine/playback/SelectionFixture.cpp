#include "engine/playback/SelectionFixture.h"

#include "engine/core/EngineServices.h"

#include <algorithm>

namespace
{
// An entry was appended to the selection.
const uint32_t kNotifyAdded = 103;
} // namespace

CSelectionFixture::CSelectionFixture(CEngineServices* engine) : CEnginePart(engine, TCmdClass::SelectionFixture)
{
    m_engine = engine;
}

CSelectionFixture::~CSelectionFixture() = default;

void CSelectionFixture::HandleMacro(const CMacro& macro)
{
    if (macro.GetClassId() == GetClassId())
    {
        AnswerDigest(macro);
    }
}

void CSelectionFixture::Bind()
{
}

void CSelectionFixture::Unbind()
{
    m_entries.clear();
}

void CSelectionFixture::Clear()
{
    if (m_entries.empty())
    {
        return;
    }
    m_entries.clear();
    PublishCount();
}

void CSelectionFixture::RefreshFixture(CFixtureSub*) {}

void CSelectionFixture::RemoveFixture(CFixtureSub* fixture)
{
    const auto end = std::remove(m_entries.begin(), m_entries.end(), fixture);
    if (!fixture || end == m_entries.end())
    {
        return;
    }
    m_entries.erase(end, m_entries.end());
    PublishCount();
}

void CSelectionFixture::SyncGroups() {}

unsigned int CSelectionFixture::GetCount() const
{
    return static_cast<unsigned int>(m_entries.size());
}

void CSelectionFixture::Add(CFixtureSub* fixture)
{
    if (!fixture || IsSelected(fixture))
    {
        return;
    }
    m_entries.push_back(fixture);
    NotifyCode(kNotifyAdded);
}

CFixtureSub* CSelectionFixture::GetFixtureSub(unsigned int index) const
{
    return index < m_entries.size() ? m_entries[index] : nullptr;
}

std::vector<CFixtureSub*> CSelectionFixture::GetFixtureSubs() const
{
    return m_entries;
}

bool CSelectionFixture::IsSelected(const CFixtureSub* fixture) const
{
    return std::find(m_entries.begin(), m_entries.end(), fixture) != m_entries.end();
}

void CSelectionFixture::PublishCount()
{
    CMacro macro(GetClassId(), TCmdCommand::GetCount);
    macro.SetValue(CValue(GetCount()));
    Notify(macro);
}
