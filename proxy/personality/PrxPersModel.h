#pragma once

#include "proxy/personality/PrxPersMode.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class CClipboardPersMode;
class CPrxPersChange;
class CPrxPersManufacturer;

// The mirror of one fixture model (class 6, path [manufacturer, model]):
// its own wheels and cells and its matrix settings as its own default mode,
// and its modes, change log, alias, fixture class and pan and tilt travel.
// It guesses a fixture class where the library leaves it unset, gives the
// channel footprints of its modes, and is confirmed with the engine after a
// change (resync, driven by the personality manager).
class CPrxPersModel : public CPrxPersMode
{
public:
    static constexpr float kDefaultPan = 180.0f;
    static constexpr float kDefaultTilt = 90.0f;

    explicit CPrxPersModel(CPrxPersManufacturer* manufacturer);
    ~CPrxPersModel() override;

    CPrxPersManufacturer* GetManufacturer() const;
    std::string GetAlias() const { return m_alias; }
    // As stored; 18 when the library leaves it unset.
    uint32_t GetClass() const { return m_fixtureClass; }
    // The stored class, or the guess when it is unset.
    uint32_t GetFixtureClass();
    uint32_t GetGuessedFixtureClass();
    uint32_t GuessFixtureClass() const;
    void MarkClassGuessStale() { m_classGuessStale = true; }
    float GetPanAngle() const { return m_pan; }
    float GetTiltAngle() const { return m_tilt; }
    bool IsModified() const { return m_modified; }
    // The matrix width, else the number of own cells, else 1.
    uint32_t GetMatrixColumns() const;
    bool IsMatrixWidthUnset() const { return m_matrixWidth == 0; }
    uint32_t GetMatrixRows(const CPrxPersMode* mode) const;

    uint32_t GetCountMode() const;
    CPrxPersMode* GetMode(uint32_t index) const;
    int IndexOfMode(const CPrxPersMode* mode) const;
    CPrxPersMode* FindMode(const std::string& label) const;
    uint32_t GetCountChange() const;
    CPrxPersChange* GetChange(uint32_t index) const;
    int IndexOfChange(const CPrxPersChange* change) const;
    // Own cells first, then those of the mode (when it is one of this
    // model's).
    uint32_t GetSubCountForMode(const CPrxPersMode* mode) const;
    CPrxPersSub* GetSubForMode(const CPrxPersMode* mode, uint32_t index) const;
    bool HasCyanRange() const;

    // Channel counts: of the model with the mode's wheels and cells (not
    // cached), and the smallest and largest over its modes.
    uint32_t GetFootprint(const CPrxPersMode* mode);
    uint32_t GetMinFootprint();
    uint32_t GetMaxFootprint();
    std::set<uint32_t> GetWheelOffsets(const CPrxPersMode* mode);
    std::set<uint32_t> GetAllOffsets(const CPrxPersMode* mode);

    // Resync: a changed model asks the engine, about once a second, whether
    // the whole model now agrees (the manager picks whom to ask).
    bool IsResyncPending() const { return m_resyncPending; }
    void MarkResyncPending();
    // The poll that the manager sends for this model.
    void Poll();
    // Pending no more: the manufacturer's poll confirmed the whole of it.
    void ConfirmResync();

    void ObserveSubs(CObserver* observer, CObservedSet<CPrxPersSub>* set) const;
    void ObserveWheels(CObserver* observer, CObservedSet<CPrxPersWheel>* set) const;
    void ObserveSlots(CObserver* observer, CObservedSet<CPrxPersSlot>* set) const;
    void ObserveRanges(CObserver* observer, CObservedSet<CPrxPersRange>* set) const;

    // Edits, one batch each.
    void SetLabel(const std::string& label);
    void SetAlias(const std::string& alias);
    void SetClass(uint32_t fixtureClass);
    void SetPanAngle(float pan);
    void SetTiltAngle(float tilt);
    void SetMatrixWidth(uint32_t width);
    void SetMatrixMapping(uint32_t mapping);
    void AddMode();
    void PasteMode(const CClipboardPersMode& payload);
    void RemoveModes(const std::vector<CPrxPersMode*>& modes);
    void RemoveAllModes();
    // The engine has no message that moves a model's cell (its command 50
    // moves a mode): nothing is sent, the call is logged and answers false.
    bool MoveSub(const CPrxPersSub* sub, int distance);
    void AddChange(const std::string& user, const std::string& notes);
    void AppendRestore(CMacroList& list) const override;

    void Invalidate() override;
    void MarkChannelsStale() override;
    CDigest ComputeDigest() override;

protected:
    const CPrxNoticeTable& GetNoticeTable() const override;
    void HandleMacro(const CMacro& macro) override;
    void TakeAnswer(const CMacro& answer) override;
    void RebuildChannelSet() override;
    void ApplyWheel(const CClipboardPersWheel& payload, CMacroList& list, int wheel) const override;
    void ApplySub(const CClipboardPersSub& payload, CMacroList& list, int cell) const override;

private:
    void SetResyncPending(bool pending);
    void TakeResyncAnswer(const CMacro& answer);
    void SendModelEdit(TCmdCommand command, const CValue& value, const CValue& second, const CValue& oldValue,
                       const CValue& oldSecond);

    CPrxChildList<CPrxPersMode>& m_modes;
    CPrxChildList<CPrxPersChange>& m_changes;
    std::string m_alias;
    uint32_t m_fixtureClass = 18;
    uint32_t m_guessedClass = 18;
    uint32_t m_smallestFootprint = 0;
    uint32_t m_largestFootprint = 0;
    bool m_classGuessStale = true;
    bool m_resyncPending = false;
    uint32_t m_resyncFailures = 0;
    bool m_modified = true;
    float m_pan = kDefaultPan;
    float m_tilt = kDefaultTilt;
};
