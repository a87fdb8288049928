#pragma once
// The junction-view (lane-assist) file of a map family, which automatic routing hands to the
// engine's junction-view work area.

#include "FIL/fil_FileIntf.h"
#include "GLO/glo_SmartPtr.h"

#include <cstdint>

namespace mpl
{
// The open file; empty when the family is not installed or lists no junction-view file. What
// opening the file throws passes on.
glo::SmartPtr_t<fil::FileIntf_t> JunctionViewFile(unsigned short familyId);
// Of the family in the high 16 bits of the product id.
glo::SmartPtr_t<fil::FileIntf_t> JunctionViewFile(unsigned int productId);
} // namespace mpl
