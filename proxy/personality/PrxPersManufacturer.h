#pragma once

// A manufacturer of the personality mirror.
class CPrxPersManufacturer
{
public:
    virtual ~CPrxPersManufacturer() = default;
    bool IsUser() const { return m_user; }

private:
    bool m_user = false;
};
