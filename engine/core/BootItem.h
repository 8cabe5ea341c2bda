#pragma once

#include "engine/core/EnginePart.h"

#include <string>

class CBootManager;

// One step shown in the boot list, e.g. "Loading personalities...".
class CBootItem : public CEnginePart
{
public:
    CBootItem(CBootManager* manager, const std::string& label);
    ~CBootItem() override;

    void HandleMacro(const CMacro& macro) override;
    CDigest ComputeDigest() override;

    const std::string& GetLabel() const { return m_label; }
    // Position in the list, -1 when the item is not (or no longer) in it.
    int GetIndex() const;

private:
    void NotifyItem(uint32_t code);

    std::string m_label;
    CBootManager* m_manager;
};
