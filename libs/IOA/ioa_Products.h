#pragma once
// What the program knows of the maker's products by product id.

#include <cstdint>
#include <set>
#include <string>

namespace ioa
{
// The older products whose AVD information is known without asking the unit. Its rows are
// the maker's data and come with none: empty until SetLegacyAvdProducts fills it, at
// start-up before any unit is spoken to.
const std::set<std::uint16_t>& LegacyAvdProducts();
void SetLegacyAvdProducts(std::set<std::uint16_t> products);

// "000-" and the product id in five decimal digits and "-00": 501 gives "000-00501-00".
std::wstring OrveltPartNumberString(std::uint16_t productId);
} // namespace ioa
