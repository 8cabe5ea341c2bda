#pragma once

#include "ui/graphics/Area.h"
#include "util/KelmarImage.h"
#include "util/Rgba.h"

#include <cstdint>
#include <string>
#include <vector>

class CBlockAttribute;
class CPrxFixture;
class CPrxSelectionFixture;
class CProxyTavrik;

// One patched fixture as a coloured block: class icon, label, and inside
// it one cell tile per cell of a multi-cell fixture or one attribute tile
// per shown attribute of a single-cell one. Dark grey when empty, grey
// when bound, blue when selected. A press is left to the owner (the status
// view selects by click and drag); a double click selects all the
// fixture's cells.
class CBlockFixture : public CArea
{
public:
    static constexpr uint32_t kNoClass = 18;

    CBlockFixture(CArea* parent, CProxyTavrik* root, int tileIndex);
    ~CBlockFixture() override;

    void SetFixture(CPrxFixture* fixture);
    CPrxFixture* GetFixture() const { return m_fixture; }
    void SetClass(uint32_t fixtureClass);
    uint32_t GetClass() const { return m_class; }
    int GetTileIndex() const { return m_tileIndex; }
    const std::vector<CBlockAttribute*>& GetAttributeTiles() const { return m_attributes; }
    void RefreshColours();
    // The label as drawn: shortened from the middle until it fits.
    std::string GetShownLabel() const;

    void Update(CSubject* subject, int code) override;
    void SetForegroundColour(const CRgba& colour) override;
    void SetTextColour(const CRgba& colour) override;
    void Layout() override;
    void Draw() override;
    void OnMouseMove(const CPoint& point) override;
    void OnDoubleClick(const CPoint& point, int button) override;
    void OnVisibilityChanged() override;
    CRect GetContentRect() const override;

private:
    void RebuildChildren();
    CRect GetIconRect() const;
    void TakeClass();

    CKelmarImage m_tileImage;
    CProxyTavrik* m_root;
    CPrxFixture* m_fixture = nullptr;
    CPrxSelectionFixture* m_selection;
    int m_tileIndex;
    std::vector<CBlockAttribute*> m_attributes;
    uint32_t m_class = kNoClass;
};
