#pragma once

#include "proxy/core/ObservedSet.h"
#include "proxy/core/PrxNode.h"

#include <cstdint>
#include <string>
#include <vector>

class CClipboardPersModel;
class CObserver;
class CPrxPersManager;
class CPrxPersModel;
class CPrxPersRange;

// The mirror of one manufacturer of the personality library (class 4,
// path [manufacturer]): its label, whether it comes from the User folder,
// the engine's modified flag and its load state. Its models are mirrored
// only in state 1 (the engine has them loaded).
class CPrxPersManufacturer : public CPrxNode
{
public:
    static constexpr uint32_t kStateLoaded = 1;

    explicit CPrxPersManufacturer(CPrxPersManager* manager);
    ~CPrxPersManufacturer() override;

    CPrxPersManager* GetManager() const;
    std::string GetLabel() const { return m_label; }
    uint32_t GetState() const { return m_state; }
    bool IsUser() const { return m_user; }
    bool IsModified() const { return m_modified; }
    uint32_t GetCountModel() const;
    CPrxPersModel* GetModel(uint32_t index) const;
    int IndexOfModel(const CPrxPersModel* model) const;
    // Equal without regard to case.
    CPrxPersModel* FindModel(const std::string& label) const;
    // The first model that does not sort before the text.
    CPrxPersModel* LowerBoundModel(const std::string& label) const;

    // Asks the engine to load the models.
    void Load();
    // Forgets the mirror (state, user flag, models) and asks the engine for
    // the manufacturer's first facts again.
    void GetInitialInfo();

    // Resync: a changed manufacturer, or one with changed models, asks the
    // engine about once a second whether they now agree (the manager picks
    // whom to ask).
    bool IsResyncPending() const { return m_resyncPending; }
    // Itself or any of its models.
    bool HasResyncPending() const;
    void Poll();

    void ObserveRanges(CObserver* observer, CObservedSet<CPrxPersRange>* set) const;

    // Edits, one batch each.
    void SetLabel(const std::string& label);
    void AddModel(const std::string& user);
    void CopyModel(const CPrxPersModel* model);
    // Not undoable: the engine cannot put the models back as they were.
    void RemoveModels(const std::vector<CPrxPersModel*>& models);
    void Clear();
    void SendCommand310();
    void PasteModel(const CClipboardPersModel& payload);
    void PasteModel(const std::string& user, const CClipboardPersModel& payload);
    void AppendRestore(CMacroList& list) const;

    CDigest ComputeDigest() override;

protected:
    const CPrxNoticeTable& GetNoticeTable() const override;
    bool OnNotice(uint32_t code, const CMacro& notice) override;
    void HandleMacro(const CMacro& macro) override;
    void TakeAnswer(const CMacro& answer) override;

private:
    void SetResyncPending(bool pending);
    void TakeResyncAnswer(const CMacro& answer);
    void SendPaste(const CClipboardPersModel& payload, const std::string* user);

    CPrxChildList<CPrxPersModel>& m_models;
    std::string m_label;
    uint32_t m_state = 0;
    bool m_user = false;
    bool m_modified = true;
    bool m_resyncPending = false;
    uint32_t m_resyncFailures = 0;
};
