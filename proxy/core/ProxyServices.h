/*
 * Defines an interface of virtual const getters, one for each manager, selection and singleton
 * proxy. Every getter returns null here, so only a deriving class's overrides yield a proxy.
 * CProxy derives from it, which lets a proxy that holds the root reach another branch through a
 * single pointer type. The return types are only forward declared, so this header pulls in none of
 * the branches' headers.
 */
#pragma once

// Incomplete types are enough for pointer returns; a caller that dereferences one must include
// that class's own header.
class CPrxBeatSynthesiser;
class CPrxBootManager;
class CPrxColourManager;
class CPrxCueListManager;
class CPrxDeviceManager;
class CPrxFileBrowser;
class CPrxFileManager;
class CPrxFixtureManager;
class CPrxGoboManager;
class CPrxGroupManager;
class CPrxMidiManager;
class CPrxOptions;
class CPrxPersManager;
class CPrxPlaybackManager;
class CPrxProgrammer;
class CPrxSelectionCue;
class CPrxSelectionCueList;
class CPrxSelectionCueTarget;
class CPrxSelectionFixture;
class CPrxSelectionGroup;
class CPrxSelectionGroupMember;
class CPrxSelectionPersManufacturer;
class CPrxSelectionPersMode;
class CPrxSelectionPersModel;
class CPrxSelectionPlayback;
class CPrxSelectionStack;
class CPrxSelectionStackItem;
class CPrxSelectionStackList;
class CPrxStackListManager;
class CPrxSyncClient;
class CPrxUniverseManager;

// What the proxy root offers the proxies below it. A proxy of one branch
// sometimes needs a proxy of another (a playback finds its cue list, a
// fixture its personality), but may not include the root, which sits above
// every branch; it asks the root through this interface instead. Each getter
// answers null until its branch exists, so callers test what they get.
class CProxyServices
{
public:
    // Virtual so that deleting a deriving object through this interface runs the deriving
    // destructor.
    virtual ~CProxyServices() = default;

    // A deriving class that overrides only some getters leaves the rest answering null, so a
    // non-null result means an override exists for that getter.
    virtual CPrxPersManager* GetPersManager() const { return nullptr; }
    virtual CPrxColourManager* GetColourManager() const { return nullptr; }
    virtual CPrxGoboManager* GetGoboManager() const { return nullptr; }
    virtual CPrxOptions* GetOptions() const { return nullptr; }

    virtual CPrxBootManager* GetBootManager() const { return nullptr; }
    virtual CPrxFileManager* GetFileManager() const { return nullptr; }
    virtual CPrxFileBrowser* GetFileBrowser() const { return nullptr; }
    virtual CPrxFixtureManager* GetFixtureManager() const { return nullptr; }
    virtual CPrxGroupManager* GetGroupManager() const { return nullptr; }
    virtual CPrxStackListManager* GetStackListManager() const { return nullptr; }
    virtual CPrxCueListManager* GetCueListManager() const { return nullptr; }
    virtual CPrxUniverseManager* GetUniverseManager() const { return nullptr; }
    virtual CPrxDeviceManager* GetDeviceManager() const { return nullptr; }
    virtual CPrxMidiManager* GetMidiManager() const { return nullptr; }
    virtual CPrxPlaybackManager* GetPlaybackManager() const { return nullptr; }
    // Selection getters return the concrete selection class, so callers need no downcast.
    virtual CPrxSelectionFixture* GetSelectionFixture() const { return nullptr; }
    virtual CPrxSelectionStackList* GetSelectionStackList() const { return nullptr; }
    virtual CPrxSelectionStack* GetSelectionStack() const { return nullptr; }
    virtual CPrxSelectionStackItem* GetSelectionStackItem() const { return nullptr; }
    virtual CPrxSelectionCueList* GetSelectionCueList() const { return nullptr; }
    virtual CPrxSelectionCue* GetSelectionCue() const { return nullptr; }
    virtual CPrxSelectionGroup* GetSelectionGroup() const { return nullptr; }
    virtual CPrxSelectionGroupMember* GetSelectionGroupMember() const { return nullptr; }
    virtual CPrxProgrammer* GetProgrammer() const { return nullptr; }
    virtual CPrxBeatSynthesiser* GetBeatSynthesiser() const { return nullptr; }
    virtual CPrxSyncClient* GetSyncClient() const { return nullptr; }
    virtual CPrxSelectionCueTarget* GetSelectionCueTarget() const { return nullptr; }
    virtual CPrxSelectionPersManufacturer* GetSelectionPersManufacturer() const { return nullptr; }
    virtual CPrxSelectionPersModel* GetSelectionPersModel() const { return nullptr; }
    virtual CPrxSelectionPersMode* GetSelectionPersMode() const { return nullptr; }
    virtual CPrxSelectionPlayback* GetSelectionPlayback() const { return nullptr; }
};
