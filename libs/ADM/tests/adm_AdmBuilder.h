#pragma once
// Builds ADM bytes field by field for the tests: little-endian values and fixed texts, then
// the footer with the byte sum of everything before it.

#include "TST/tst_LeBytes.h"

#include <cstdint>
#include <vector>

namespace adm::test
{
class AdmBuilder : public tst::LeBytes_t
{
public:
    // A descriptor: field id and size.
    AdmBuilder& Field(std::uint16_t id, std::uint16_t size)
    {
        U16(id).U16(size);
        return *this;
    }

    // The footer: marker 1, size 10, the byte sum.
    std::vector<unsigned char> WithFooter() const
    {
        std::uint32_t sum = 0;
        for (const char byte : Str())
            sum += static_cast<unsigned char>(byte);
        AdmBuilder whole = *this;
        whole.U16(1).U32(10).U32(sum);
        return whole.Vector();
    }
};
} // namespace adm::test
