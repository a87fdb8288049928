/*
 * Decides whether a feature type and subtype pass, by testing the subtype's bit in the type's
 * mask.
 */
#include "MPL/mpl_Filter.h"

namespace mpl
{
bool Filter_t::has(std::uint16_t type, std::uint8_t subtype) const
{
    if (mElements.empty())
        return true;
    const auto element = mElements.find(type);
    // The check against 32 must precede the shift, which is undefined for larger counts. Mask 5
    // lists subtypes 0 and 2.
    const bool listed =
        element != mElements.end() && subtype < 32 && (element->second >> subtype & 1u) != 0;
    return exclusive() ? !listed : listed;
}
} // namespace mpl
