#pragma once

#include <string>

// One gobo image of a library, known to the engine by its reference text.
class CGobo
{
public:
    explicit CGobo(const std::string& reference) : m_reference(reference) {}

    // The upper-case reference that personality files store.
    std::string GetReference() const { return m_reference; }

private:
    std::string m_reference;
};
