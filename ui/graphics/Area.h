#pragma once

#include "engine/core/Observer.h"
#include "util/KelmarImage.h"
#include "util/Point.h"
#include "util/Rect.h"
#include "util/Rgba.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

// Base of every widget, view and dialog: a rectangle in the parent's
// coordinates with three colours, a font, visible and enabled flags, owned
// children, an optional modal child and a focused child. The screen core
// hands every event, tick and paint pass to the root area; the routing
// below carries them through the tree.
//
// Areas draw straight onto the screen at their screen position, without
// clipping: a parent paints before its children, children in list order,
// and hit testing runs the other way, so the child painted last is hit
// first. Only dirty areas draw, so an interface at rest draws nothing.
//
// Ownership: an area owns its children and its modal child. A child is
// constructed with its parent and then added with AddChild; a dialog is
// constructed with its owner as parent and shown with ShowModal, never
// added. An area deleted directly unhooks itself from its parent, so the
// parent never keeps a pointer to it.
//
// Callbacks of every widget follow one convention: a context pointer (as a
// rule the owning area) and one plain function per kind of event, set by
// the owner after construction and called as function (context, widget,
// event arguments...) only when set. Only the operator's changes call back;
// programmatic setters never do. A callback never deletes the widget that
// calls it or its sender: dialogs set their result and the owner's tick
// deletes them, and anything else that must go is removed on the next tick.
//
// Points are in the receiving area's own coordinates; mouse buttons 0 left,
// 1 right, 2 middle; wheel steps +1 up, -1 down; keys are the characters of
// the screen's key translation or SDL keys; joystick axes 0 and 1 carry
// -1..1. The consumed flag belongs to the caller: a handler that uses the
// event sets it, and routing stops at the next check.
class CArea : public CObserver
{
public:
    // Geometry setters clamp into 0..kMaxCoordinate.
    static constexpr int32_t kMaxCoordinate = 2048;

    CArea(CArea* parent, const CRect& rect);
    CArea(CArea* parent, int32_t width, int32_t height);
    // At (0, 0), 40 x 40.
    explicit CArea(CArea* parent);
    ~CArea() override;
    CArea(const CArea&) = delete;
    CArea& operator=(const CArea&) = delete;

    // ---- The tree's passes: the screen core calls these on the root ----

    // Paints what is dirty, the area before its children; with a modal
    // child only the modal child is painted. A subtree where nothing was
    // made dirty since the last pass is passed by.
    virtual void Paint();
    // Layout and a repaint now when visible; remembered for the next
    // showing while hidden.
    virtual void Relayout();
    virtual void DispatchMouseDown(const CPoint& point, int button, bool& consumed);
    virtual void DispatchMouseMove(const CPoint& point);
    virtual void DispatchMouseUp(const CPoint& point, bool& consumed);
    virtual void DispatchMouseWheel(const CPoint& point, int step, bool& consumed);
    virtual void DispatchDoubleClick(const CPoint& point, int button);
    virtual void DispatchKeyDown(int key, bool& consumed);
    virtual void DispatchKeyUp(int key, bool& consumed);
    virtual void DispatchJoyAxis(int axis, float value);
    // The modal child first (closing it when it set a result), then the
    // area's own OnTick, then every child; a subtree where no area asks for
    // ticks and no dialog is open is passed by.
    virtual void Tick(float seconds);
    // Key broadcasts go to the innermost modal dialog's whole tree, hidden
    // areas included; nothing is consumed.
    virtual void BroadcastKeyDown(int key, int modifiers);
    virtual void BroadcastKeyUp(int key);
    // A command (UserEventCode) offered depth-first to the visible tree: the
    // modal child, then the children, then the area itself.
    virtual void BroadcastCommand(int code, bool& consumed);

    // ---- Colours, visibility, state ----

    // Colours reach the whole subtree; an area repaints when its own changes.
    virtual void SetForegroundColour(const CRgba& colour);
    virtual void SetBackgroundColour(const CRgba& colour);
    virtual void SetTextColour(const CRgba& colour);
    virtual void SetVisible(bool visible);
    virtual void SetEnabled(bool enabled);
    virtual bool IsEnabled() const { return m_enabled; }
    // Marks the visible subtree dirty; a hidden area does nothing.
    virtual void Invalidate();
    // The font comes from the font cache; fonts do not reach the children.
    virtual void SetFontName(const std::string& name);
    virtual void SetFontSize(int32_t size);

