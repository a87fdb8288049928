#pragma once
// Thrown out of a route calculation that the user cancelled (art::DirectRouter_t::regenerate).

#include "GLO/glo_Exception.h"

#include <cstdint>

namespace art
{
class RouteAborted_t : public glo::Exception_t
{
public:
    RouteAborted_t(const char* file, std::uint16_t line);
};
} // namespace art
