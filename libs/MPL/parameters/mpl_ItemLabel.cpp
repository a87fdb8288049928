/*
 * Orders picker rows by name alone, so equal names compare as equivalent.
 */
#include "MPL/parameters/mpl_ItemLabel.h"

#include "GLO/glo_NoCaseCompare.h"

namespace mpl
{
bool ItemLabel_t::CompareLabelName_t::operator()(const ItemLabel_t& a, const ItemLabel_t& b) const
{
    return glo::WNoCaseLessThan_t()(a.name, b.name);
}
} // namespace mpl
