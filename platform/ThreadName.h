#pragma once

#include <string>

// Names the calling thread, so that top -H and a debugger show what each
// thread of the program is. Names longer than the system allows (15 bytes
// on Linux) are cut.
void SetCurrentThreadName(const std::string& name);

// The calling thread's name; empty when it cannot be read.
std::string GetCurrentThreadName();
