#include "engine/cues/CueListManager.h"

#include "engine/core/EngineServices.h"
#include "engine/cues/CueList.h"

#include <algorithm>

CCueListManager::CCueListManager(CEngineServices* engine) : CEnginePart(engine, TCmdClass::CueListManager)
{
    m_engine = engine;
}

CCueListManager::~CCueListManager()
{
    Clear();
}

void CCueListManager::HandleMacro(const CMacro& macro)
{
    const TCmdClass classId = macro.GetClassId();
    if (classId == GetClassId())
    {
        AnswerDigest(macro);
        return;
    }
    CCueList* list = nullptr;
    if (classId >= TCmdClass::CueList && classId <= TCmdClass::CueChange)
    {
        list = GetCueList(macro.GetIndex0());
    }
    else if (classId >= TCmdClass::CueListGlobal && classId <= TCmdClass::CueChangeGlobal)
    {
        list = GetGlobalCueList(macro.GetIndex0());
    }
    if (list)
    {
        list->HandleMacro(macro);
    }
}

void CCueListManager::Bind()
{
    if (!m_engine)
    {
        return;
    }
    m_fixtureManager = m_engine->GetFixtureManager();
    m_options = m_engine->GetOptions();
}

void CCueListManager::Unbind()
{
    Clear();
    m_fixtureManager = nullptr;
    m_options = nullptr;
}

void CCueListManager::ResetTickFlags(bool flag) {}

void CCueListManager::RefreshFixture(CFixtureSub* fixture)
{
    for (CCueList* list : m_cueLists)
    {
        list->BindTargets(fixture, false);
    }
}

void CCueListManager::RemoveFixture(CFixtureSub* fixture)
{
    for (CCueList* list : m_cueLists)
    {
        list->UnbindSub(fixture);
    }
}

void CCueListManager::UpdateGlobals() {}

CCueList* CCueListManager::GetCueList(int index) const
{
    return index >= 0 && index < static_cast<int>(m_cueLists.size()) ? m_cueLists[static_cast<size_t>(index)]
                                                                     : nullptr;
}

CCueList* CCueListManager::GetGlobalCueList(int) const
{
    return nullptr;
}

int CCueListManager::IndexOfCueList(const CCueList* list) const
{
    const auto found = std::find(m_cueLists.begin(), m_cueLists.end(), list);
    return found == m_cueLists.end() ? -1 : static_cast<int>(found - m_cueLists.begin());
}

int CCueListManager::IndexOfGlobalList(const CCueList* list) const
{
    for (int kind = 0; kind < 3; ++kind)
    {
        if (list && GetGlobalCueList(kind) == list)
        {
            return kind;
        }
    }
    return -1;
}

CCueList* CCueListManager::AddCueList(const std::string& label, int position, bool silent)
{
    CCueList* list = new CCueList(m_engine, this, m_fixtureManager, m_options, label);
    if (position < 0 || position >= static_cast<int>(m_cueLists.size()))
    {
        m_cueLists.push_back(list);
    }
    else
    {
        m_cueLists.insert(m_cueLists.begin() + position, list);
    }
    if (!silent)
    {
        m_modified = true;
    }
    return list;
}

void CCueListManager::RecordIntoCue(CCue*, bool) {}

void CCueListManager::WriteXml(TiXmlElement*)
{
    m_modified = false;
}

void CCueListManager::ReadXml(const TiXmlElement*) {}

void CCueListManager::Clear()
{
    // Each list leaves the collection before it goes, so nothing its
    // destruction sets off can reach it through the manager.
    while (!m_cueLists.empty())
    {
        CCueList* list = m_cueLists.back();
        m_cueLists.pop_back();
        delete list;
    }
}

// Stand-ins until the cue-list playback lands

CCueList* CCueListManager::FindByLabel(const std::string& label) const
{
    for (CCueList* list : m_cueLists)
    {
        if (IsSameNameIgnoringCase(list->GetLabel(), label))
        {
            return list;
        }
    }
    for (int kind = 0; kind < 3; ++kind)
    {
        CCueList* global = GetGlobalCueList(kind);
        if (global && IsSameNameIgnoringCase(global->GetLabel(), label))
        {
            return global;
        }
    }
    return nullptr;
}
