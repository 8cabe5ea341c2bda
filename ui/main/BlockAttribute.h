#pragma once

#include "engine/core/AttributeVocabulary.h"
#include "engine/core/Value.h"
#include "ui/graphics/Area.h"
#include "ui/widgets/AttributeRenderer.h"
#include "util/KelmarImage.h"

#include <cstdint>

class CPrxFixtureSub;
class CPrxGoboManager;
class CProxyTavrik;

// A small tile showing one attribute of one fixture or cell: the icon of
// the attribute kind top left and a picture of its value bottom right.
// Dimmer, Colour RGB and Colour CMY share one picture, the fixture's colour
// filled to its dimmer level, so a dimmer tile follows colour changes and a
// colour tile follows dimmer changes. The picture is redrawn only when the
// shown value or level moved, and replaced only when it differs, so a
// block full of tiles repaints only the ones that changed; the notices of
// one frame are looked at once, at the tick. A level bar is kept as what
// decides its pixels and drawn row by row onto the screen.
class CBlockAttribute : public CArea
{
public:
    CBlockAttribute(CArea* parent, CProxyTavrik* root, UnitType unitType);
    ~CBlockAttribute() override;

    void SetFixtureSub(CPrxFixtureSub* fixture);
    CPrxFixtureSub* GetFixtureSub() const { return m_fixture; }
    // Takes effect at the next layout.
    void SetSingle(bool single) { m_single = single; }
    bool IsSingle() const { return m_single; }
    UnitType GetUnitType() const { return m_unitType; }

    const CKelmarImage& GetIconImage() const { return m_iconImage; }
    const CKelmarImage& GetValueImage() const;
    uint32_t GetValueBuildCount() const { return m_valueBuilds; }

    void Update(CSubject* subject, int code) override;
    void Layout() override;
    void Draw() override;
    void Invalidate() override;
    void OnMouseMove(const CPoint& point) override;
    void OnTick(float seconds) override;

private:
    void OnFixtureNotify(int code);
    // Whether a notice of the fixture can change this tile's picture.
    bool Concerns(int code) const;
    void GetTileValues(CValue& value, CValue& level) const;
    void BuildValueImage(CKelmarImage& picture);
    bool IsTrio() const;
    // Dimmer and colour tiles of a fixture show a level bar.
    bool CanDrawBar() const;
    CLevelBar MakeBar(uint32_t width, uint32_t height) const;
    // The bar of the tile's values as what it shows; false when it shows it
    // already.
    bool TakeBar();
    // Back to a picture kept in the image (drawn into it first).
    void StopDrawingBar();

    CKelmarImage m_iconImage;
    // The value's picture; for a level bar drawn into it only when asked
    // for (the screen draws the bar straight from m_bar).
    mutable CKelmarImage m_valueImage;
    CLevelBar m_bar;
    bool m_drawsBar = false;
    mutable bool m_valueImageStale = false;
    // The bar the last paint left on the screen, unless the paint must draw
    // the whole tile: asked for by anything but the tile's own value, or
    // the last paint drew no bar.
    CLevelBar m_shownBar;
    bool m_drawWhole = true;
    // Opaque black, the value picture's size: what each new picture starts
    // from.
    CKelmarImage m_blankImage;
    // The picture being built, compared with the one shown.
    CKelmarImage m_nextImage;
    CPrxFixtureSub* m_fixture = nullptr;
    CPrxGoboManager* m_goboManager = nullptr;
    UnitType m_unitType;
    CValue m_shownValue;
    CValue m_shownLevel;
    bool m_single = false;
    // Set by the fixture's notices, taken by the next tick.
    bool m_refreshPending = false;
    uint32_t m_valueBuilds = 0;
};
