#pragma once
// The custom draw types of every map family, opened once per family and per thread and kept
// until the process ends (also past the end of their thread). A look-up always gives an
// object: open when the family has a readable TYP file, closed when the product directory does
// not know the family, names no TYP file, or the file is missing or not a valid TYP file (a
// closed object is kept, and not opened again). Any thread may look up; an object is used only
// by the thread that looked it up.

#include "MPL/map/mpl_CustomDrawTypes.h"

#include <cstdint>

namespace mpl
{
// The calling thread's object of the family. Exceptions other than a missing or invalid file
// (reading the product directory) reach the caller; the object stays cached, closed.
CustomDrawTypes_t* CustomDrawTypes(std::uint16_t familyId);
// The same for the family of a product (its id's upper 16 bits).
CustomDrawTypes_t* CustomDrawTypes(std::uint32_t productId);
// Builds the cache now, so that it outlives the singletons built after it, and lets the
// product directory ask whether a family's draw types are open (tdb::CustomDrawTypesOpen).
void InitializeCustomDrawTypes();
} // namespace mpl
