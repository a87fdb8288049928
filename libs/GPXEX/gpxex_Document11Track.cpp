// The track mappings of the GPX 1.1 document: trk elements to database tracks and back, with
// the sensor values of the points and the device statistics of the track.

#include "GPXEX/gpxex_Document11.h"

#include "GPXEX/gpxex_AccelerationExtensionv1.h"
#include "GPXEX/gpxex_Constants.h"
#include "GPXEX/gpxex_ConversionTables.h"
#include "GPXEX/gpxex_GPXv11.h"
#include "GPXEX/gpxex_PowerExtensionv1.h"
#include "GPXEX/gpxex_PressureExtensionv1.h"
#include "GPXEX/gpxex_RedAvuvirudozv2.h"
#include "GPXEX/gpxex_RedAvuvirudozv3.h"
#include "GPXEX/gpxex_TrackPointExtensionv1.h"
#include "GPXEX/gpxex_TrackPointText.h"
#include "GPXEX/gpxex_TrackStatsExtension.h"
#include "GPXEX/gpxex_Utilities.h"

#include "GLO/glo_Assert.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_Uri.h"
#include "ODB/database/odb_Database.h"
#include "ODB/settings/odb_Registry.h"
#include "WIN/win_ResourceString.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>

#include <ostream>

#include <string>
#include <utility>
#include <vector>

