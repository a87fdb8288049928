#pragma once
// The totals a recording device reports for a track; they override the computed statistics
// where known.
//
// Stream form: the eighteen values in order, each a presence byte and, when present, the value
// (double or unsigned 32-bit). Up to data version 1.01 an absent value is still followed by a
// zero of its type.

#include "DOC/doc_Input.h"
#include "DOC/doc_Output.h"
#include "GLO/glo_Optional.h"

#include <cstdint>

namespace odb
{
struct DeviceTrackStats_t
{
    glo::Optional_t<double> Distance;
    glo::Optional_t<std::uint32_t> TimerTime;
    glo::Optional_t<std::uint32_t> TotalElapsedTime;
    glo::Optional_t<std::uint32_t> MovingTime;
    glo::Optional_t<std::uint32_t> StoppedTime;
    glo::Optional_t<double> MovingSpeed;
    glo::Optional_t<double> MaxSpeed;
    glo::Optional_t<double> MaxElevation;
    glo::Optional_t<double> MinElevation;
    glo::Optional_t<double> Ascent;
    glo::Optional_t<double> Descent;
    glo::Optional_t<double> AvgAscentRate;
    glo::Optional_t<double> MaxAscentRate;
    glo::Optional_t<double> AvgDescentRate;
    glo::Optional_t<double> MaxDescentRate;
    glo::Optional_t<std::uint32_t> Calories;
    glo::Optional_t<double> AvgHeartRate;
    glo::Optional_t<double> AvgCadence;

    // Assigns only when the stream has not failed.
    void Read(doc::Input_t& in);
    void Write(doc::Output_t& out) const;
};
} // namespace odb
