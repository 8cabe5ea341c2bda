#pragma once

#include "engine/core/Value.h"
#include "ui/graphics/Area.h"
#include "util/Coordinate.h"
#include "util/KelmarImage.h"

#include <cstdint>
#include <string>
#include <vector>

// The X/Y position pad: one cross marker per entry on a grid, and two
// handles (bottom edge for x, right edge for y) at the centre of the
// markers' bounding box, labelled in percent. Left drags move the group
// relatively (a handle moves one axis), the right button or a double click
// jumps the whole group to the point, a joystick steers it per tick. Every
// move the operator makes calls the change callback; the setters never do.
//
// Entries of kind Unknown hold a fixture's place without a position: they
// are neither drawn, nor moved by relative moves, nor part of the centre
// the handles show (an absolute move makes them coordinates).
class CAxis : public CArea
{
public:
    typedef void (*Callback)(void* context, CAxis* axis);

    static constexpr float kStep = 0.025f;
    static constexpr float kFineDivisor = 5.0f;
    static constexpr float kJoystickDivisor = 20.0f;
    static constexpr int32_t kMargin = 25;

    // repaintOnMove: relative moves rebuild and repaint the handles too;
    // without it the owner hands the pad the new list to show them.
    CAxis(CArea* parent, bool repaintOnMove);
    ~CAxis() override;

    // An equal list (same length, equal entries) neither rebuilds nor
    // repaints.
    void SetValues(const std::vector<CValue>& values);
    std::vector<CValue> GetValues() const { return m_values; }
    void SetCoordinate(const CCoordinate& coordinate);
    // The centre of the bounding box of the positions; (0, 0) without one.
    CCoordinate GetCentre() const;
    void SetChangeCallback(void* context, Callback function);
    void SetCaption(const std::string& text, bool translate);
    std::string GetCaption() const { return m_caption; }
    void SetActive(bool active);
    bool IsActive() const { return m_active; }
    void SetFine(bool fine) { m_fine = fine; }
    bool IsFine() const { return m_fine; }
    void StepUp();
    void StepDown();
    void StepRight();
    void StepLeft();
    void MoveAllTo(const CCoordinate& coordinate);
    void MoveBy(const std::vector<CValue>& base, float dx, float dy);

    // The coordinate of a point of the area, clamped to -1..1.
    CCoordinate PointToCoordinate(const CPoint& point) const;
    // The point a coordinate is drawn at.
    CPoint CoordinateToPoint(const CCoordinate& coordinate) const;
    const CRect& GetXHandleRect() const { return m_xHandleRect; }
    const CRect& GetYHandleRect() const { return m_yHandleRect; }
    // The handles' texts as last built.
    std::string GetXHandleText() const { return m_xText; }
    std::string GetYHandleText() const { return m_yText; }
    CRgba GetGridColour() const { return m_gridColour; }
    CCoordinate GetJoystickRate() const { return m_joystickRate; }
    uint32_t GetBackgroundBuildCount() const { return m_backgroundBuilds; }
    uint32_t GetHandleBuildCount() const { return m_handleBuilds; }

    void DispatchDoubleClick(const CPoint& point, int button) override;
    void SetForegroundColour(const CRgba& colour) override;
    void SetEnabled(bool enabled) override;
    void Layout() override;
    void Draw() override;
    void OnMouseDown(const CPoint& point, int button, bool& consumed) override;
    void OnMouseMove(const CPoint& point) override;
    void OnMouseUp(const CPoint& point, bool& consumed) override;
    void OnJoyAxis(int axis, float value) override;
    void OnTick(float seconds) override;
    CRect GetContentRect() const override;

private:
    bool HasRoom() const;
    void BuildXHandle();
    void BuildYHandle();
    void BuildHandle(CKelmarImage& normal, CKelmarImage& pressed, float value, std::string& text);
    void BuildMarker();
    void BuildBackground();
    void PlaceHandles();
    void RebuildHandles();
    void CallBack();
    // Corner and side glyphs of the display page, tinted, around the image.
    void ComposeFrame(CKelmarImage& image, const std::string& corner, const std::string& side) const;

    std::vector<CValue> m_values;
    std::vector<CValue> m_startValues;
    CCoordinate m_anchor;
    CCoordinate m_joystickRate;
    std::string m_caption;
    bool m_relativeDrag = false;
    bool m_absoluteDrag = false;
    bool m_xHandlePressed = false;
    bool m_yHandlePressed = false;
    bool m_active = false;
    bool m_fine = false;
    bool m_repaintOnMove;
    CKelmarImage m_backgroundImage;
    CKelmarImage m_xHandleImage;
    CKelmarImage m_xHandlePressedImage;
    CKelmarImage m_yHandleImage;
    CKelmarImage m_yHandlePressedImage;
    CKelmarImage m_markerImage;
    CRect m_xHandleRect;
    CRect m_yHandleRect;
    std::string m_xText;
    std::string m_yText;
    CRgba m_gridColour;
    void* m_context = nullptr;
    Callback m_function = nullptr;
    uint32_t m_backgroundBuilds = 0;
    uint32_t m_handleBuilds = 0;
};
