#pragma once

#include "engine/core/EnginePart.h"

#include <string>
#include <vector>

class CBootItem;

// The list of boot steps done so far, which the interface shows while the
// engine thread boots. Complete adds the last item "Please wait." and sets
// the done flag that lets the interface leave the boot view.
class CBootManager : public CEnginePart
{
public:
    explicit CBootManager(CEnginePart* engine);
    ~CBootManager() override;

    void HandleMacro(const CMacro& macro) override;
    CDigest ComputeDigest() override;

    void AddItem(const std::string& label);
    void Complete();

    int IndexOf(const CBootItem* item) const;
    unsigned int GetCount() const { return static_cast<unsigned int>(m_items.size()); }
    CBootItem* GetItem(unsigned int index) const;
    bool IsDone() const { return m_done; }

private:
    void HandleOwn(const CMacro& macro);

    std::vector<CBootItem*> m_items;
    bool m_done = false;
};
