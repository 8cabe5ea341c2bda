#pragma once

#include "ui/graphics/Area.h"

class CProxyTavrik;

// The programmer view inside the programmer strip: empty until its own
// screen is built; the strip already places it.
class CAreaViewProgrammer : public CArea
{
public:
    CAreaViewProgrammer(CArea* parent, CProxyTavrik* root);

private:
    CProxyTavrik* m_root;
};