    // ---- What widgets override ----

    virtual void Layout() {}
    // Fills the area with its background colour.
    virtual void Draw();
    virtual void OnMouseDown(const CPoint& point, int button, bool& consumed) {}
    virtual void OnMouseMove(const CPoint& point) {}
    virtual void OnMouseUp(const CPoint& point, bool& consumed) {}
    virtual void OnMouseWheel(const CPoint& point, int step, bool& consumed) {}
    // A press by default.
    virtual void OnDoubleClick(const CPoint& point, int button);
    virtual void OnKeyDown(int key, bool& consumed) {}
    virtual void OnKeyUp(int key, bool& consumed) {}
    virtual void OnBroadcastKeyDown(int key, int modifiers) {}
    virtual void OnBroadcastKeyUp(int key) {}
    virtual void OnJoyAxis(int axis, float value) {}
    // The base asks for no more ticks: only areas that override it keep
    // getting them.
    virtual void OnTick(float seconds);
    // The owner reads the dialog's values here, before the dialog goes.
    virtual void OnModalClosed(CArea* dialog, int result) {}
    virtual void OnCommand(int code, bool& consumed) {}
    // Views start or stop observing their model objects here.
    virtual void OnVisibilityChanged() {}
    virtual void OnFocusChanged() {}
    // The local rectangle 4 pixels inside each edge while the size allows.
    virtual CRect GetContentRect() const;

    // ---- Ticks ----

    // Whether the area's OnTick runs at the tick. Every area asks from the
    // start; one that overrides OnTick may stop asking while it is at rest
    // (a button not held) and ask again when something starts, so that the
    // tick walks only the subtrees that have something to do.
    void SetWantsTicks(bool wants);
    bool WantsTicks() const { return m_wantsTicks; }
    // The areas of the subtree that ask for ticks, the area itself and
    // its dialogs included, plus one for each open dialog, whose owner
    // looks for its result at every tick.
    int GetTickingCount() const { return m_tickingCount; }
    // OnTick and Draw calls of all areas since the program started; tests
    // and benchmarks take differences to see what a tick cost.
    static uint64_t GetOnTickTotal() { return s_onTickTotal; }
    static uint64_t GetDrawTotal() { return s_drawTotal; }

    // ---- Geometry ----

    int32_t GetX() const { return m_rect.GetX(); }
    int32_t GetY() const { return m_rect.GetY(); }
    int32_t GetWidth() const { return m_rect.GetWidth(); }
    int32_t GetHeight() const { return m_rect.GetHeight(); }
    int32_t GetBottom() const { return m_rect.GetY() + m_rect.GetHeight(); }
    CPoint GetPosition() const { return m_rect.GetPosition(); }
    // Each clamped into 0..2048; the same value again neither lays out nor
    // repaints.
    void SetX(int32_t x);
    void SetY(int32_t y);
    void SetWidth(int32_t width);
    void SetHeight(int32_t height);
    // The rectangle in the parent's coordinates, its size clamped 0..4096.
    CRect GetRect() const;
    // (0, 0, width, height).
    CRect GetLocalRect() const;
    // The position summed up the parent chain; the area's own size.
    CRect GetScreenRect() const;
    // The point in the parent's coordinates.
    bool ContainsPoint(const CPoint& point) const;
    // ApplyRect unless the rectangle is the current one.
    void SetRect(const CRect& rect);
    // Takes the rectangle as it is, lays out, repaints and places the modal
    // child again, also when the rectangle did not change (the screen size
    // was applied again).
    virtual void ApplyRect(const CRect& rect);
    // Shrinks one side so that height / width becomes the ratio.
    void FitAspect(float ratio);

    // ---- Children ----

    // With hidden, the child is hidden first. Null is ignored.
    void AddChild(CArea* child, bool hidden = false);
    // Deletes the child (also when it was not in the list).
    void RemoveChild(CArea* child);
    // Deletes the child at the index and puts the new one there; an index
    // outside the list takes nothing (the caller keeps the new child).
    void ReplaceChild(int index, CArea* child);
    void DeleteChildren();
    CArea* GetChild(int index) const;
    int GetChildCount() const { return static_cast<int>(m_children.size()); }
    int IndexOfChild(const CArea* child) const;
    // The index among the parent's children; 0 without a parent.
    int GetIndex() const;
    // The first child in list order whose rectangle holds the point (hidden
    // ones too); this area when none does.
    CArea* GetChildAt(const CPoint& point);
    CArea* GetParent() const { return m_parent; }

