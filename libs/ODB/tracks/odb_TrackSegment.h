#pragma once
// A chunk of a track: at most 100 points in the usual case, with the statistics of its
// points kept current by every change. The two appends update the statistics by one leg;
// every other change recomputes them.
//
// Stats_t is the statistics record that chunks, whole tracks and point ranges share. A leg
// record covers two points (or one point twice); combining two records adds their sums and
// joins their extremes, and a sample sum counts a point once per leg record it takes part in.

#include "GEO/geo_Box.h"
#include "GLO/glo_Optional.h"
#include "GLO/glo_TimeSpan.h"
#include "ODB/tracks/odb_Trackpoint.h"

#include <cstdint>
#include <list>

namespace odb
{
class TrackSegment_t
{
public:
    using Points_t = std::list<Trackpoint_t>;
    using iterator = Points_t::iterator;
    using const_iterator = Points_t::const_iterator;

    struct Stats_t
    {
        Stats_t() = default;
        // The leg from a to b; a single-point record when both are the same point.
        Stats_t(const Trackpoint_t& a, const Trackpoint_t& b);

        Stats_t& operator+=(const Stats_t& other);
        void add_back(const Stats_t& other);
        void add_front(const Stats_t& other);

        double Length() const { return mDistance; }
        const glo::Optional_t<double>& MaxElevation() const { return mMaxElevation; }
        // Square metres enclosed with the closing leg from the last point to the first.
        double Area() const;
        glo::Optional_t<double> Grade() const;
        glo::Optional_t<double> AverageSpeed() const;
        glo::Optional_t<double> MovingSpeed() const;
        glo::Optional_t<double> AverageHeartRate() const;
        glo::Optional_t<double> AverageCadence() const;
        glo::Optional_t<double> AverageAmbientPressure() const;
        glo::Optional_t<double> AverageBarometricPressure() const;

        geo::Box_t mBox;
        double mDistance = 0;
        std::uint32_t mCount = 0;
        glo::Optional_t<glo::TimeSpan_t> mElapsedTime;
        glo::Optional_t<glo::TimeSpan_t> mMovingTime;
        glo::Optional_t<glo::TimeSpan_t> mStoppedTime;
        glo::Optional_t<double> mMaxSpeed;
        glo::Optional_t<double> mMinSpeed;
        glo::Optional_t<double> mMaxElevation;
        glo::Optional_t<double> mMinElevation;
        glo::Optional_t<std::uint64_t> mHeartRateSum;
        glo::Optional_t<std::uint32_t> mHeartRateSamples;
        glo::Optional_t<std::uint8_t> mMaxHeartRate;
        glo::Optional_t<std::uint8_t> mMinHeartRate;
        glo::Optional_t<std::uint64_t> mCadenceSum;
        glo::Optional_t<std::uint32_t> mCadenceSamples;
        glo::Optional_t<std::uint8_t> mMaxCadence;
        glo::Optional_t<std::uint8_t> mMinCadence;
        glo::Optional_t<Trackpoint_t> mFirstPoint;
        glo::Optional_t<Trackpoint_t> mLastPoint;
        double mAreaSum = 0;
        glo::Optional_t<double> mAmbientPressureSum;
        glo::Optional_t<std::uint32_t> mAmbientPressureSamples;
        glo::Optional_t<double> mMaxAmbientPressure;
        glo::Optional_t<double> mMinAmbientPressure;
        glo::Optional_t<double> mBarometricPressureSum;
        glo::Optional_t<std::uint32_t> mBarometricPressureSamples;
        glo::Optional_t<double> mMaxBarometricPressure;
        glo::Optional_t<double> mMinBarometricPressure;

    private:
        void Combine(const Stats_t& other);
    };

    TrackSegment_t() = default;
    explicit TrackSegment_t(const Trackpoint_t& point);

    void push_back(const Trackpoint_t& point);
    void push_front(const Trackpoint_t& point);
    iterator insert(iterator pos, const Trackpoint_t& point);
    void erase(iterator pos);
    iterator erase(iterator first, iterator last);
    // Moves other's points from first up to last before pos; both chunks are recomputed.
    void splice(iterator pos, TrackSegment_t& other, iterator first, iterator last);
    void pop_front();
    void reverse();
    // Replaces the point at pos and recomputes.
    void update(iterator pos, const Trackpoint_t& point);

    void RecalcStats();
    Stats_t CalcStats(const_iterator first, const_iterator last) const;
    Stats_t Stats(const_iterator first, const_iterator last) const;
    const Stats_t& Stats() const { return mStats; }

    const Trackpoint_t& front() const { return mPoints.front(); }
    const Trackpoint_t& back() const { return mPoints.back(); }
    glo::Optional_t<glo::Time_t> EndTime() const;
    std::size_t size() const { return mPoints.size(); }
    bool empty() const { return mPoints.empty(); }
    iterator begin() { return mPoints.begin(); }
    iterator end() { return mPoints.end(); }
    const_iterator begin() const { return mPoints.begin(); }
    const_iterator end() const { return mPoints.end(); }

    bool equal(const TrackSegment_t& other) const;
    bool FuzzyEquals(const TrackSegment_t& other) const;

private:
    Points_t mPoints;
    Stats_t mStats;
};
} // namespace odb
