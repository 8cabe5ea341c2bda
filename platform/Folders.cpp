/*
 * Each accessor hands out a reference to its own function-local static path, which stays empty
 * until a caller assigns it.
 */
#include "platform/Folders.h"

boost::filesystem::path& ApplicationDirectory()
{
    static boost::filesystem::path folder;
    return folder;
}

boost::filesystem::path& DataDirectory()
{
    static boost::filesystem::path folder;
    return folder;
}

boost::filesystem::path& CommonDataDirectory()
{
    static boost::filesystem::path folder;
    return folder;
}
