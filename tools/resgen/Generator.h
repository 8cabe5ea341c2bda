#pragma once

#include "tools/resgen/Inventory.h"

#include <map>
#include <string>

// Writes the inventory beside the program: every picture, gobo, text and
// sound, and the font and licence files copied from the paths given by
// "<package>/<file>". The generator's folders are emptied first, so a picture
// taken out of the inventory does not linger. False, after a line on
// standard error, when anything could not be written or a copied file is
// missing.
bool WriteResources(const std::string& folder, const CInventory& inventory,
                    const std::map<std::string, std::string>& copies);