namespace gpxex
{
namespace
{
// The text of the points written as the file goes is handed on in pieces of about this size.
constexpr std::size_t scTextBatchBytes = 1 << 16;

// The setting, any value it does not know read as 0.
odb::SegmentHandling_t SegmentHandling()
{
    const odb::SegmentHandling_t handling = odb::Registry().SegmentHandling();
    if (handling != odb::eSplitSegments && handling != odb::eKeepSegments)
        return odb::eJoinSegments;
    return handling;
}

template <class Holder> glo::Optional_t<double> Value(const Holder& holder)
{
    if (!holder)
        return {};
    return static_cast<double>(*holder);
}

template <class Holder> glo::Optional_t<std::uint8_t> Byte(const Holder& holder)
{
    if (!holder)
        return {};
    return static_cast<std::uint8_t>(*holder);
}

template <class Holder, class T> void Set(Holder& holder, const glo::Optional_t<T>& value)
{
    if (value.IsKnown())
        holder = value.Value();
}

template <class Setter, class T> void SetIf(const glo::Optional_t<T>& value, const Setter& setter)
{
    if (value.IsKnown())
        setter(value.Value());
}

gpxtrkx::TrackStatsExtension_t GpxStats(const odb::DeviceTrackStats_t& stats)
{
    gpxtrkx::TrackStatsExtension_t x;
    SetIf(stats.Distance, [&](double v) { x.Distance(gpxtrkx::Meters_t(v)); });
    SetIf(stats.TimerTime, [&](std::uint32_t v) { x.TimerTime(gpxtrkx::Seconds_t(v)); });
    SetIf(stats.TotalElapsedTime,
          [&](std::uint32_t v) { x.TotalElapsedTime(gpxtrkx::Seconds_t(v)); });
    SetIf(stats.MovingTime, [&](std::uint32_t v) { x.MovingTime(gpxtrkx::Seconds_t(v)); });
    SetIf(stats.StoppedTime, [&](std::uint32_t v) { x.StoppedTime(gpxtrkx::Seconds_t(v)); });
    SetIf(stats.MovingSpeed, [&](double v) { x.MovingSpeed(gpxtrkx::MetersPerSec_t(v)); });
    SetIf(stats.MaxSpeed, [&](double v) { x.MaxSpeed(gpxtrkx::MetersPerSec_t(v)); });
    SetIf(stats.MaxElevation, [&](double v) { x.MaxElevation(gpxtrkx::Meters_t(v)); });
    SetIf(stats.MinElevation, [&](double v) { x.MinElevation(gpxtrkx::Meters_t(v)); });
    SetIf(stats.Ascent, [&](double v) { x.Ascent(gpxtrkx::Meters_t(v)); });
    SetIf(stats.Descent, [&](double v) { x.Descent(gpxtrkx::Meters_t(v)); });
    SetIf(stats.AvgAscentRate, [&](double v) { x.AvgAscentRate(gpxtrkx::MetersPerSec_t(v)); });
    SetIf(stats.MaxAscentRate, [&](double v) { x.MaxAscentRate(gpxtrkx::MetersPerSec_t(v)); });
    SetIf(stats.AvgDescentRate, [&](double v) { x.AvgDescentRate(gpxtrkx::MetersPerSec_t(v)); });
    SetIf(stats.MaxDescentRate, [&](double v) { x.MaxDescentRate(gpxtrkx::MetersPerSec_t(v)); });
    SetIf(stats.Calories, [&](std::uint32_t v) { x.Calories(v); });
    SetIf(stats.AvgHeartRate, [&](double v) { x.AvgHeartRate(gpxtrkx::PerMinute_t(v)); });
    SetIf(stats.AvgCadence, [&](double v) { x.AvgCadence(gpxtrkx::PerMinute_t(v)); });
    return x;
}

std::unique_ptr<gpx11::wptType> GpxTrackPoint(const odb::Trackpoint_t& point)
{
    const geo::Position_t& position = point.Position();
    auto trkpt = std::make_unique<gpx11::wptType>(position.LatDegrees(), position.LonDegrees());
    if (point.mAltitude.IsKnown())
        trkpt->ele(point.mAltitude.Value());
    if (point.mTime.IsKnown())
        trkpt->time(DateTimeConvert(point.mTime.Value()));
    return trkpt;
}
} // namespace

void Document11_t::ReadTrack(const gpx11::trkType& trk, StreamedTrack_t* streamed,
                             odb::Database_t& database) const
{
    const odb::SegmentHandling_t handling = SegmentHandling();
    odb::Track_t track;
    for (std::size_t index = 0; index < trk.trkseg().size(); ++index)
    {
        bool first = true;
        const auto add = [&](odb::Trackpoint_t& point)
        {
            point.mNewSegment = handling == odb::eKeepSegments && first;
            track.push_back(point);
            first = false;
            return true;
        };
        if (streamed)
            StoreEach((*streamed)[index], add);
        else
            for (const gpx11::wptType& trkpt : trk.trkseg()[index].trkpt())
            {
                odb::Trackpoint_t point = OdbTrackPt(trkpt);
                add(point);
            }
        if (handling == odb::eSplitSegments)
            ProcessTrack(database, trk, std::exchange(track, odb::Track_t()));
    }
    if (handling != odb::eSplitSegments)
        ProcessTrack(database, trk, std::move(track));
}

void Document11_t::ProcessTrack(odb::Database_t& database, const gpx11::trkType& trk,
                                odb::Track_t track) const
{
    if (track.empty())
        return;
    if (trk.desc())
        track.Notes(ToHostNewLineFormat(*trk.desc()));
    std::vector<std::wstring> links;
    for (const gpx11::linkType& link : trk.link())
        links.push_back(glo::DecodeUri(link.href()));
    track.Links() = odb::Links_t(links);
    const std::wstring name =
        trk.name()
            ? std::wstring(*trk.name())
            : win::WResourceString_t(win::ResourceId_t(L"Track", L"ODB"), __FILE__, __LINE__).Str();
    odb::TrackId_t key(odb::Name_t(name), odb::TrackType_t::UserTrack);
    database.trk_unique_key(key);
    if (trk.extensions())
    {
        const ElementSequence_t& elements = trk.extensions()->any();
        if (const auto x = FindExtension<gpxx3::TrackExtension_t>(elements, gcGpxx3Namespace,
                                                                  gcGpxxTrkExtName);
            x.get() && x->DisplayColor())
        {
            const ColorTable_t& colors = DisplayColorTable();
            const auto found = colors.FindBySecond(std::wstring(*x->DisplayColor()));
            track.Color(found != colors.end() ? found->first : odb::Color_t(16));
        }
        if (const auto stats = FindExtension<gpxtrkx::TrackStatsExtension_t>(
                elements, gcTrkStatsxNamespace, gcTrkStatsxExtName);
            stats.get())
            OdbTrackStatsExtensions(track, *stats);
    }
    database.trk_insert(key, std::move(track));
}

void Document11_t::OdbTrackStatsExtensions(odb::Track_t& track,
                                           const gpxtrkx::TrackStatsExtension_t& x) const
{
    odb::DeviceTrackStats_t stats;
    Set(stats.Distance, Value(x.Distance()));
    if (x.TimerTime())
        stats.TimerTime = static_cast<std::uint32_t>(*x.TimerTime());
    if (x.TotalElapsedTime())
        stats.TotalElapsedTime = static_cast<std::uint32_t>(*x.TotalElapsedTime());
    if (x.MovingTime())
        stats.MovingTime = static_cast<std::uint32_t>(*x.MovingTime());
    if (x.StoppedTime())
        stats.StoppedTime = static_cast<std::uint32_t>(*x.StoppedTime());
    Set(stats.MovingSpeed, Value(x.MovingSpeed()));
    Set(stats.MaxSpeed, Value(x.MaxSpeed()));
    Set(stats.MaxElevation, Value(x.MaxElevation()));
    Set(stats.MinElevation, Value(x.MinElevation()));
    Set(stats.Ascent, Value(x.Ascent()));
    Set(stats.Descent, Value(x.Descent()));
    Set(stats.AvgAscentRate, Value(x.AvgAscentRate()));
    Set(stats.MaxAscentRate, Value(x.MaxAscentRate()));
    Set(stats.AvgDescentRate, Value(x.AvgDescentRate()));
    Set(stats.MaxDescentRate, Value(x.MaxDescentRate()));
    if (x.Calories())
        stats.Calories = static_cast<std::uint32_t>(*x.Calories());
    Set(stats.AvgHeartRate, Value(x.AvgHeartRate()));
    Set(stats.AvgCadence, Value(x.AvgCadence()));
    track.DeviceStats(stats);
}

odb::Trackpoint_t Document11_t::OdbTrackPt(const gpx11::wptType& trkpt)
{
    geo::Position_t position;
    position.LatDegrees(trkpt.lat());
    position.LonDegrees(trkpt.lon());
    glo::Optional_t<double> altitude;
    if (trkpt.ele())
        altitude = static_cast<double>(*trkpt.ele());
    glo::Optional_t<glo::Time_t> time;
    if (trkpt.time())
    {
        try
        {
            time = DateTimeConvert(*trkpt.time());
        }
        catch (const glo::OutOfRange_t&)
        {
            // The point has no time.
        }
    }
    glo::Optional_t<double> depth;
    glo::Optional_t<double> temperature;
    glo::Optional_t<double> waterTemperature;
    glo::Optional_t<double> airTemperature;
    glo::Optional_t<std::uint8_t> heartRate;
    glo::Optional_t<std::uint8_t> cadence;
    glo::Optional_t<double> firstPressure;
    glo::Optional_t<double> secondPressure;
    odb::Trackpoint_t::Accelerations_t samples;
    glo::Optional_t<std::uint16_t> power;
    if (trkpt.extensions())
    {
        const ElementSequence_t& elements = trkpt.extensions()->any();
        if (const auto v1 = FindExtension<trkx1::TrackPointExtension_t>(
                elements, gcGpxTrkx1Namespace, gcGpxxTrkPtExtName);
            v1.get())
        {
            airTemperature = Value(v1->atemp());
            waterTemperature = Value(v1->wtemp());
            depth = Value(v1->depth());
            heartRate = Byte(v1->hr());
            cadence = Byte(v1->cad());
        }
        else if (const auto v3 = FindExtension<gpxx3::TrackPointExtension_t>(
                     elements, gcGpxx3Namespace, gcGpxxTrkPtExtName);
                 v3.get())
        {
            temperature = Value(v3->Temperature());
            depth = Value(v3->Depth());
        }
        else if (const auto v2 = FindExtension<gpxx2::TrackPointExtension_t>(
                     elements, gcGpxx2Namespace, gcGpxxTrkPtExtName);
                 v2.get())
        {
            temperature = Value(v2->Temperature());
            depth = Value(v2->Depth());
        }
        if (const auto x = FindExtension<prsx1::PressureExtension_t>(elements, gcPrsx1Namespace,
                                                                     gcPressureExtName);
            x.get())
        {
            firstPressure = Value(x->apres());
            secondPressure = Value(x->bpres());
        }
        if (const auto x = FindExtension<accx1::AccelerationExtension_t>(elements, gcAccx1Namespace,
                                                                         gcAccelerationExtName);
            x.get())
            for (const accx1::AccelerationType_t& accel : x->accel())
                samples.emplace(
                    static_cast<std::uint16_t>(accel.offset()),
                    odb::Trackpoint_t::AccelerationVector_t{accel.x(), accel.y(), accel.z()});
        power = FindSimpleExtension<unsigned short>(elements, gcPwrx1Namespace, gcPowerExtName);
    }
    return odb::Trackpoint_t(position, time, altitude, depth, temperature, waterTemperature,
                             airTemperature, heartRate, cadence, firstPressure, secondPressure,
                             samples, power);
}

void Document11_t::GpxTrack(const odb::TrackId_t& key, const odb::Track_t& track,
                            gpx11::trkType& trk)
{
    trk.name(key.Name());
    if (!track.Notes().empty())
        trk.desc(ToStandardNewLineFormat(track.Notes()));
    for (const std::wstring& link : track.Links().Vector())
        if (const glo::Optional_t<std::wstring> address = GetLinkAsUrl(link); address.IsKnown())
            trk.link().push_back(gpx11::linkType(address.Value()));
    track.LazyLoadSegments();
    const bool keepSegments = SegmentHandling() == odb::eKeepSegments;
    if (!keepSegments)
        trk.trkseg().push_back(gpx11::trksegType());
    const std::size_t trkIndex = mGpx->trk().size() - 1;
    bool first = true;
    for (auto point = track.begin(); point != track.end(); ++point)
    {
        if (keepSegments && (first || point->mNewSegment))
            trk.trkseg().push_back(gpx11::trksegType());
        first = false;
        if (mWrittenPoints == WrittenPoints_t::Streamed)
        {
            const std::size_t trksegIndex = trk.trkseg().size() - 1;
            if (mPendingSegments.empty() || mPendingSegments.back().trk != trkIndex ||
                mPendingSegments.back().trkseg != trksegIndex)
                mPendingSegments.push_back({trkIndex, trksegIndex, point, 0});
            ++mPendingSegments.back().count;
            continue;
        }
        std::unique_ptr<gpx11::wptType> trkpt = GpxTrackPoint(*point);
        GpxTrackPointExtensions(*point, *trkpt);
        trk.trkseg().back().trkpt().push_back(std::move(trkpt));
    }
}

void Document11_t::WritePendingPoints(std::size_t index, std::ostream& out) const
{
    const PendingSegment_t& segment = mPendingSegments[index];
    std::string text;
    auto point = segment.first;
    for (std::size_t done = 0; done < segment.count; ++done, ++point)
    {
        if (done > 0)
            text += "\n      ";
        AppendTrackPointText(*point, mMode, text);
        if (text.size() >= scTextBatchBytes || done + 1 == segment.count)
        {
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
            text.clear();
        }
    }
}

void Document11_t::GpxTrackExtensions(const odb::TrackId_t& key, const odb::Track_t& track,
                                      gpx11::trkType& trk)
{
    ExtensionsWriter_t writer;
    const ColorTable_t& colors = DisplayColorTable();
    if (const auto color = colors.FindByFirst(track.Color()); color != colors.end())
    {
        gpxx3::TrackExtension_t x;
        x.DisplayColor(gpxx3::DisplayColor_t(color->second));
        writer.Add(L"gpxx", gcGpxx3Namespace, gcGpxxTrkExtName, x);
    }
    if (track.DeviceStats().IsKnown())
        writer.Add(L"gpxtrkx", gcTrkStatsxNamespace, gcTrkStatsxExtName,
                   GpxStats(track.DeviceStats().Value()));
    glo::PointerVector_t<xercesc::DOMDocument> documents;
    TakeDocuments(mTrackDocuments, key, documents);
    writer.AddCopies(documents);
    if (auto extensions = writer.Take())
        trk.extensions(std::move(extensions));
}

void Document11_t::GpxTrackPointExtensions(const odb::Trackpoint_t& point,
                                           gpx11::wptType& trkpt) const
{
    const TrackPointValues_t values = TrackPointValues(point, mMode);
    ExtensionsWriter_t writer;
    if (values.v1)
    {
        trkx1::TrackPointExtension_t x;
        SetIf(values.v1AirTemperature, [&](double v) { x.atemp(trkx1::DegreesCelsius_t(v)); });
        SetIf(values.v1WaterTemperature, [&](double v) { x.wtemp(trkx1::DegreesCelsius_t(v)); });
        SetIf(values.v1Depth, [&](double v) { x.depth(trkx1::Meters_t(v)); });
        SetIf(values.v1HeartRate, [&](std::uint8_t v) { x.hr(trkx1::BeatsPerMinute_t(v)); });
        SetIf(values.v1Cadence, [&](std::uint8_t v) { x.cad(trkx1::RevolutionsPerMinute_t(v)); });
        writer.Add(L"gpxtpx", gcGpxTrkx1Namespace, gcGpxxTrkPtExtName, x);
    }
    if (values.v3)
    {
        gpxx3::TrackPointExtension_t x;
        SetIf(values.v3Temperature, [&](double v) { x.Temperature(gpxx3::DegreesCelsius_t(v)); });
        SetIf(values.v3Depth, [&](double v) { x.Depth(gpxx3::Meters_t(v)); });
        writer.Add(L"gpxx", gcGpxx3Namespace, gcGpxxTrkPtExtName, x);
    }
    if (values.pressure)
    {
        prsx1::PressureExtension_t x;
        SetIf(values.ambientPressure, [&](double v) { x.apres(prsx1::PressureInPascals_t(v)); });
        SetIf(values.barometricPressure, [&](double v) { x.bpres(prsx1::PressureInPascals_t(v)); });
        writer.Add(L"prs", gcPrsx1Namespace, gcPressureExtName, x);
    }
    if (values.accelerations)
    {
        accx1::AccelerationExtension_t x;
        for (const auto& [offset, sample] : *values.accelerations)
            x.accel().push_back(accx1::AccelerationType_t(offset, sample.x, sample.y, sample.z));
        writer.Add(L"acc", gcAccx1Namespace, gcAccelerationExtName, x);
    }
    if (values.power.IsKnown())
        writer.Add(L"pwr", gcPwrx1Namespace, gcPowerExtName, values.power.Value());
    if (auto extensions = writer.Take())
        trkpt.extensions(std::move(extensions));
}
} // namespace gpxex
