/*
 * Streams a device's track totals in both directions through one field walk, so that Read and
 * Write cannot disagree on the order. Each picks the layout from the data version of its own
 * stream, and Read commits nothing until the whole record is in.
 */
#include "ODB/tracks/odb_DeviceTrackStats.h"

#include "ODB/core/odb_Stream.h"

#include <type_traits>

namespace odb
{
namespace
{
constexpr std::uint16_t gcLastPlaceholderVersion = 101;

// The order of the visits is the stored order: moving, adding or dropping one shifts what follows
// it in records already written.
template <class Stats_t, class Visit_t> void ForEachField(Stats_t& s, Visit_t&& visit)
{
    visit(s.Distance);
    visit(s.TimerTime);
    visit(s.TotalElapsedTime);
    visit(s.MovingTime);
    visit(s.StoppedTime);
    visit(s.MovingSpeed);
    visit(s.MaxSpeed);
    visit(s.MaxElevation);
    visit(s.MinElevation);
    visit(s.Ascent);
    visit(s.Descent);
    visit(s.AvgAscentRate);
    visit(s.MaxAscentRate);
    visit(s.AvgDescentRate);
    visit(s.MaxDescentRate);
    visit(s.Calories);
    visit(s.AvgHeartRate);
    visit(s.AvgCadence);
}
} // namespace

void DeviceTrackStats_t::Read(doc::Input_t& in)
{
    bin::istream& stream = in.Stream();
    const bool placeholders = DataVersion(in) <= gcLastPlaceholderVersion;
    DeviceTrackStats_t read;
    ForEachField(read,
                 [&](auto& field)
                 {
                     bool known = false;
                     stream >> known;
                     std::remove_cvref_t<decltype(field.Value())> value{};
                     // An absent value's zero must be consumed too, or the next presence byte
                     // would be taken from it. At version 101 it is read and dropped; at 102
                     // nothing follows the byte.
                     if (known || placeholders)
                         stream >> value;
                     if (known)
                         field = value;
                 });
    if (!stream.fail())
        *this = read;
}

void DeviceTrackStats_t::Write(doc::Output_t& out) const
{
    bin::ostream& stream = out.Stream();
    const bool placeholders = DataVersion(out) <= gcLastPlaceholderVersion;
    ForEachField(*this,
                 [&](const auto& field)
                 {
                     stream << field.IsKnown();
                     using Value_t = std::remove_cvref_t<decltype(field.Value())>;
                     // The zero has the field's own type, matching what Read extracts.
                     if (field.IsKnown())
                         stream << field.Value();
                     else if (placeholders)
                         stream << Value_t{};
                 });
}
} // namespace odb