    // Places areas in one row (horizontal) or column inside the rectangle,
    // gap pixels apart, the last flush with the far edge; the rounding rest
    // goes to the middle places.
    static void ArrangeEvenly(const std::vector<CArea*>& areas, const CRect& rect, uint32_t gap,
                              bool horizontal);

    // ---- Modal children, focus, results ----

    // Shows the dialog over this area: centred and framed over a dimmed
    // picture of the area, or filling it (fill). A dialog already shown is
    // closed first with its current result.
    void ShowModal(CArea* dialog, bool fill = false);
    void PlaceModal();
    CArea* GetModalChild() const { return m_modalChild; }
    // 0 while a dialog is open, 1 OK, 2 cancel.
    int32_t GetResult() const { return m_result; }
    // Closes a dialog: the owner's next tick hands it to OnModalClosed and
    // deletes it.
    void SetResult(int32_t result) { m_result = result; }
    void SetFocus(CArea* child);
    void ReleaseFocus(CArea* child);
    bool IsFocused(const CArea* child) const { return child && child == m_focusedChild; }
    CArea* GetFocusedChild() const { return m_focusedChild; }
    bool GetShowsFocus() const { return m_showsFocus; }
    void SetShowsFocus(bool shows) { m_showsFocus = shows; }
    // An area that floats above the areas painted before it (the on-screen
    // keyboard) is drawn again in a paint pass whenever something under it
    // was drawn, so it stays on top; it must cover its whole rectangle when
    // it draws. A modal dialog is drawn again the same way.
    void SetStaysOnTop(bool staysOnTop);
    bool StaysOnTop() const { return m_staysOnTop; }

    // ---- Reading state ----

    CRgba GetForegroundColour() const { return m_foregroundColour; }
    CRgba GetBackgroundColour() const { return m_backgroundColour; }
    CRgba GetTextColour() const { return m_textColour; }
    bool IsVisible() const { return m_visible; }
    bool IsDirty() const { return m_dirty; }
    std::string GetName() const { return m_name; }
    TTF_Font* GetFont() const { return m_font; }
    const std::string& GetFontName() const { return m_fontName; }
    int32_t GetFontSize() const { return m_fontSize; }
    static bool IsCtrlDown();
    static bool IsShiftDown();
    static bool IsAltDown();
    // Whether the key being handled is a held key's repeat (Screen_IsKeyRepeat).
    static bool IsKeyRepeat();

    // Pushes SDL's quit event: the event loop ends with 2.
    static void RequestQuit();
    // The parent's own handlers, with the point in the parent's coordinates:
    // a widget lets the area behind it react.
    void PassDoubleClickToParent(const CPoint& point, int button);
    void PassMouseMoveToParent(const CPoint& point);

    // ---- Drawing, in the area's own coordinates, at once ----
    // Nothing is clipped to the area. Fills, images and text record dirty
    // rectangles; lines and frames rely on a covering fill.

