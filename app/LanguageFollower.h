#pragma once

#include "engine/core/Observer.h"

#include <functional>
#include <string>

class CPrxOptions;

// Selects, on the interface thread, the language the engine's settings hold
// whenever the interface's copy of it changes. The first copy is only
// noted: the engine thread selects the stored language itself while it
// boots, and the language manager must not be changed from two threads.
class CLanguageFollower : public CObserver
{
public:
    typedef std::function<void(const std::string&)> Selector;

    // By default the language is selected in the process-wide manager.
    explicit CLanguageFollower(CPrxOptions* options, const Selector& select = Selector());
    ~CLanguageFollower() override;

    void Update(CSubject* subject, int code) override;

private:
    CPrxOptions* m_options;
    Selector m_select;
    bool m_known = false;
    std::string m_language;
};
