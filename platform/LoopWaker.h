#pragma once

// Lets a loop sleep until there is something to do instead of polling: the
// loop waits, and any thread (or a signal handler) wakes it. The wait can
// also end when another descriptor becomes readable, such as the display
// server's connection.
class CLoopWaker
{
public:
    CLoopWaker();
    ~CLoopWaker();
    CLoopWaker(const CLoopWaker&) = delete;
    CLoopWaker& operator=(const CLoopWaker&) = delete;

    // Whether the waker could be set up; without it Wait returns at once.
    bool IsValid() const { return m_fd >= 0; }
    // Readable while a wake is pending, so other waits can end on it too
    // (see CTcpSocket); -1 when the waker could not be set up.
    int GetDescriptor() const { return m_fd; }
    // Wakes the waiting loop, or the next wait. Safe from any thread and
    // from a signal handler.
    void Wake();
    // Sleeps until Wake was called, the other descriptor (when not negative)
    // is readable, or timeoutMs passed (negative: no limit). Pending wakes
    // are consumed. False when the wait itself failed. With timedOut given,
    // it tells whether the wait ended by its time-out with nothing woken
    // and nothing to read.
    bool Wait(int otherFd, int timeoutMs, bool* timedOut = nullptr);

private:
    int m_fd = -1;
};
