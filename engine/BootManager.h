/*
 * Declares the boot-step list the boot view reads. Labels are kept in the order added, and
 * GetCount and GetItemLabel read them back. An index at or past the count gives an empty string
 * rather than failing.
 */
#pragma once

#include "engine/EnginePart.h"

#include <string>
#include <vector>

class CEngine;

// The list of boot steps that the boot view follows.
class CBootManager : public CEnginePart
{
public:
    explicit CBootManager(CEnginePart* engine);
    ~CBootManager() override;

    void HandleMacro(const CMacro& macro) override;
    void AddItem(const std::string& label);
    void Complete();

    bool IsComplete() const { return m_complete; }
    size_t GetCount() const { return m_labels.size(); }
    std::string GetItemLabel(size_t index) const { return index < m_labels.size() ? m_labels[index] : ""; }

private:
    std::vector<std::string> m_labels;
    bool m_complete = false;
};
