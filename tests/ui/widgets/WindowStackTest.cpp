/*
 * Tests CWindowStack, a history of window ids, through a subclass that records each id the stack
 * asks its host to show. Id 13 acts as home: an empty stack reports it as current, popping the
 * last entry or resetting to it empties the stack, and pushing it onto an empty stack changes
 * nothing. Push, Pop and Reset call ShowWindow once for each change of the current id and not when
 * it stays the same. Windows reach the stack through a navigate callback, in which home means go
 * back, and the depth is capped at 64.
 */
#include "ui/widgets/Window.h"
#include "ui/widgets/WindowStack.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// A host that writes down the id it is asked to show.
class CRecordingStack : public CWindowStack
{
public:
    // Built with nullptr because these tests only observe ShowWindow, which is overridden here.
    CRecordingStack() : CWindowStack(nullptr) {}
    // Reads GetCurrent() at call time, so the expected lists only hold if the stack updates its
    // current id before calling ShowWindow.
    void ShowWindow() override { shown.push_back(GetCurrent()); }
    std::vector<int> shown;
};
} // namespace

TEST(WindowStack, AnEmptyStackIsHomeAndPopsNothing)
{
    CRecordingStack stack;
    // Popping an empty stack and pushing home onto it both leave it empty without calling
    // ShowWindow.
    EXPECT_EQ(13, stack.GetCurrent());
    stack.Pop();
    stack.Push(13);
    EXPECT_TRUE(stack.shown.empty());
    EXPECT_EQ(0u, stack.GetDepth());
}

TEST(WindowStack, PushPopAndResetShowOncePerChange)
{
    struct Case
    {
        const char* name;
        std::vector<int> operations; // > 0 push, 0 pop, < 0 reset to minus the id
        int current;
        size_t depth;
        std::vector<int> shown;
    };
    // Each case runs on a fresh stack; in "back", pushing 5 and 9 shows each and the pop shows 5
    // again at depth 1. Only a push equal to the current id is dropped, so 5, 9, 5 keeps all three
    // entries.
    const std::vector<Case> cases = {
        {"the same id twice", {5, 5}, 5, 1, {5}},
        {"back", {5, 9, 0}, 5, 1, {5, 9, 5}},
        {"deeper repeats", {5, 9, 5}, 5, 3, {5, 9, 5}},
        {"reset", {5, 9, -8}, 8, 1, {5, 9, 8}},
        {"reset again", {5, 9, -8, -8}, 8, 1, {5, 9, 8}},
        {"back to home", {5, 0}, 13, 0, {5, 13}},
        // Home as the reset target empties the stack; the host is told, or
        // it would go on showing the view that was on top.
        {"reset to home", {5, 9, -13}, 13, 0, {5, 9, 13}},
        {"reset to home again", {5, -13, -13}, 13, 0, {5, 13}},
        {"reset home on an empty stack", {-13}, 13, 0, {}},
    };
    for (const Case& c : cases)
    {
        CRecordingStack stack;
        for (int operation : c.operations)
        {
            if (operation > 0)
            {
                stack.Push(operation);
            }
            else if (operation == 0)
            {
                stack.Pop();
            }
            else
            {
                // A negative operation resets to its magnitude, so -8 resets to 8.
                stack.Reset(-operation);
            }
        }
        EXPECT_EQ(c.current, stack.GetCurrent()) << c.name;
        EXPECT_EQ(c.depth, stack.GetDepth()) << c.name;
        EXPECT_EQ(c.shown, stack.shown) << c.name;
    }
}

TEST(WindowStack, WindowsNavigateThroughTheStack)
{
    CRecordingStack stack;
    CWindow view(&stack, 100, 100);
    // Routes the window's navigation requests to the stack's OnNavigate member.
    view.SetNavigateCallback(&stack, &CWindowStack::OnNavigate);
    // A new window targets home before any navigation.
    EXPECT_EQ(13, view.GetTargetWindow());
    view.NavigateTo(13);
    EXPECT_TRUE(stack.shown.empty()) << "back on an empty stack does nothing";
    view.NavigateTo(3);
    view.NavigateTo(10);
    EXPECT_EQ(10, view.GetTargetWindow());
    // Navigating to home acts as back: 10 is popped and 3 is shown again.
    view.NavigateTo(13);
    EXPECT_EQ(std::vector<int>({3, 10, 3}), stack.shown);
    // Navigate(nullptr) adds nothing to the shown list.
    stack.Navigate(nullptr);
    EXPECT_EQ(3u, stack.shown.size());
    // Without a callback a window only stores its target.
    CWindow alone(nullptr, 10, 10);
    alone.NavigateTo(7);
    EXPECT_EQ(7, alone.GetTargetWindow());
    // A callback without context is not set.
    CWindow noContext(nullptr, 10, 10);
    noContext.SetNavigateCallback(nullptr, &CWindowStack::OnNavigate);
    noContext.NavigateTo(4);
    // The stack's list staying at three entries shows the second window's request never reached
    // it.
    EXPECT_EQ(3u, stack.shown.size());
}

TEST(WindowStack, GoingOnAndOnForgetsTheOldestBeyond64)
{
    CRecordingStack stack;
    // Alternating 4 and 7 makes every push change the current id, so all 200 are shown, far past
    // the 64 kept.
    for (int i = 0; i < 200; ++i)
    {
        stack.Push(i % 2 == 0 ? 4 : 7);
    }
    EXPECT_EQ(64u, stack.GetDepth());
    EXPECT_EQ(200u, stack.shown.size());
    // Popping the 64 kept entries empties the stack; the last pop shows home rather than any
    // forgotten id.
    for (int i = 0; i < 64; ++i)
    {
        stack.Pop();
    }
    EXPECT_EQ(13, stack.GetCurrent());
    EXPECT_EQ(13, stack.shown.back());
}
