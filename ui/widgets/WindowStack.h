#pragma once

#include "ui/graphics/Area.h"

#include <cstdint>
#include <deque>

class CWindow;

// The ids of the central views visited, the current one on top. The host
// (the main screen's display area) shows the view of the top id in
// ShowWindow, which the stack calls after every change of its top and at no
// other time. An empty stack reports the home view 13, and 13 as a target
// means going back.
class CWindowStack : public CArea
{
public:
    static constexpr int32_t kHome = 13;
    // Only going on and on between views grows the stack; beyond this the
    // oldest ids are forgotten.
    static constexpr size_t kMaxDepth = 64;

    explicit CWindowStack(CArea* parent);

    // Shows the view of GetCurrent.
    virtual void ShowWindow() = 0;

    int32_t GetCurrent() const;
    // The current id again does nothing.
    void Push(int32_t window);
    // Nothing on an empty stack.
    void Pop();
    // Forgets the way here: the stack holds the id alone (home: nothing),
    // and the host shows it once.
    void Reset(int32_t window);
    // Back for the target 13, else on to the target.
    void Navigate(CWindow* window);
    size_t GetDepth() const { return m_stack.size(); }
    // Whether the id is anywhere on the stack.
    bool Holds(int32_t window) const;

    // The callback the host hands its views; the context is the stack.
    static void OnNavigate(void* context, CWindow* window);

private:
    std::deque<int32_t> m_stack;
};
