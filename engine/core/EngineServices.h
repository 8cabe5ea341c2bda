#pragma once

#include "engine/core/EnginePart.h"

#include <cstdint>

class CActionListManager;
class CArtNetOutput;
class CBeatSynthesiser;
class CBootManager;
class CClientManager;
class CClientMessageSink;
class CColourManager;
class CCueList;
class CCueListManager;
class CCueRecorder;
class CDeviceManager;
class CFileBrowser;
class CFileManager;
class CFixtureManager;
class CFixtureSelectionView;
class CFixtureSub;
class CGoboManager;
class CGroup;
class CGroupDirectory;
class CGroupManager;
class CIntensityMaster;
class CMidiManager;
class COptions;
class CPersManager;
class CPlaybackManager;
class CProgrammer;
class CSelectionFixture;
class CServerUdp;
class CStackList;
class CStackListManager;
class CSyncClient;
class CUnitFactory;
class CUniverseManager;

// What the parts of the engine ask of the engine root: its managers, the
// operator feedback, and word that one of their objects is going away. The
// root (CEngine) implements it; a part holds it as its top parent, so it
// never depends on the root's own header. A part uses only the managers of
// its own layer and below (see tools/layers.txt).
class CEngineServices : public CEnginePart
{
public:
    CEngineServices(CEnginePart* parent, TCmdClass classId) : CEnginePart(parent, classId) {}

    // The managers; most answer null once the engine has begun to stop.
    virtual COptions* GetOptions() const = 0;
    virtual CBootManager* GetBootManager() const = 0;
    virtual CColourManager* GetColourManager() const = 0;
    virtual CGoboManager* GetGoboManager() const = 0;
    virtual CPersManager* GetPersManager() const = 0;
    virtual CDeviceManager* GetDeviceManager() const = 0;
    virtual CUniverseManager* GetUniverseManager() const = 0;
    virtual CFixtureManager* GetFixtureManager() const = 0;
    virtual CIntensityMaster* GetIntensityMaster() const = 0;
    // What builds the attribute units of the patched fixtures.
    virtual const CUnitFactory* GetUnitFactory() const = 0;
    virtual CGroupManager* GetGroupManager() const = 0;
    virtual CSelectionFixture* GetSelectionFixture() const = 0;
    virtual CSyncClient* GetSyncClient() const = 0;
    virtual CProgrammer* GetProgrammer() const = 0;
    // The groups, the selection and the programmer as the cue lists reach them.
    virtual CGroupDirectory* GetGroupDirectory() const = 0;
    virtual CFixtureSelectionView* GetSelectionView() const = 0;
    virtual CCueRecorder* GetCueRecorder() const = 0;
    virtual CCueListManager* GetCueListManager() const = 0;
    virtual CStackListManager* GetStackListManager() const = 0;
    virtual CPlaybackManager* GetPlaybackManager() const = 0;
    virtual CFileBrowser* GetFileBrowser() const = 0;
    virtual CFileManager* GetFileManager() const = 0;
    virtual CBeatSynthesiser* GetBeatSynthesiser() const = 0;
    virtual CMidiManager* GetMidiManager() const = 0;
    virtual CActionListManager* GetActionListManager() const = 0;
    virtual CArtNetOutput* GetArtNetOutput() const = 0;
    virtual CServerUdp* GetIdentifyServer() const = 0;
    virtual CClientManager* GetClientManager() const = 0;
    // The client registry as the playbacks reach it.
    virtual CClientMessageSink* GetClientMessageSink() const = 0;

    // Operator feedback for the interface.
    virtual void ClearUndoHistory() = 0;
    virtual void AskRecordMethod(CCueList* list, int32_t cue) = 0;
    virtual void BeepSuccess() = 0;
    virtual void BeepFailure() = 0;
    virtual void BeepPositive() = 0;
    virtual void BeepNegative() = 0;

    // Called by the destructors of engine objects, so that no manager keeps
    // a pointer to them.
    virtual void OnFixtureDeleted(CFixtureSub* fixture) = 0;
    virtual void OnGroupDeleted(CGroup* group) = 0;
    virtual void OnCueListDeleted(CCueList* list) = 0;
    virtual void OnStackListDeleted(CStackList* list) = 0;
};
