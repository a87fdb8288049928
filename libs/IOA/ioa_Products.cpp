#include "IOA/ioa_Products.h"

#include <cstdio>
#include <utility>

namespace ioa
{
namespace
{
std::set<std::uint16_t>& Legacy()
{
    static std::set<std::uint16_t> products;
    return products;
}
} // namespace

const std::set<std::uint16_t>& LegacyAvdProducts()
{
    return Legacy();
}

void SetLegacyAvdProducts(std::set<std::uint16_t> products)
{
    Legacy() = std::move(products);
}

std::wstring OrveltPartNumberString(std::uint16_t productId)
{
    wchar_t text[16];
    std::swprintf(text, sizeof text / sizeof text[0], L"000-%05u-00", unsigned{productId});
    return text;
}
} // namespace ioa
