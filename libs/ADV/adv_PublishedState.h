#pragma once
// Where an adventure came from, as far as the collection and the sharing service care.

#include <cstdint>

namespace adv
{
enum class PublishedState_t : std::uint32_t
{
    // Read from a package folder.
    Stored = 0,
    // Made new: from a track, a recipe or an id, or duplicated.
    Created = 1,
    // Made from a search result of the sharing service.
    SearchResult = 4,
    // Neither written back by the collection nor playable.
    Unusable = 5
};
} // namespace adv
