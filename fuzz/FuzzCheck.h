#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

// A property a harness asserts. A failure prints what was expected and the
// texts involved, then aborts, so libFuzzer keeps the input as a crash.
#define FUZZ_CHECK(condition, detail)                                                                        \
    do                                                                                                       \
    {                                                                                                        \
        if (!(condition))                                                                                    \
        {                                                                                                    \
            FuzzFail(__FILE__, __LINE__, #condition, (detail));                                              \
        }                                                                                                    \
    } while (false)

[[noreturn]] inline void FuzzFail(const char* file, int line, const char* condition,
                                  const std::string& detail)
{
    std::fprintf(stderr, "%s:%d: property failed: %s\n%s\n", file, line, condition, detail.c_str());
    std::fflush(stderr);
    std::abort();
}

// Shows a text with its bytes, so blanks, control and non-ASCII characters
// are visible in a failure.
inline std::string Quoted(const std::string& text)
{
    std::string quoted = "\"";
    for (unsigned char c : text)
    {
        if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\')
        {
            char escape[8];
            std::snprintf(escape, sizeof(escape), "\\x%02X", c);
            quoted += escape;
        }
        else
        {
            quoted += static_cast<char>(c);
        }
    }
    return quoted + "\"";
}
