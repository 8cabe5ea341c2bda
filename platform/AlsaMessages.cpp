#include "platform/AlsaMessages.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>

extern "C"
{
    // ALSA's own declarations (alsa/error.h), written out here so that the
    // program needs neither ALSA's headers nor a link to it.
    typedef void (*TAlsaErrorHandler)(const char* file, int line, const char* function, int err,
                                      const char* fmt, ...);
    typedef int (*TAlsaSetErrorHandler)(TAlsaErrorHandler handler);
    typedef const char* (*TAlsaStrError)(int err);

    static void AlsaErrorHandler(const char* file, int line, const char* function, int err, const char* fmt,
                                 ...);
}

// The handler's side: found once, then shared by every object and every
// thread ALSA calls from.
struct SAlsaHook
{
    std::mutex mutex;
    bool installed = false;
    TAlsaStrError strError = nullptr;
    // The newest living object; null while none lives.
    CAlsaMessages* taker = nullptr;

    // Never destroyed: ALSA may still call the handler while the program
    // ends.
    static SAlsaHook& Get()
    {
        static SAlsaHook* hook = new SAlsaHook;
        return *hook;
    }

    // Under the mutex. Looked for again by every object until found: an
    // ALSA loaded later (SDL can be built to load it at its first open) is
    // then still hooked.
    bool Install()
    {
        if (installed)
        {
            return true;
        }
        // Only an ALSA that is loaded already: loading one here would cost
        // for nothing.
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD);
        if (!alsa)
        {
            return false;
        }
        const TAlsaSetErrorHandler setHandler =
            reinterpret_cast<TAlsaSetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
        if (!setHandler)
        {
            dlclose(alsa);
            return false;
        }
        strError = reinterpret_cast<TAlsaStrError>(dlsym(alsa, "snd_strerror"));
        // The handle stays open for the rest of the run, so the library
        // that calls the handler (and whose snd_strerror it calls) is never
        // unloaded under it.
        setHandler(&AlsaErrorHandler);
        installed = true;
        return true;
    }

    // One formatted line (without ALSA's error text yet) of any thread.
    void Deliver(std::string line, int err)
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (err && strError)
            {
                const char* text = strError(err);
                line += ": ";
                line += text ? text : "";
            }
            if (line.size() > CAlsaMessages::kMaxLineBytes)
            {
                line.resize(CAlsaMessages::kMaxLineBytes);
            }
            if (taker)
            {
                if (taker->m_lines.size() < CAlsaMessages::kMaxLines)
                {
                    taker->m_lines.push_back(std::move(line));
                }
                else
                {
                    ++taker->m_dropped;
                }
                return;
            }
        }
        std::fprintf(stderr, "%s\n", line.c_str());
    }
};

static void AlsaErrorHandler(const char* file, int line, const char* function, int err, const char* fmt, ...)
{
    // ALSA's own layout: "ALSA lib <file>:<line>:(<function>) <message>".
    char text[CAlsaMessages::kMaxLineBytes + 1];
    int used = std::snprintf(text, sizeof(text), "ALSA lib %s:%i:(%s) ", file ? file : "?", line,
                             function ? function : "?");
    if (used < 0)
    {
        used = 0;
        text[0] = '\0';
    }
    if (fmt && static_cast<size_t>(used) < sizeof(text) - 1)
    {
        va_list arguments;
        va_start(arguments, fmt);
        std::vsnprintf(text + used, sizeof(text) - used, fmt, arguments);
        va_end(arguments);
    }
    SAlsaHook::Get().Deliver(text, err);
}

CAlsaMessages::CAlsaMessages()
{
    SAlsaHook& hook = SAlsaHook::Get();
    std::lock_guard<std::mutex> lock(hook.mutex);
    m_hooked = hook.Install();
    m_previous = hook.taker;
    hook.taker = this;
}

CAlsaMessages::~CAlsaMessages()
{
    SAlsaHook& hook = SAlsaHook::Get();
    std::lock_guard<std::mutex> lock(hook.mutex);
    // Objects normally go in the reverse order of their making; one that
    // goes out of turn is taken out of the chain all the same.
    CAlsaMessages** link = &hook.taker;
    while (*link && *link != this)
    {
        link = &(*link)->m_previous;
    }
    if (*link)
    {
        *link = m_previous;
    }
}

std::vector<std::string> CAlsaMessages::Take()
{
    std::lock_guard<std::mutex> lock(SAlsaHook::Get().mutex);
    std::vector<std::string> lines;
    lines.swap(m_lines);
    if (m_dropped)
    {
        lines.push_back("ALSA lib: " + std::to_string(m_dropped) + " more lines not kept");
        m_dropped = 0;
    }
    return lines;
}
