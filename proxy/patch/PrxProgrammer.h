#pragma once

#include "engine/core/Value.h"
#include "proxy/core/PrxCleaner.h"
#include "proxy/core/PrxNode.h"

#include <cstdint>
#include <set>
#include <vector>

class CPrxFixtureSub;
class CPrxProgrammerStream;

// The mirror of the engine's programmer (class 56): its streams (one per
// fixture or cell that holds values), the six mode LEDs and buttons, the
// attribute page and the fine flag of the position pad. Values are sent to
// the engine's fixture selection, not to named fixtures: position i of a
// value list is the i-th selected entry. Only the fine flag is undoable.
class CPrxProgrammer : public CPrxNode
{
public:
    explicit CPrxProgrammer(CProxy* root);
    ~CPrxProgrammer() override;

    uint32_t GetCountStream() const;
    CPrxProgrammerStream* GetStream(uint32_t index) const;
    // The first stream of the fixture or cell; for null, the first stream
    // that is not resolved.
    CPrxProgrammerStream* FindStream(const CPrxFixtureSub* fixture) const;
    int IndexOfStream(const CPrxFixtureSub* fixture) const;
    int IndexOf(const CPrxProgrammerStream* stream) const;
    // Whether a stream of any listed fixture holds the unit type.
    bool HasAttribute(uint32_t unitType, const std::vector<CPrxFixtureSub*>& fixtures) const;
    bool HasAnyAttribute(const std::set<uint32_t>& unitTypes,
                         const std::vector<CPrxFixtureSub*>& fixtures) const;

    bool GetLedRecord() const { return m_ledRecord; }
    bool GetLedLoad() const { return m_ledLoad; }
    bool GetLedDelete() const { return m_ledDelete; }
    bool GetLedStack() const { return m_ledStack; }
    bool GetLedRelease() const { return m_ledRelease; }
    bool GetLedClear() const { return m_ledClear; }
    bool GetButtonRecord() const { return m_buttonRecord; }
    bool GetButtonLoad() const { return m_buttonLoad; }
    bool GetButtonDelete() const { return m_buttonDelete; }
    bool GetButtonStack() const { return m_buttonStack; }
    bool GetButtonRelease() const { return m_buttonRelease; }
    bool GetButtonClear() const { return m_buttonClear; }
    // The fine flag of the position pad.
    bool GetFlag367() const { return m_fine; }
    uint32_t GetPage() const { return m_page; }

    // The value for every selected entry.
    void SetValue(uint32_t unitType, const CValue& value);
    // Value i for selected entry i (fanning); with the delete LED on, the
    // unit type leaves the selected fixtures instead.
    void SetValues(uint32_t unitType, const std::vector<CValue>& values);
    void RemoveAttribute(uint32_t unitType);
    void SetDeleteMode(bool on);
    void SetButtonRecord(bool down);
    void SetButtonLoad(bool down);
    void SetButtonDelete(bool down);
    void SetButtonStack(bool down);
    void SetButtonRelease(bool down);
    void SetButtonClear(bool down);
    void SetPage(uint32_t page);
    void Flip();
    // Undoable: the one setting of the programmer that enters the history.
    void SetFlag367(bool fine);

    // A fixture or cell proxy is going away: the streams that named it stay,
    // unresolved, until the engine's count removes them.
    void OnFixtureSubRemoved(CPrxFixtureSub* fixture);
    // Every stream asks for its fixture's name again (after a fixture proxy
    // got a new label: a name that did not resolve may do so now, and a
    // stream may have been resolved to a proxy that now mirrors another
    // fixture).
    void ResolveAll();

    CDigest ComputeDigest() override;

protected:
    const CPrxNoticeTable& GetNoticeTable() const override;
    void TakeAnswer(const CMacro& answer) override;

private:
    void SendCommand(TCmdCommand command, const CValue& value);

    CPrxChildList<CPrxProgrammerStream>& m_streams;
    bool m_ledRecord = false;
    bool m_ledLoad = false;
    bool m_ledDelete = false;
    bool m_ledStack = false;
    bool m_ledRelease = false;
    bool m_ledClear = false;
    bool m_buttonRecord = false;
    bool m_buttonLoad = false;
    bool m_buttonDelete = false;
    bool m_buttonStack = false;
    bool m_buttonRelease = false;
    bool m_buttonClear = false;
    bool m_fine = false;
    uint32_t m_page = 0;
    CPrxCleanerLink m_releases;
};
