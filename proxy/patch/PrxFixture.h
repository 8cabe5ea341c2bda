#pragma once

#include "proxy/patch/PrxFixtureSub.h"
#include "util/DmxAddress.h"

#include <cstdint>
#include <string>

class CMacroList;
class CPrxFixtureManager;

// The mirror of one patched fixture (class 20): a fixture cell with no
// parent that adds the label, DMX address, pan/tilt options, the virtual
// dimmer and its cells, one per cell of its personality. Its setters send
// a command with its undo and leave the mirror alone until the engine
// reports the change back.
class CPrxFixture : public CPrxFixtureSub
{
public:
    CPrxFixture(CPrxFixtureManager* manager, CPrxPersManager* persManager);
    ~CPrxFixture() override;

    CPrxFixtureManager* GetManager() const { return m_manager; }
    CDmxAddress GetAddress() const { return CDmxAddress(m_universe, m_startChannel); }
    uint32_t GetCountSub() const;
    CPrxFixtureSub* GetSub(uint32_t index) const;
    int IndexOfSub(const CPrxFixtureSub* cell) const;
    bool GetInvertPan() const { return m_invertPan; }
    bool GetInvertTilt() const { return m_invertTilt; }
    bool GetSwapPanTilt() const { return m_swapPanTilt; }
    float GetLens() const { return m_lens; }
    uint32_t GetFootprint() const { return m_persRef.GetFootprint(); }
    // The option letters of the patch list and the clipboard: "P", "T",
    // "S" and "D", each only where the fixture can use it.
    std::string GetOptionsText() const;

    std::string GetLabel() const override { return m_label; }
    // The fixture or any of its cells can dim through its colour mix.
    bool CanVirtualDim() const override;
    // The reference was bound to the library's objects: announces it,
    // rebuilds the cells from the reference and hands each its cell of it.
    void OnPersonalityChanged() override;
    bool HasVirtualDimmer() const override { return m_virtualDimmer; }

    // Setters: nothing when the mirror already holds the value; otherwise
    // one undoable batch.
    void SetLabel(const std::string& label);
    void SetAddress(const CDmxAddress& address);
    void SetInvertPan(bool invert);
    void SetInvertTilt(bool invert);
    void SetSwapPanTilt(bool swap);
    void SetVirtualDimmer(bool on);
    void SetPersonality(const CPrxPersRef& reference);
    // Appends to the batch's undo part what restores the fixture's settings
    // after it was added again at its index.
    void AppendRestore(CMacroList& list) const;

    CDigest ComputeDigest() override;

    // Whether a reference's manufacturer comes from the user library; false
    // while the manufacturer is not bound (its library not mirrored yet).
    static bool IsUserPersonality(const CPrxPersRef& reference);

protected:
    bool OnNotice(uint32_t code, const CMacro& notice) override;
    void TakeAnswer(const CMacro& answer) override;

private:
    void ResizeSubs(uint32_t count);
    // Announces the personality, sizes the cells after the reference and
    // hands each its cell of it; new cells, or all of them for another
    // personality, ask for their attributes.
    void RebuildCells(bool anotherPersonality);
    void SendSetting(TCmdCommand command, const CValue& value, const CValue& previous);
    void TakePersonality(const CMacro& answer);
    // Notifies the fixture, then each cell.
    void NotifyWithCells(int code);
    void MarkOccupancyStale();
    // After a new label or new cells: whatever names fixtures and cells
    // looks its names up again.
    void ResolveNames();

    CPrxChildList<CPrxFixtureSub>& m_cells;
    CPrxFixtureManager* m_manager;
    uint8_t m_universe = 0;
    uint16_t m_startChannel = 1;
    bool m_invertPan = false;
    bool m_invertTilt = false;
    bool m_swapPanTilt = false;
    bool m_virtualDimmer = true;
    // Whether the engine has answered the personality, the flag, once.
    bool m_personalityKnown = false;
    bool m_virtualDimmerKnown = false;
    // No message changes it; the engine's is the same.
    float m_lens = 15.0f;
    std::string m_label;
};
