#pragma once
// The user's projection angle of a product: the number "ProjectionAngle" (0 to 89 degrees)
// under "Products\<product id in decimal>" of the shared settings key.

#include "GLO/glo_Optional.h"

#include <cstdint>

namespace tdb
{
// Unknown when the product's key or the value is missing, is no number, lies above 89 or
// cannot be read. Creates nothing.
glo::Optional_t<std::uint8_t> StoredProjectionAngle(std::uint32_t productId);
// Writes a known angle; an unknown one deletes the value and keeps the product's key.
void StoreProjectionAngle(std::uint32_t productId, const glo::Optional_t<std::uint8_t>& angle);
} // namespace tdb
