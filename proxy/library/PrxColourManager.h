#pragma once

#include "proxy/core/PrxNode.h"

#include <cstdint>
#include <string>
#include <vector>

class CPrxColourLibrary;

// The mirror of the engine's colour families (class 0): an ordered list of
// libraries of named colours, filled from the root's start-up refresh and
// kept in step by counts and digests. The colour picker reads it.
class CPrxColourManager : public CPrxNode
{
public:
    explicit CPrxColourManager(CProxy* root);

    uint32_t GetCountLibrary() const;
    CPrxColourLibrary* GetLibrary(uint32_t index) const;
    int IndexOfLibrary(const CPrxColourLibrary* library) const;
    // The first library whose label equals the text without regard to case.
    CPrxColourLibrary* FindLibrary(const std::string& label) const;

    // The engine has no message that removes a family: nothing is sent, the
    // call is logged and answers false.
    bool RemoveLibraries(const std::vector<CPrxColourLibrary*>& libraries);
    // Asks the engine to read its colour files again. Not undoable: the
    // clear an undo would send would empty the engine's families.
    void Reload();

    CDigest ComputeDigest() override;

protected:
    const CPrxNoticeTable& GetNoticeTable() const override;

private:
    CPrxChildList<CPrxColourLibrary>& m_libraries;
};
