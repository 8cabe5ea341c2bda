#pragma once

#include <cstdint>
#include <string>

class CPrxPlayback;

// A copied playback: what it drives (function and label) and its bundle.
class CClipboardPlayback
{
public:
    // The function of a playback with nothing assigned.
    static constexpr uint32_t kFunctionUnknown = 3;

    CClipboardPlayback() = default;

    void Set(const CPrxPlayback& playback);
    void Assign(const CClipboardPlayback& other) { *this = other; }

    std::string GetLabel() const { return m_label; }
    uint32_t GetFunction() const { return m_function; }
    uint32_t GetBundle() const { return m_bundle; }

    // Gives the target the copied function, label and bundle through its
    // own setters, each an undo step of its own (the bundle only when it
    // differs). Without a target nothing happens.
    void Apply(CPrxPlayback* target) const;

private:
    std::string m_label;
    uint32_t m_function = kFunctionUnknown;
    uint32_t m_bundle = 0;
};
