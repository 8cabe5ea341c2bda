#pragma once

#include <string>

class CPrxGroupMember;

// A copied group member: the name of its fixture.
class CClipboardGroupMember
{
public:
    CClipboardGroupMember() = default;

    void Set(const CPrxGroupMember& member);
    void Assign(const CClipboardGroupMember& other) { *this = other; }
    std::string GetLabel() const { return m_label; }

private:
    std::string m_label;
};
