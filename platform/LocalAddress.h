#pragma once

#include <string>

// The IPv4 address of the first interface that is up and not loopback, as
// dotted text; empty when there is none. Read anew at every call, so a
// network that comes up after the start is seen.
std::string GetLocalIpv4Address();
