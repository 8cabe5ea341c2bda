#pragma once

#include <cstdint>
#include <string>

// The libraries whose factory files the data server keeps. A category's
// name is also its library folder and its path segment on the server.
enum SyncCategory : uint32_t
{
    catMidimaps = 0,
    catLanguages = 1,
    catPersonalities = 2,
    catColours = 3,
    catUnknown = 4,
};

// What the sync does with one file. Remove is named but never produced:
// the sync deletes nothing.
enum SyncAction : uint32_t
{
    saNothing = 0,
    saAdd = 1,
    saRemove = 2,
    saUpdate = 3,
    saUnknown = 4,
};

// Where the data-file sync stands. 1 has no name and is never set; the
// boot treats it like Checked.
enum SyncState : uint32_t
{
    ssUnchecked = 0,
    ssFailed = 2,
    ssChecked = 3,
    ssUpdated = 4,
    ssCreated = 5,
};

// Commands of class SyncChange (73) that have no name among the command
// codes; the engine's change items and their interface mirror share them.
enum TSyncCommand : int32_t
{
    ccGetCategory = 301,
    ccGetCheck = 303,
    ccSetCheck = 304,
    ccGetRevision = 305,
};

// "Midimaps" ... "Colours"; "Unknown" for 4 and every value above.
std::string GetSyncCategoryName(uint32_t category);
// The first category (0 to 3) whose name equals the text ignoring letter
// case; catUnknown otherwise.
SyncCategory ParseSyncCategory(const std::string& text);
// "Nothing" ... "Update"; "Unknown" for 4 and every value above.
std::string GetSyncActionName(uint32_t action);
SyncAction ParseSyncAction(const std::string& text);
