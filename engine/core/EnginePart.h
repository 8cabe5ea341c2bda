#pragma once

#include "engine/core/CmdVocabulary.h"
#include "engine/core/Digest.h"
#include "engine/core/Macro.h"
#include "engine/core/MacroList.h"

#include <cstdint>

// Base of every object in the engine tree. Messages come down through
// HandleMacro; answers (Post) and change notifications (Notify) climb the
// parent links to the engine root. The digest is recomputed only after a
// change has marked it stale.
class CEnginePart
{
public:
    CEnginePart(CEnginePart* parent, TCmdClass classId);
    virtual ~CEnginePart();
    CEnginePart(const CEnginePart&) = delete;
    CEnginePart& operator=(const CEnginePart&) = delete;

    virtual void HandleMacro(const CMacro& macro) = 0;
    virtual void Post(const CMacroList& list);
    // Post for a batch the caller does not keep: the engine root takes it
    // over without a copy; a root of another kind gets it through Post.
    virtual void PostOwned(CMacroList&& list);
    // Post for a batch of one message (a change notice, an answer).
    virtual void PostSingle(const CMacro& macro);
    virtual void Notify(const CMacro& macro);
    virtual void Invalidate();
    virtual CDigest ComputeDigest();

    CDigest GetDigest();
    bool IsDigestStale() const { return m_digestStale; }

    CEnginePart* GetParent() const { return m_parent; }
    void SetParent(CEnginePart* parent) { m_parent = parent; }
    TCmdClass GetClassId() const { return m_classId; }
    void SetClassId(TCmdClass classId) { m_classId = classId; }

protected:
    // Builds the notification of a change of this part: own class, command
    // Notify, the given path levels, and the change code as Unsigned.
    CMacro MakeNotification(uint32_t code) const;
    void NotifyCode(uint32_t code);
    // Posts the answer to one request: a copy of the request with both values
    // cleared and the answer as its value, alone in its batch.
    void PostAnswer(const CMacro& request, const CValue& value);
    // Answers a digest request; true when the command was ccDigest.
    bool AnswerDigest(const CMacro& macro);

private:
    bool m_digestStale = true;
    TCmdClass m_classId;
    CEnginePart* m_parent;
    CDigest m_digest;
};
