/*
 * Wraps a non-blocking eventfd counter: Wake adds one to it, and Wait polls it, together with an
 * optional second descriptor. Wait then reads the counter back to zero, so any number of wakes
 * before a wait end only that one wait.
 */
#include "platform/LoopWaker.h"

#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

CLoopWaker::CLoopWaker() : m_fd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

CLoopWaker::~CLoopWaker()
{
    if (m_fd >= 0)
    {
        close(m_fd);
    }
}

void CLoopWaker::Wake()
{
    if (m_fd < 0)
    {
        return;
    }
    // write is safe in a signal handler; a full counter means a wake is
    // pending already.
    const uint64_t one = 1;
    const ssize_t written = write(m_fd, &one, sizeof(one));
    (void)written;
}

bool CLoopWaker::Wait(int otherFd, int timeoutMs, bool* timedOut)
{
    if (timedOut)
    {
        *timedOut = false;
    }
    if (m_fd < 0)
    {
        return false;
    }
    pollfd fds[2];
    fds[0].fd = m_fd;
    fds[0].events = POLLIN;
    fds[0].revents = 0;
    nfds_t count = 1;
    if (otherFd >= 0)
    {
        fds[1].fd = otherFd;
        fds[1].events = POLLIN;
        fds[1].revents = 0;
        count = 2;
    }
    const int ready = poll(fds, count, timeoutMs);
    if (ready < 0)
    {
        // An interrupted poll counts as a successful wait, so a signal ends the wait and the
        // caller loops again; any other failure gives false.
        return errno == EINTR;
    }
    if (ready == 0 && timedOut)
    {
        *timedOut = true;
    }
    if (fds[0].revents & POLLIN)
    {
        uint64_t pending = 0;
        const ssize_t read = ::read(m_fd, &pending, sizeof(pending));
        (void)read;
    }
    return true;
}
