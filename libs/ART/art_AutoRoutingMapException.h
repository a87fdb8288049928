#pragma once
// Thrown when a calculated leg names a map that the map cache does not hold: the route builder
// tries the leg again.

#include "GLO/glo_Exception.h"

#include <cstdint>

namespace art
{
class AutoRoutingMapException_t : public glo::Exception_t
{
public:
    // An empty reason and sub-id.
    AutoRoutingMapException_t(const char* file, std::uint16_t line);
};
} // namespace art
