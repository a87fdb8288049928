#include "ODB/odb_Stream.h"

namespace odb
{
std::uint16_t DataVersion(const doc::Input_t& in)
{
    return in.Info().DataVersion().Version().Value();
}

std::uint16_t DataVersion(const doc::Output_t& out)
{
    return out.Info().DataVersion().Version().Value();
}

bool ReadCount(bin::istream& in, std::uint32_t& count, std::uint32_t elementSize)
{
    in >> count;
    if (in.fail())
        return false;
    const std::uint32_t remaining = in.RemainingSize();
    if (remaining == bin::ios::gcNoPosition ||
        std::uint64_t{count} * elementSize <= std::uint64_t{remaining})
        return true;
    in.setstate(bin::ios::gcFail);
    return false;
}

bool ReadInRange(bin::istream& in, std::int32_t& value, std::uint32_t last)
{
    std::int32_t stored = 0;
    in >> stored;
    if (in.fail())
        return false;
    if (static_cast<std::uint32_t>(stored) > last)
    {
        in.setstate(bin::ios::gcFail);
        return false;
    }
    value = stored;
    return true;
}
} // namespace odb
