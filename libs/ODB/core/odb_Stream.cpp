#include "ODB/core/odb_Stream.h"

#include "DOC/doc_Optional.h"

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

void WriteTime(doc::Output_t& out, const glo::Optional_t<glo::Time_t>& time)
{
    glo::Optional_t<std::int32_t> seconds;
    if (time.IsKnown())
        seconds = time.Value().Get();
    out << seconds;
}

void ReadTime(doc::Input_t& in, glo::Optional_t<glo::Time_t>& time)
{
    glo::Optional_t<std::int32_t> seconds;
    in >> seconds;
    if (seconds.IsKnown())
        time = glo::Time_t(seconds.Value());
    else
        time.MakeUnknown();
}

void WriteTimeSpan(doc::Output_t& out, const glo::Optional_t<glo::TimeSpan_t>& span)
{
    glo::Optional_t<double> seconds;
    if (span.IsKnown())
        seconds = span.Value().Seconds();
    out << seconds;
}

void ReadTimeSpan(doc::Input_t& in, glo::Optional_t<glo::TimeSpan_t>& span)
{
    glo::Optional_t<double> seconds;
    in >> seconds;
    if (seconds.IsKnown())
        span = glo::TimeSpan_t(seconds.Value());
    else
        span.MakeUnknown();
}
} // namespace odb
