/*
 * Owns the universes and connects them to the device and fixture managers. Bind registers this
 * manager as the device manager's user and creates universe 0. WriteChannel turns a fixture
 * address and offset into one universe's SetChannel, and universe macros are routed by index 0. A
 * universe's index is its place in the list.
 */
#include "engine/patch/UniverseManager.h"

#include "engine/core/EngineServices.h"
#include "engine/core/NotifyCode.h"
#include "engine/devices/DeviceManager.h"
#include "engine/patch/Universe.h"
#include "util/DmxAddress.h"

CUniverseManager::CUniverseManager(CEngineServices* engine) : CEnginePart(engine, TCmdClass::UniverseManager)
{
    m_engine = engine;
}

CUniverseManager::~CUniverseManager()
{
    // Unregisters only if the device manager still names this manager, so a later user is not
    // cleared.
    if (m_deviceManager && m_deviceManager->GetDeviceUsers() == this)
    {
        m_deviceManager->SetDeviceUsers(nullptr);
    }
    Notify(NOTIFY_RELEASE);
    Clear();
}

void CUniverseManager::HandleMacro(const CMacro& macro)
{
    if (macro.GetClassId() == TCmdClass::Universe)
    {
        const int32_t index = macro.GetIndex0();
        // A missing universe index drops the macro.
        if (index >= 0 && static_cast<uint32_t>(index) < GetCountUniverse())
        {
            m_universes[static_cast<size_t>(index)]->HandleMacro(macro);
        }
        return;
    }
    // Only macros of its own class are handled; GetCount is the one command answered after the
    // digest.
    if (macro.GetClassId() != GetClassId() || AnswerDigest(macro))
    {
        return;
    }
    if (macro.GetCommand() == TCmdCommand::GetCount)
    {
        PostAnswer(macro, CValue(GetCountUniverse()));
    }
}

CDigest CUniverseManager::ComputeDigest()
{
    CDigestBuilder builder;
    builder.AddDigests(m_universes);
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
    // Leaving an old device manager unregisters only if it still names this manager; a non-null
    // new one takes this manager as its user.
    if (m_deviceManager && m_deviceManager != devices && m_deviceManager->GetDeviceUsers() == this)
    {
        m_deviceManager->SetDeviceUsers(nullptr);
    }
    m_deviceManager = devices;
    if (m_deviceManager)
    {
        m_deviceManager->SetDeviceUsers(this);
    }
    // Both managers are stored before AddUniverse so that universe 0 gets them. After Unbind,
    // previous is null and the list is empty, so the next Bind with a fixture manager creates
    // universe 0 again; a second Bind does not.
    m_fixtureManager = fixtures;
    if (m_fixtureManager && !previous && m_universes.empty())
    {
        AddUniverse();
    }
}

void CUniverseManager::Unbind()
{
    Clear();
    if (m_deviceManager && m_deviceManager->GetDeviceUsers() == this)
    {
        m_deviceManager->SetDeviceUsers(nullptr);
    }
    m_deviceManager = nullptr;
    m_fixtureManager = nullptr;
}

CUniverse* CUniverseManager::AddUniverse()
{
    // The universe is constructed before it joins the list, and linking a device pushes its 512
    // zero levels at once.
    CUniverse* universe = new CUniverse(this, m_fixtureManager);
    m_universes.push_back(universe);
    if (m_deviceManager)
    {
        universe->SetDevice(m_deviceManager->GetDevice());
    }
    Notify(NOTIFY_LIST);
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
    Notify(NOTIFY_LIST);
}

CUniverse* CUniverseManager::GetUniverse(uint32_t index) const
{
    return index < m_universes.size() ? m_universes[index] : nullptr;
}

int CUniverseManager::IndexOfUniverse(const CUniverse* universe) const
{
    // A linear search that returns -1 for a universe not in the list; CUniverse::GetIndex reports
    // that -1 as it is.
    for (size_t i = 0; i < m_universes.size(); ++i)
    {
        if (m_universes[i] == universe)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void CUniverseManager::RebuildOccupancy(int index)
{
    if (index < 0)
    {
        for (CUniverse* universe : m_universes)
        {
            universe->RebuildOccupancy();
        }
        return;
    }
    // An index past the list is ignored.
    if (CUniverse* universe = GetUniverse(static_cast<uint32_t>(index)))
    {
        universe->RebuildOccupancy();
    }
}

void CUniverseManager::LinkDevices()
{
    // With no device manager, every universe gets null, which unlinks them just as UnlinkDevices
    // does.
    CDevice* device = m_deviceManager ? m_deviceManager->GetDevice() : nullptr;
    for (CUniverse* universe : m_universes)
    {
        universe->SetDevice(device);
    }
}

void CUniverseManager::UnlinkDevices()
{
    for (CUniverse* universe : m_universes)
    {
        universe->SetDevice(nullptr);
    }
}

void CUniverseManager::PushAllToDevices()
{
    for (CUniverse* universe : m_universes)
    {
        universe->PushToDevice();
    }
}

void CUniverseManager::WriteChannel(const CDmxAddress& address, uint32_t offset, uint8_t level)
{
    CUniverse* universe = GetUniverse(address.GetUniverse());
    const uint32_t start = address.GetChannel();
    // Start 0 is an unaddressed fixture. Example: start 10 with offset 0 writes index 9, which is
    // channel 10; offset 3 writes index 12, which is channel 13.
    if (!universe || start == 0)
    {
        return;
    }
    // The universe drops anything past its last channel.
    universe->SetChannel(start + offset - 1, level);
}

void CUniverseManager::Notify(uint32_t code)
{
    // Sends the notification as a posted list of one.
    CMacroList list;
    list.Add(MakeNotification(code));
    Post(list);
}
