#pragma once
// A route to be stored has no via point.

#include "GLO/glo_Exception.h"
#include "ODB/routes/odb_RouteId.h"

#include <cstdint>

namespace odb
{
class InvalidRoute_t : public glo::Exception_t
{
public:
    // "Route: <name> is invalid"
    InvalidRoute_t(const RouteId_t& key, const char* file, std::uint16_t line);
};
} // namespace odb
