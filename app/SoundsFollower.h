#pragma once

#include "engine/core/Observer.h"

#include <functional>

class CPrxOptions;

// Switches the interface's sound effects on and off, on the interface
// thread, whenever the interface's copy of the sounds setting changes. The
// engine's settings live on the engine thread and only store the flag; the
// sound-effect manager belongs to the interface.
class CSoundsFollower : public CObserver
{
public:
    typedef std::function<void(bool)> Switch;

    // By default the global sound-effect manager is switched, when it exists.
    explicit CSoundsFollower(CPrxOptions* options, const Switch& apply = Switch());
    ~CSoundsFollower() override;

    void Update(CSubject* subject, int code) override;

private:
    CPrxOptions* m_options;
    Switch m_apply;
    bool m_known = false;
    bool m_enabled = false;
};
