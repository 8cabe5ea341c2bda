#pragma once

#include "engine/core/Value.h"
#include "proxy/core/PrxNode.h"
#include "util/TimeValue.h"

#include <cstdint>

class CPrxCueStream;

// The mirror of one change of a stream (class 50; levels 0 to 3): the
// attribute kind, its value, and the change's own delay, fade-in and
// fade-out. The times are outside the engine's digest: they come with
// everything else and with their own notices.
class CPrxCueChange : public CPrxNode
{
public:
    explicit CPrxCueChange(CPrxCueStream* stream);

    CPrxCueStream* GetStream() const { return m_stream; }
    // 60 (Parked) until the engine has answered.
    uint32_t GetAttribute() const { return m_kind; }
    CValue GetArgument() const { return m_argument; }
    CTimeValue GetDelay() const { return m_delay; }
    CTimeValue GetFadeIn() const { return m_fadeIn; }
    CTimeValue GetFadeOut() const { return m_fadeOut; }

    // Sent when the value differs; not an undo step.
    void SetArgument(const CValue& value);

    CDigest ComputeDigest() override;

protected:
    const CPrxNoticeTable& GetNoticeTable() const override;
    void TakeAnswer(const CMacro& answer) override;

private:
    CPrxCueStream* m_stream;
    uint32_t m_kind = 60;
    CValue m_argument;
    CTimeValue m_delay;
    CTimeValue m_fadeIn;
    CTimeValue m_fadeOut;
};
