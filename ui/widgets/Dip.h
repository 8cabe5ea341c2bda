#pragma once

#include "ui/graphics/Area.h"

// One lever of a DIP switch: its white knob in the upper half when on, the
// lower half when off. A touch in the upper half turns it on, in the lower
// half off. 30 x 70.
class CDip : public CArea
{
public:
    typedef void (*Callback)(void* context, CDip* dip);

    explicit CDip(CArea* parent);

    bool IsOn() const { return m_on; }
    // No callback.
    void SetOn(bool on);
    // Counts as set when the function is.
    void SetCallback(void* context, Callback function);

    void Draw() override;
    void OnMouseDown(const CPoint& point, int button, bool& consumed) override;

private:
    bool m_on = false;
    Callback m_function = nullptr;
    void* m_context = nullptr;
};
