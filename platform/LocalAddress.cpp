/*
 * Walks the system's interface list once and turns the first up, non-loopback IPv4 address into
 * dotted text. The list is freed on every path once getifaddrs has succeeded.
 */
#include "platform/LocalAddress.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cstdio>

std::string GetLocalIpv4Address()
{
    std::string result;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
    {
        return result;
    }
    for (ifaddrs* entry = list; entry; entry = entry->ifa_next)
    {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET)
        {
            continue;
        }
        if ((entry->ifa_flags & IFF_LOOPBACK) || !(entry->ifa_flags & IFF_UP))
        {
            continue;
        }
        const sockaddr_in* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        // s_addr is in network order, so its bytes in memory already run from the first octet to
        // the last.
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&address->sin_addr.s_addr);
        // Sixteen bytes fit the longest dotted form: four three-digit octets, three dots and the
        // terminator.
        char text[16];
        std::snprintf(text, sizeof(text), "%d.%d.%d.%d", bytes[0], bytes[1], bytes[2], bytes[3]);
        result = text;
        break;
    }
    freeifaddrs(list);
    return result;
}
