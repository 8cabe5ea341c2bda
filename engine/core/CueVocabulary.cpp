#include "engine/core/CueVocabulary.h"

#include "util/Paths.h"

namespace
{
const char* const kGeneratorOrderNames[] = {"Forward",     "Reversed", "Zigzag",
                                            "Synchronous", "Random",   "Unknown"};
}

std::string GetGeneratorOrderName(uint32_t order)
{
    return order <= goUnknown ? kGeneratorOrderNames[order] : std::string();
}

GeneratorOrder ParseGeneratorOrder(const std::string& text)
{
    for (uint32_t order = goForward; order < goUnknown; ++order)
    {
        if (CompareNoCase(text, kGeneratorOrderNames[order]) == 0)
        {
            return static_cast<GeneratorOrder>(order);
        }
    }
    return goUnknown;
}
