// Random WGS 84 positions for the grid benchmarks, counted as 8 bytes each so that the ratio
// reporter prints times per position, and a position of given semicircles.
#pragma once

#include "GEO/geo_Position.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

namespace bench
{
inline constexpr std::size_t gcPositions = 100000;

// The position at the latitude and longitude in semicircles.
inline geo::Position_t At(int lat, int lon)
{
    return geo::Position_t(geo::Semicircle_t(lat), geo::Semicircle_t(lon));
}

// gcPositions positions spread evenly over a latitude and a longitude range in degrees, the
// same on every run.
inline std::vector<geo::Position_t> RandomPositions(double south, double north, double west,
                                                    double east)
{
    std::vector<geo::Position_t> result;
    std::mt19937 random(42);
    std::uniform_real_distribution<double> lat(south, north);
    std::uniform_real_distribution<double> lon(west, east);
    for (std::size_t i = 0; i < gcPositions; ++i)
    {
        geo::Position_t p;
        p.LatDegrees(lat(random));
        p.LonDegrees(lon(random));
        result.push_back(p);
    }
    return result;
}

inline void CountPositions(benchmark::State& state)
{
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(gcPositions) * 8);
}
} // namespace bench
