#pragma once

class CCue;

// What records the operator's values into a new cue: the programmer. The
// cue lists reach it through this, so they do not depend on the layer of
// the programmer.
class CCueRecorder
{
public:
    virtual ~CCueRecorder() = default;
    // Records into the cue; with merge the cue keeps what it held.
    virtual void RecordIntoCue(CCue* cue, bool merge) = 0;
};
