/*
 * Converts sync category and action codes to their names and back. A code past the last named one
 * reads as "Unknown", and parsing tries the named entries in order, ignoring letter case, so text
 * that matches none yields the Unknown value.
 */
#include "engine/library/SyncVocabulary.h"

#include "util/Paths.h"

namespace
{
const char* const kCategoryNames[] = {"Midimaps", "Languages", "Personalities", "Colours", "Unknown"};
const char* const kActionNames[] = {"Nothing", "Add", "Remove", "Update", "Unknown"};
} // namespace

std::string GetSyncCategoryName(uint32_t category)
{
    // Any code above catUnknown is clamped to the last entry, so 9 gives "Unknown" and never reads
    // past the table.
    return kCategoryNames[category < catUnknown ? category : catUnknown];
}

SyncCategory ParseSyncCategory(const std::string& text)
{
    // The loop stops before catUnknown, so the text "unknown" matches nothing here and still ends
    // in catUnknown.
    for (uint32_t category = catMidimaps; category < catUnknown; ++category)
    {
        if (CompareNoCase(text, kCategoryNames[category]) == 0)
        {
            return static_cast<SyncCategory>(category);
        }
    }
    return catUnknown;
}

std::string GetSyncActionName(uint32_t action)
{
    return kActionNames[action < saUnknown ? action : saUnknown];
}

SyncAction ParseSyncAction(const std::string& text)
{
    for (uint32_t action = saNothing; action < saUnknown; ++action)
    {
        if (CompareNoCase(text, kActionNames[action]) == 0)
        {
            return static_cast<SyncAction>(action);
        }
    }
    return saUnknown;
}
