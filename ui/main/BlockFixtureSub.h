#pragma once

#include "ui/graphics/Area.h"
#include "util/KelmarImage.h"
#include "util/Rgba.h"

#include <vector>

class CBlockAttribute;
class CPrxFixtureSub;
class CPrxPersModel;
class CPrxSelectionFixture;
class CProxyTavrik;

// Whether a unit type may get an attribute tile, and whether it is one a
// crowded fixture tile still shows. Shared by the fixture and cell tiles.
bool IsTileAttribute(uint32_t type);
bool IsPrimaryAttribute(uint32_t type);
// Dimmer, Colour RGB and Colour CMY share one picture: a tile shows one.
bool IsTrioAttribute(uint32_t type);

// One cell of a multi-cell fixture inside its fixture tile: its number and
// one attribute tile per attribute. A press toggles the cell in the
// fixture selection; its colour tells whether the cell is selected.
class CBlockFixtureSub : public CArea
{
public:
    CBlockFixtureSub(CArea* parent, CProxyTavrik* root);
    ~CBlockFixtureSub() override;

    void SetSub(CPrxFixtureSub* sub);
    CPrxFixtureSub* GetSub() const { return m_sub; }
    CPrxPersModel* GetModel() const { return m_model; }
    const std::vector<CBlockAttribute*>& GetAttributeTiles() const { return m_attributes; }
    void RefreshColours();

    void Update(CSubject* subject, int code) override;
    void SetForegroundColour(const CRgba& colour) override;
    void SetTextColour(const CRgba& colour) override;
    void Layout() override;
    void Draw() override;
    void OnMouseDown(const CPoint& point, int button, bool& consumed) override;
    void OnVisibilityChanged() override;
    CRect GetContentRect() const override;

private:
    void RebuildAttributes();

    CKelmarImage m_tileImage;
    CProxyTavrik* m_root;
    CPrxFixtureSub* m_sub = nullptr;
    CPrxPersModel* m_model = nullptr;
    CPrxSelectionFixture* m_selection;
    std::vector<CBlockAttribute*> m_attributes;
};
