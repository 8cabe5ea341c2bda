#pragma once

#include "ui/graphics/Area.h"

class CProxyTavrik;

// The root screen area: the main screen over the proxy root.
class CAreaTavrik : public CArea
{
public:
    CAreaTavrik(CArea* parent, CProxyTavrik* proxy);
    ~CAreaTavrik() override;

    void Draw() override;

private:
    CProxyTavrik* m_proxy;
};
