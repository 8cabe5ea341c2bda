/*
 * Owns the universes as raw pointers: AddUniverse creates them and Clear deletes them.
 * Universe-class macros go to the universe named by their first index, and the manager answers
 * digest and count requests for its own class itself. Bind records the device and fixture managers
 * and creates universe 0 the first time a fixture manager arrives. Unbind deletes all universes
 * and forgets both managers. The list notification follows each addition and each clear, and
 * AttachDevices hands every universe the device manager's current device.
 */
#include "engine/UniverseManager.h"

#include "engine/Engine.h"
#include "engine/Universe.h"
#include "engine/devices/DeviceManager.h"

namespace
{
const uint32_t kNotifyList = 3;
const uint32_t kNotifyRelease = 6;
} // namespace

CUniverseManager::CUniverseManager(CEngine* engine) : CEnginePart(engine, TCmdClass::UniverseManager)
{
    m_engine = engine;
}

CUniverseManager::~CUniverseManager()
{
    Notify(kNotifyRelease);
    Clear();
}

void CUniverseManager::HandleMacro(const CMacro& macro)
{
    if (macro.GetClassId() == TCmdClass::Universe)
    {
        // Indices outside 0 to count-1 are dropped without an answer.
        const int32_t index = macro.GetIndex0();
        if (index >= 0 && static_cast<uint32_t>(index) < GetCountUniverse())
        {
            m_universes[static_cast<size_t>(index)]->HandleMacro(macro);
        }
        return;
    }
    // AnswerDigest returning true means the macro was a digest request that is now answered.
    if (macro.GetClassId() != GetClassId() || AnswerDigest(macro))
    {
        return;
    }
    if (macro.GetCommand() == TCmdCommand::GetCount)
    {
        CMacro answer(macro);
        // The answer keeps the request's addressing, and its values are replaced by the universe
        // count.
        answer.ClearValues();
        answer.SetValue(CValue(GetCountUniverse()));
        CMacroList list;
        list.Add(answer);
        Post(list);
    }
}

CDigest CUniverseManager::ComputeDigest()
{
    CDigestBuilder builder;
    for (CUniverse* universe : m_universes)
    {
        // The digests are combined in list order, so reordering the universes changes the result.
        builder.AddDigest(universe->GetDigest());
    }
    return builder.GetDigest();
}

void CUniverseManager::Bind()
{
    if (m_engine)
    {
        Bind(m_engine->GetDeviceManager(), m_engine->GetFixtureManager());
    }
}

void CUniverseManager::Bind(CDeviceManager* devices, CFixtureManager* fixtures)
{
    // Bound once before and once after the fixture manager's own set-up:
    // the first call that finds a fixture manager creates universe 0.
    CFixtureManager* previous = m_fixtureManager;
    m_deviceManager = devices;
    m_fixtureManager = fixtures;
    // For example, a first Bind without fixtures does nothing, a second Bind with fixtures creates
    // universe 0, and later Binds find a previous manager and add nothing.
    if (m_fixtureManager && !previous && m_universes.empty())
    {
        AddUniverse();
    }
}

void CUniverseManager::Unbind()
{
    Clear();
    m_deviceManager = nullptr;
    m_fixtureManager = nullptr;
}

CUniverse* CUniverseManager::AddUniverse()
{
    CUniverse* universe = new CUniverse(this, m_fixtureManager);
    m_universes.push_back(universe);
    if (m_deviceManager)
    {
        // Without a device manager the new universe has no device.
        universe->SetDevice(m_deviceManager->GetDevice());
    }
    Notify(kNotifyList);
    return universe;
}

void CUniverseManager::Clear()
{
    while (!m_universes.empty())
    {
        // Out of the list first, so its release notification carries no
        // index.
        CUniverse* universe = m_universes.back();
        m_universes.pop_back();
        delete universe;
    }
    // One list notice is posted after all deletions, even when the list was already empty.
    Notify(kNotifyList);
}

CUniverse* CUniverseManager::GetUniverse(uint32_t index) const
{
    return index < m_universes.size() ? m_universes[index] : nullptr;
}

int CUniverseManager::IndexOfUniverse(const CUniverse* universe) const
{
    for (size_t i = 0; i < m_universes.size(); ++i)
    {
        if (m_universes[i] == universe)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void CUniverseManager::AttachDevices()
{
    // Every universe gets the same device; with no device manager this detaches them all.
    CDevice* device = m_deviceManager ? m_deviceManager->GetDevice() : nullptr;
    for (CUniverse* universe : m_universes)
    {
        universe->SetDevice(device);
    }
}

void CUniverseManager::DetachDevices()
{
    for (CUniverse* universe : m_universes)
    {
        universe->SetDevice(nullptr);
    }
}

void CUniverseManager::Notify(uint32_t code)
{
    CMacroList list;
    list.Add(MakeNotification(code));
    Post(list);
}