    void DrawTextWithFont(TTF_Font* font, const std::string& text, const CRgba& colour, const CPoint& point,
                          int horizontalAlignment, int verticalAlignment, bool horizontal);
    // Alignments: horizontal 0 left edge at the point, 2 centred, else right
    // edge; vertical 0 or 3 top, 2 centred, else bottom. Vertical text
    // (horizontal false) is turned by 270 degrees and centred.
    void DrawText(const std::string& text, const CPoint& point, int horizontalAlignment,
                  int verticalAlignment, bool horizontal);
    void DrawFrame(const CRect& rect, const CRgba& colour);
    void DrawLine(const CPoint& from, const CPoint& to, const CRgba& colour);
    void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CRgba& colour);
    // The root's background colour in a checkerboard (lines false) or every
    // fourth row: how disabled widgets grey out.
    void DrawShade(const CRect& rect, bool lines);
    void FillRect(const CRect& rect, const CRgba& colour);
    void Clear(const CRgba& colour);
    void DrawImage(const CPoint& point, const CKelmarImage& image);
    // The image's rectangle filled with the colour first (a Clear under an
    // image that covers the area), drawn in one pass.
    void DrawImageOverColour(const CPoint& point, const CKelmarImage& image, const CRgba& colour);
    // A picture of the size given, drawn row by row over the colour
    // without being kept as an image.
    void DrawRowsOverColour(const CPoint& point, int width, int height,
                            const std::function<bool(int, uint32_t*)>& rows, const CRgba& colour);
    void DrawImageAtOrigin(const CKelmarImage& image);
    void DrawImageAtRect(const CRect& rect, const CKelmarImage& image);
    // Resampled (nearest pixel) to the area's size.
    void DrawImageScaled(const CKelmarImage& image);
    // The part of the image placed at the point that lies in the rectangle;
    // the rest of the rectangle black.
    void DrawImageClipped(const CPoint& point, const CKelmarImage& image, const CRect& rect);
    void BlitSurface(const CPoint& point, SDL_Surface* surface);
    void BlitSurfaceAtRect(const CRect& rect, SDL_Surface* surface);
    // The screen under the rectangle into the surface; records nothing.
    void GrabScreen(const CRect& rect, SDL_Surface* surface);
    // (0, 0, text width, line height) in the area's font.
    CRect MeasureText(const std::string& text) const;
    void GetTextSize(const std::string& text, int& width, int& height) const;

protected:
    void SetName(const std::string& name) { m_name = name; }
    // The topmost area of the parent chain.
    const CArea* GetRoot() const;

    CArea* m_parent;
    // x, y, width and height as stored: ApplyRect takes them unclamped.
    CRect m_rect;
    CRgba m_foregroundColour;
    CRgba m_backgroundColour;
    CRgba m_textColour;
    int32_t m_result = 0;
    TTF_Font* m_font = nullptr;
    std::string m_fontName = "Arial";
    int32_t m_fontSize = 12;
    bool m_enabled = true;
    std::string m_name = "CArea";
    bool m_visible = true;
    bool m_layoutPending = true;
    CArea* m_modalChild = nullptr;
    std::vector<CArea*> m_children;
    CArea* m_focusedChild = nullptr;

    // A flag that, when set, marks the way from its area up to the root, so
    // that the paint pass finds it however it was set.
    class CDirtyFlag
    {
    public:
        CDirtyFlag(CArea* area, bool value) : m_area(area), m_value(value) {}
        CDirtyFlag(const CDirtyFlag&) = delete;
        CDirtyFlag& operator=(const CDirtyFlag&) = delete;
        CDirtyFlag& operator=(bool value)
        {
            m_value = value;
            if (value)
            {
                m_area->MarkPaintPending();
            }
            return *this;
        }
        operator bool() const { return m_value; }

    private:
        CArea* m_area;
        bool m_value;
    };
    // Set until the area has drawn itself.
    CDirtyFlag m_dirty{this, true};
    bool m_fillsModal = false;
    bool m_showsFocus = false;
    bool m_staysOnTop = false;

private:
    void Initialise();
    // Takes every occurrence of the child out of the list.
    void Unlink(CArea* child);
    // The child now in the list or the modal place: its ticking areas count
    // here and up the chain of holders.
    void Hold(CArea* child);
    void LetGo(CArea* child);
    void SetModalChild(CArea* dialog);
    void AddTicking(int count);
    // Floating areas and modal dialogs held here and below, up the chain.
    void AddOverlays(int count);
    // This area and every holder up to the root have something to paint.
    void MarkPaintPending();
    CPoint ToScreen(const CPoint& point) const;

    // Set while the destructor runs, so the children going with the area do
    // not make it repaint or refocus for each of them.
    bool m_destroying = false;
    bool m_wantsTicks = true;
    // Set while the area or something it holds is dirty.
    bool m_paintPending = true;
    int m_tickingCount = 1;
    // Floating areas and modal dialogs in this subtree: only a subtree that
    // holds one is walked when nothing in it changed but the pass drew.
    int m_overlayCount = 0;
    // The area whose list or modal place holds this one; null while none
    // does (built but not added yet, or taken out).
    CArea* m_holder = nullptr;
    static uint64_t s_onTickTotal;
    static uint64_t s_drawTotal;
};
