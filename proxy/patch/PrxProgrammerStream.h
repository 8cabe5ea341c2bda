#pragma once

#include "proxy/core/PrxNode.h"

#include <cstdint>
#include <string>

class CPrxFixtureSub;
class CPrxProgrammer;
class CPrxProgrammerChange;

// The mirror of one programmer stream (class 57): the values the programmer
// holds for one fixture or cell, which it knows by name and resolves to the
// interface's fixture or cell. Its changes refresh themselves after each
// count; neither takes part in the digest exchange.
class CPrxProgrammerStream : public CPrxNode
{
public:
    explicit CPrxProgrammerStream(CPrxProgrammer* programmer);

    CPrxProgrammer* GetProgrammer() const { return m_programmer; }
    uint32_t GetCountChange() const;
    CPrxProgrammerChange* GetChange(uint32_t index) const;
    int IndexOfChange(const CPrxProgrammerChange* change) const;
    // Position of the first change of the unit type; -1 when none.
    int IndexOfAttribute(uint32_t unitType) const;
    // Null while the name resolves to nothing the mirror holds.
    CPrxFixtureSub* GetFixtureSub() const { return m_fixture; }
    // The resolved fixture's or cell's name; empty while unresolved.
    std::string GetFixtureName() const;
    // Looks the name up; a different result notifies 15.
    void SetFixtureByName(const std::string& name);
    // Asks the engine for the fixture's name again: after a fixture proxy
    // got a new label or went, the name may resolve otherwise now.
    void ResolveAgain();
    // The fixture or cell is going away: the stream stays, unresolved, and
    // asks for its fixture's name again (the proxy that went may only have
    // mirrored another fixture, when the patch's count shrank from the back).
    void OnFixtureSubRemoved(const CPrxFixtureSub* fixture);

    CDigest ComputeDigest() override;

protected:
    bool OnNotice(uint32_t code, const CMacro& notice) override;
    void TakeAnswer(const CMacro& answer) override;

private:
    CPrxChildList<CPrxProgrammerChange>& m_changes;
    CPrxProgrammer* m_programmer;
    CPrxFixtureSub* m_fixture = nullptr;
};
