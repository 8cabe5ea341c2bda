#pragma once

#include "proxy/core/ObservedSet.h"
#include "proxy/core/PrxNode.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CClipboardPersManufacturer;
class CObserver;
class CPrxPersManufacturer;
class CPrxPersRange;
class CPrxPersSub;

// The mirror of the personality library (class 3): the manufacturers, user
// ones first. It keeps no digest of its own and is not part of the root's
// start-up refresh: it fills when the engine announces its loaded library.
// Every frame it drives the resync of changed manufacturers and models.
class CPrxPersManager : public CPrxNode
{
public:
    // A changed object waits this long before it is asked, and the
    // objects are asked one at a time, about once a second in all.
    static constexpr float kResyncSeconds = 1.0f;
    // Differing answers before a full refresh of the object, and before the
    // object is given up.
    static constexpr uint32_t kResyncRefreshEvery = 3;
    static constexpr uint32_t kResyncAttempts = 10;

    using CreatedHook = std::function<void(CPrxPersSub* object)>;

    explicit CPrxPersManager(CProxy* root);
    ~CPrxPersManager() override;

    void Tick(float seconds);

    uint32_t GetCountManufacturer() const;
    CPrxPersManufacturer* GetManufacturer(uint32_t index) const;
    int IndexOfManufacturer(const CPrxPersManufacturer* manufacturer) const;
    uint32_t GetCountFactory() const;
    uint32_t GetCountUser() const;
    CPrxPersManufacturer* GetUserManufacturer(uint32_t index) const;
    CPrxPersManufacturer* GetFactoryManufacturer(uint32_t index) const;
    // Lookups over the user group (the first GetCountUser entries) or the
    // factory group; labels compare without regard to case.
    CPrxPersManufacturer* FindUserManufacturer(const std::string& label) const;
    CPrxPersManufacturer* FindFactoryManufacturer(const std::string& label) const;
    CPrxPersManufacturer* FindManufacturerInGroup(const std::string& label, bool user) const;
    CPrxPersManufacturer* LowerBoundUserManufacturer(const std::string& label) const;
    CPrxPersManufacturer* LowerBoundFactoryManufacturer(const std::string& label) const;
    // An exact match, factory first, else the first that sorts at or after
    // the text (the chooser jumps to a typed name).
    CPrxPersManufacturer* FindManufacturer(const std::string& label) const;

    void ObserveAllRanges(CObserver* observer, CObservedSet<CPrxPersRange>* set) const;

    // Edits, one batch each. A new manufacturer joins the user group where
    // the engine sorts it; the undo removes it there.
    void AddManufacturer();
    void CopyManufacturer(const CPrxPersManufacturer* manufacturer);
    // Not undoable: the engine cannot put removed manufacturers back.
    void RemoveManufacturers(const std::vector<CPrxPersManufacturer*>& manufacturers);
    void RemoveUserManufacturers();
    // Not undoable: the clear an undo would send empties the library.
    void Reload();
    void SendCommand310();
    void SendUnknown();
    void PasteManufacturer(const CClipboardPersManufacturer& payload);

    // Where a user manufacturer of that label would stand once the engine
    // adds it, and the label the engine would give it.
    int PredictUserPosition(const std::string& label, std::string* unique = nullptr) const;

    // Late binding: models and modes that announce their label and cells
    // that announce their wheels are offered to these hooks (the fixture
    // mirror binds its personality references with them).
    int AddCreatedHook(const CreatedHook& hook);
    void RemoveCreatedHook(int id);
    void OfferCreated(CPrxPersSub* object);

    // Resync bookkeeping of the manufacturers and models.
    void OnResyncPendingChanged(bool pending);
    uint32_t GetCountResyncPending() const { return m_countPending; }

protected:
    const CPrxNoticeTable& GetNoticeTable() const override;
    bool OnNotice(uint32_t code, const CMacro& notice) override;

private:
    void PollNext();

    CPrxChildList<CPrxPersManufacturer>& m_manufacturers;
    std::vector<std::pair<int, CreatedHook>> m_createdHooks;
    int m_nextHookId = 1;
    uint32_t m_countPending = 0;
    float m_resyncTimer = 0.0f;
    int m_pollCursor = -1;
};
