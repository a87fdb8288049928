/*
 * Reads and writes a photo's EXIF tags with Exiv2 behind Image_t, which forwards to ImageImpl_t.
 * Opening copies the EXIF block and reads the position, altitude, datum label and description out
 * of it; the setters change only those values, and SaveExifData puts them into the block and
 * writes the block into a new copy of the image's bytes. That copy replaces the file, or is kept
 * beside the given bytes for a photo in memory. Library errors become UnknownImage_t while opening
 * and ExivError_t while writing.
 */
#include "XIF/xif_Image.h"

#include "GEO/geo_DatumNames.h"
#include "GEO/geo_Settings.h"
#include "GLO/glo_Assert.h"
#include "GLO/glo_Number.h"
#include "GLO/glo_String.h"
#include "GLO/glo_Text.h"
#include "WIN/win_Error.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_SafeReplace.h"
#include "WIN/win_WPath.h"
#include "XIF/xif_Dms.h"
#include "XIF/xif_Exception.h"

// Exiv2 0.27 hands out std::auto_ptr, which C++17 deprecates; it is moved into
// std::unique_ptr at once.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace xif
{
namespace
{
// The capture time's 19 characters and the terminating NUL.
constexpr long gcDateTimeEntries = 20;
using Version_t = std::array<std::uint8_t, 4>;
// Kept unless the photo has a version tag of exactly four entries; UpdateGpsData writes whichever
// version is held.
constexpr Version_t gcDefaultVersion = {2, 2, 0, 0};

std::unique_ptr<Exiv2::Image> Take(Exiv2::Image::AutoPtr image)
{
    return std::unique_ptr<Exiv2::Image>(image.release());
}

// Exiv2 reports through exceptions; its log would only repeat them on standard error.
void MuteLibraryLog()
{
    // The log level belongs to the whole library, so setting it once per process serves every
    // image.
    static std::once_flag once;
    std::call_once(once, [] { Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute); });
}

std::string Utf8(const std::wstring& text)
{
    return glo::Utf8(text);
}

// A rational entry as numerator and denominator, unsigned values kept whole.
std::pair<double, double> RationalAt(const Exiv2::Value& value, long index)
{
    // toRational answers with signed 32-bit numbers, in which an unsigned 3000000000 would come
    // out negative. Reading value_ directly avoids that, and a double holds any 32-bit integer
    // exactly. Callers check count() before they pass an index.
    if (value.typeId() == Exiv2::unsignedRational)
    {
        const Exiv2::URational entry = static_cast<const Exiv2::URationalValue&>(value).value_.at(
            static_cast<std::size_t>(index));
        return {double(entry.first), double(entry.second)};
    }
    const Exiv2::Rational entry = value.toRational(index);
    return {double(entry.first), double(entry.second)};
}
} // namespace

// One opened photo. The typed fields and mExif are separate: a value set here reaches mExif only
// in SaveExifData, so an export made before the save still carries the old tags.
class ImageImpl_t
{
public:
    // The values index the name table in ConstructKeyTable, so the order here and there must
    // agree.
    enum ExifKey_t
    {
        eGpsVersion,
        eLatitudeRef,
        eLatitude,
        eLongitudeRef,
        eLongitude,
        eAltitudeRef,
        eAltitude,
        eDateTime,
        eDateTimeOriginal,
        eMapDatum,
        eOrientation,
        eImageDescription
    };

    explicit ImageImpl_t(const std::wstring& path) : mPath(path)
    {
        // Stays false when the check itself fails, so a path that cannot be examined is reported
        // like a missing file.
        bool exists = false;
        try
        {
            exists = win::FileExists(path);
        }
        catch (const win::Error_t&)
        {
        }
        if (!exists)
            throw UnknownImage_t(__FILE__, __LINE__);
        // A file, never a URL: the library would fetch one over the network.
        Open([&] { return Exiv2::BasicIo::AutoPtr(new Exiv2::FileIo(Utf8(path))); });
    }

    // The name is used for FileName and CreateWaypoint and is not opened as a file. The bytes move
    // into mBytes before Open, since the library's input points into them; from then on mBytes
    // must not change.
    ImageImpl_t(const std::wstring& name, std::vector<Exiv2::byte> bytes)
        : mPath(name), mBytes(std::move(bytes)), mInMemory(true)
    {
        Open(
            [&]
            {
                return Exiv2::BasicIo::AutoPtr(
                    new Exiv2::MemIo(mBytes.data(), static_cast<long>(mBytes.size())));
            });
    }

    const std::wstring& FileName() const { return mPath; }
    const glo::Optional_t<geo::Position_t>& Position() const { return mPosition; }
    void Position(const geo::Position_t& position)
    {
        mPosition = position;
        // The label is taken from the settings at this moment and replaces one read from the
        // photo.
        mMapDatum = Utf8(geo::DatumDisplayName(geo::Settings().Datum().Id()));
    }
    const std::wstring& Description() const { return mDescription; }
    void Description(const std::wstring& description)
    {
        mDescription = description;
        // Marks even an empty text as set, so that SaveExifData can blank the description of a
        // photo without a position.
        mDescriptionSet = true;
    }
    const glo::Optional_t<double>& Altitude() const { return mAltitude; }
    void Altitude(const glo::Optional_t<double>& altitude) { mAltitude = altitude; }

    // Uses the original capture time alone, not the modification time that a save renews. A
    // missing, wrongly sized or malformed tag gives an unknown time instead of an exception.
    glo::Optional_t<glo::Time_t> TimeCreated() const
    {
        const auto original = Find(eDateTimeOriginal);
        if (original == mExif.end() || original->count() != gcDateTimeEntries)
            return glo::Optional_t<glo::Time_t>();
        try
        {
            return StringToDateTime(original->toString());
        }
        catch (const glo::OutOfRange_t&)
        {
        }
        catch (const glo::BadNumberFormat_t&)
        {
        }
        return glo::Optional_t<glo::Time_t>();
    }

    void SaveExifData()
    {
        try
        {
            // A known position brings the whole GPS group, the modification time and the
            // description. Without one only a description that was set is stored, and an altitude
            // is not. With neither, the block is written back as it was read.
            if (mPosition.IsKnown())
                UpdateGpsData();
            else if (mDescriptionSet)
                SetText(eImageDescription, Utf8(mDescription));
        }
        catch (const Exiv2::AnyError&)
        {
            throw ExivError_t(__FILE__, __LINE__);
        }
        // Outside the try, as WithExif turns library errors into ExivError_t itself.
        WriteExif(mExif);
    }

    // The target is opened in full first: a path without a readable image throws UnknownImage_t
    // and a malformed position in it InvalidExifData_t, both before anything is written.
    void ExportExifData(const std::wstring& path) const { ImageImpl_t(path).WriteExif(Exported()); }

    std::string ExportedExifData(std::string_view image) const
    {
        return WithExif(reinterpret_cast<const Exiv2::byte*>(image.data()), image.size(),
                        Exported());
    }

    // The given bytes until a save has succeeded, then the saved ones; empty for a photo opened
    // from a file. The next save replaces the contents behind a reference to the saved bytes.
    const std::vector<Exiv2::byte>& Bytes() const { return mSaved.empty() ? mBytes : mSaved; }

    // No null test is needed: Open throws rather than leave mImage empty.
    bool IsValid() const { return mImage->good(); }

    // The caller must make sure that the position is known. Altitude and description are not
    // carried over, and the id has not been through wpt_unique_key, so it may already be taken in
    // a database.
    std::pair<odb::WaypointId_t, odb::Waypoint_t> CreateWaypoint() const
    {
        glo::Assert(mPosition.IsKnown(), __FILE__, __LINE__);
        odb::WaypointId_t id(odb::Name_t(win::WPath_t(mPath).BaseExtension()),
                             odb::WaypointType_t::GeotaggedPhoto);
        odb::Waypoint_t waypoint;
        waypoint.Position(mPosition.Value());
        waypoint.UpdateTimeStamp();
        waypoint.ResetPhotoImage(mPath);
        waypoint.UpdateTimeStamp();
        waypoint.Symbol(gcPhotoSymbol);
        waypoint.UpdateTimeStamp();
        waypoint.DisplayMode(gcPhotoDisplayMode);
        waypoint.UpdateTimeStamp();
        waypoint.CreationTime(TimeCreated());
        return {id, waypoint};
    }

private:
    // Reads the photo's tags through the library's input.
    template <class MakeIo> void Open(const MakeIo& makeIo)
    {
        // Needed before ReadTags, whose lookups go through mKeys, and also for a photo without
        // tags, as a later save uses the same table.
        ConstructKeyTable();
        MuteLibraryLog();
        try
        {
            // makeIo runs inside the try, so a library error while the input is being made also
            // ends as UnknownImage_t.
            mImage = Take(Exiv2::ImageFactory::open(makeIo()));
            if (!mImage)
                throw UnknownImage_t(__FILE__, __LINE__);
            mImage->readMetadata();
            // Without tags mExif stays empty, the position and altitude unknown and the version at
            // its default. An InvalidExifData_t from ReadTags is no library error and passes the
            // catch below.
            if (!mImage->exifData().empty())
                ReadTags();
        }
        catch (const Exiv2::AnyError&)
        {
            throw UnknownImage_t(__FILE__, __LINE__);
        }
    }

    // The EXIF block without the orientation, which the image it goes into has its own of.
    Exiv2::ExifData Exported() const
    {
        // Erasing from a copy lets this photo keep its own orientation in later saves.
        Exiv2::ExifData copy = mExif;
        const auto orientation = copy.findKey(mKeys.at(eOrientation));
        if (orientation != copy.end())
            copy.erase(orientation);
        return copy;
    }

    void ConstructKeyTable()
    {
        // names[0] belongs to eGpsVersion and names[11] to eImageDescription. A new key needs its
        // name at the same place, and the loop must still end at the last key.
        static const char* const names[] = {
            "Exif.GPSInfo.GPSVersionID",   "Exif.GPSInfo.GPSLatitudeRef",
            "Exif.GPSInfo.GPSLatitude",    "Exif.GPSInfo.GPSLongitudeRef",
            "Exif.GPSInfo.GPSLongitude",   "Exif.GPSInfo.GPSAltitudeRef",
            "Exif.GPSInfo.GPSAltitude",    "Exif.Image.DateTime",
            "Exif.Photo.DateTimeOriginal", "Exif.GPSInfo.GPSMapDatum",
            "Exif.Image.Orientation",      "Exif.Image.ImageDescription"};
        for (int key = eGpsVersion; key <= eImageDescription; ++key)
            mKeys.emplace(static_cast<ExifKey_t>(key), Exiv2::ExifKey(names[key]));
    }

    void ReadTags()
    {
        // Comes first, because the readers below search mExif and not the library's image.
        mExif = mImage->exifData();
        ReadVersion();
        ReadPosition();
        ReadAltitude();
        if (const auto datum = Find(eMapDatum); datum != mExif.end())
            mMapDatum = datum->toString();
        if (const auto description = Find(eImageDescription); description != mExif.end())
            mDescription = glo::FromUtf8(description->toString());
    }

    // The iterator is to be compared with mExif.end() and holds only until the block changes.
    Exiv2::ExifData::const_iterator Find(ExifKey_t key) const
    {
        return mExif.findKey(mKeys.at(key));
    }

    void ReadVersion()
    {
        const auto version = Find(eGpsVersion);
        if (version == mExif.end() || version->count() != 4)
            return;
        for (long entry = 0; entry < 4; ++entry)
            mVersion[static_cast<std::size_t>(entry)] =
                static_cast<std::uint8_t>(version->toLong(entry));
    }

    void ReadPosition()
    {
        const auto latitudeRef = Find(eLatitudeRef);
        const auto latitude = Find(eLatitude);
        const auto longitudeRef = Find(eLongitudeRef);
        const auto longitude = Find(eLongitude);
        // All four tags are needed: a latitude without its hemisphere letter leaves the whole
        // position unknown.
        if (latitudeRef == mExif.end() || latitude == mExif.end() || longitudeRef == mExif.end() ||
            longitude == mExif.end())
            return;
        double lat = DmsValueToDegrees(latitude->value());
        double lon = DmsValueToDegrees(longitude->value());
        // Only W and S turn the sign; any other text counts as east or north.
        if (longitudeRef->toString() == "W")
            lon = -lon;
        if (latitudeRef->toString() == "S")
            lat = -lat;
        // Degrees beyond the poles or the date line are no position (the negated test also
        // turns away what is not a number).
        if (!(std::abs(lat) <= 90.0 && std::abs(lon) <= 180.0))
            return;
        mPosition = geo::Position_t(geo::Semicircle_t(DegreesToSemicircles(lat)),
                                    geo::Semicircle_t(DegreesToSemicircles(lon)));
    }

    // The quotient keeps its fraction: 12345/100 reads 123.45.
    void ReadAltitude()
    {
        const auto reference = Find(eAltitudeRef);
        const auto altitude = Find(eAltitude);
        // The reference tag has to be present, though it may be empty: then the altitude counts as
        // above sea level.
        if (reference == mExif.end() || altitude == mExif.end() || altitude->count() < 1)
            return;
        const auto [numerator, denominator] = RationalAt(altitude->value(), 0);
        if (denominator == 0)
            return;
        const double metres = numerator / denominator;
        // Reference 1 means below sea level: 12345/100 with it reads -123.45.
        mAltitude = reference->count() > 0 && reference->toLong(0) == 1 ? -metres : metres;
    }

    static double DmsValueToDegrees(const Exiv2::Value& value)
    {
        // A different count fails the opening of the photo, whereas missing tags merely leave the
        // position unknown.
        if (value.count() != 3)
            throw InvalidExifData_t(__FILE__, __LINE__);
        Dms_t dms;
        URational_t* parts[] = {&dms.mDegrees, &dms.mMinutes, &dms.mSeconds};
        for (long entry = 0; entry < 3; ++entry)
        {
            const auto [numerator, denominator] = RationalAt(value, entry);
            // A signed rational can be negative, and the casts below would turn that into a huge
            // unsigned number. A zero denominator is let through and counts 0 in DmsToDegrees.
            if (numerator < 0 || denominator < 0)
                throw InvalidExifData_t(__FILE__, __LINE__);
            *parts[entry] = {static_cast<std::uint32_t>(numerator),
                             static_cast<std::uint32_t>(denominator)};
        }
        // (51, 1), (30, 1), (3600, 100) gives 51 + 0.5 + 0.01 = 51.51.
        return DmsToDegrees(dms);
    }

    void UpdateDmsValue(const Dms_t& dms, ExifKey_t key)
    {
        // add appends without looking for an entry of the same key, so the old one is erased first
        // to keep the tag single.
        const auto old = mExif.findKey(mKeys.at(key));
        if (old != mExif.end())
            mExif.erase(old);
        Exiv2::URationalValue value;
        value.value_ = {dms.mDegrees, dms.mMinutes, dms.mSeconds};
        mExif.add(mKeys.at(key), &value);
    }

    // The index operator finds the tag or creates it, so nothing has to be erased beforehand.
    void SetText(ExifKey_t key, const std::string& text) { mExif[mKeys.at(key).key()] = text; }

    void UpdateGpsData()
    {
        UpdateDateTimeModified();
        const auto oldVersion = mExif.findKey(mKeys.at(eGpsVersion));
        if (oldVersion != mExif.end())
            mExif.erase(oldVersion);
        Exiv2::DataValue version(Exiv2::undefined);
        version.read(mVersion.data(), static_cast<long>(mVersion.size()), Exiv2::invalidByteOrder);
        mExif.add(mKeys.at(eGpsVersion), &version);

        const double latitude = mPosition.Value().LatDegrees();
        const double longitude = mPosition.Value().LonDegrees();
        // DegreesToDms drops the sign and the letters below carry it: -33.5 is stored as (33, 1),
        // (30, 1), (0, 100) with S. Zero goes to N and E.
        UpdateDmsValue(DegreesToDms(latitude), eLatitude);
        UpdateDmsValue(DegreesToDms(longitude), eLongitude);
        SetText(eLatitudeRef, latitude < 0 ? "S" : "N");
        SetText(eLongitudeRef, longitude < 0 ? "W" : "E");
        // An unknown altitude leaves the altitude tags in the block untouched.
        if (mAltitude.IsKnown())
        {
            const double altitude = mAltitude.Value();
            // Whole centimetres, cut off rather than rounded: -12.345 becomes 1234/100 with
            // reference 1 and reads back as -12.34. The centimetres must fit a signed 32-bit
            // numerator.
            mExif[mKeys.at(eAltitude).key()] =
                Exiv2::Rational(static_cast<std::int32_t>(std::fabs(altitude) * 100), 100);
            mExif[mKeys.at(eAltitudeRef).key()] = std::int32_t(altitude < 0 ? 1 : 0);
        }
        SetText(eMapDatum, mMapDatum);
        // Holds the text read from the photo unless another was set, so saving only a position
        // keeps the description.
        SetText(eImageDescription, Utf8(mDescription));
    }

    void UpdateDateTimeModified()
    {
        const std::tm local = glo::Time_t().Local();
        char text[64];
        // tm counts years from 1900 and months from 0: 124, 0 and 5 print as 2024:01:05.
        std::snprintf(text, sizeof text, "%d:%02d:%02d %02d:%02d:%02d", local.tm_year + 1900,
                      local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
        SetText(eDateTime, text);
    }

    static glo::Time_t StringToDateTime(std::string text)
    {
        // Turning the blank into a colon lets one split yield all six fields: 2019:07:04 12:30:05
        // becomes 2019, 07, 04, 12, 30, 05. Dates written with slashes are accepted too.
        const std::size_t blank = text.find(' ');
        if (blank != std::string::npos)
            text[blank] = ':';
        std::replace(text.begin(), text.end(), '/', ':');
        const std::wstring wide = glo::FromUtf8(text);
        const std::vector<std::wstring> tokens = glo::StrTokenize(wide, L":");
        if (tokens.size() != 6)
            throw glo::OutOfRange_t(__FILE__, __LINE__, wide);
        unsigned short fields[6] = {};
        for (std::size_t i = 0; i < 6; ++i)
            glo::StringToNum(fields[i], tokens[i], __FILE__, __LINE__);
        std::tm local = {};
        local.tm_year = fields[0] - 1900;
        local.tm_mon = fields[1] - 1;
        local.tm_mday = fields[2];
        local.tm_hour = fields[3];
        local.tm_min = fields[4];
        local.tm_sec = fields[5];
        // A negative flag lets mktime work out from the local time zone whether daylight saving
        // applied on that day.
        local.tm_isdst = -1;
        const std::time_t seconds = std::mktime(&local);
        // mktime answers -1 when it fails, and times before 1970 are negative too; both are
        // refused, and TimeCreated makes them unknown. Fields out of range are no failure: mktime
        // carries 32 January over to 1 February.
        if (seconds < 0)
            throw glo::OutOfRange_t(
                __FILE__, __LINE__,
                L"Year " + std::to_wstring(local.tm_year) + L"\nMonth " +
                    std::to_wstring(local.tm_mon) + L"\nDay " + std::to_wstring(local.tm_mday) +
                    L"\nHour " + std::to_wstring(local.tm_hour) + L"\nMinute " +
                    std::to_wstring(local.tm_min) + L"\nSecond " + std::to_wstring(local.tm_sec) +
                    L"\nDST " + std::to_wstring(local.tm_isdst));
        return glo::Time_t(static_cast<long>(seconds));
    }

    // Writes the EXIF block into a copy of the file in memory, then replaces the file with
    // it: the file is whole whether the write succeeds or not. A photo in memory takes the
    // new bytes instead.
    void WriteExif(const Exiv2::ExifData& exif)
    {
        // Starts from the given bytes at each save, with the complete block, so repeated saves do
        // not build on one another. The result goes to mSaved because mImage still reads from
        // mBytes.
        if (mInMemory)
        {
            const std::string bytes = WithExif(mBytes.data(), mBytes.size(), exif);
            mSaved.assign(bytes.begin(), bytes.end());
            return;
        }
        // The file is read again at each save, so everything but the EXIF block comes from its
        // present contents.
        std::ifstream in(Utf8(mPath), std::ios::binary);
        const std::vector<Exiv2::byte> original((std::istreambuf_iterator<char>(in)),
                                                std::istreambuf_iterator<char>());
        // The buffer iterators leave the stream's state alone, so this test tells whether the file
        // could be opened.
        if (!in.good() && !in.eof())
            throw ExivError_t(__FILE__, __LINE__);
        // WithExif finishes before the replacement starts; if it throws, the file has not been
        // touched.
        win::SafeReplaceBytes(mPath, WithExif(original.data(), original.size(), exif));
    }

    // The image's bytes with the EXIF block written into them.
    static std::string WithExif(const Exiv2::byte* data, std::size_t size,
                                const Exiv2::ExifData& exif)
    {
        try
        {
            const std::unique_ptr<Exiv2::Image> image =
                Take(Exiv2::ImageFactory::open(data, static_cast<long>(size)));
            // Must precede the write: writeMetadata stores all the metadata the image object
            // holds, so IPTC, XMP and comments would be lost if they had not been read first.
            image->readMetadata();
            image->setExifData(exif);
            image->writeMetadata();
            Exiv2::BasicIo& io = image->io();
            // Opening sets the position back to the start, so the read below covers the whole
            // image.
            io.open();
            const Exiv2::DataBuf written = io.read(io.size());
            io.close();
            // Copied out, because the buffer is freed at the end of the block.
            return std::string(reinterpret_cast<const char*>(written.pData_),
                               static_cast<std::size_t>(written.size_));
        }
        catch (const Exiv2::AnyError&)
        {
            throw ExivError_t(__FILE__, __LINE__);
        }
    }

    std::wstring mPath;
    // A photo in memory: the bytes given, which the library reads in place, and those saved.
    std::vector<Exiv2::byte> mBytes;
    // Empty until a save succeeds, which is how Bytes tells which of the two to hand out.
    std::vector<Exiv2::byte> mSaved;
    bool mInMemory = false;
    // The working copy of the EXIF block, searched by Find and written by SaveExifData.
    Exiv2::ExifData mExif;
    // Declared after mBytes and so destroyed before it, as its input points into those bytes.
    std::unique_ptr<Exiv2::Image> mImage;
    glo::Optional_t<geo::Position_t> mPosition;
    glo::Optional_t<double> mAltitude;
    Version_t mVersion = gcDefaultVersion;
    std::map<ExifKey_t, Exiv2::ExifKey> mKeys;
    std::string mMapDatum;
    std::wstring mDescription;
    bool mDescriptionSet = false;
};

Image_t::Image_t(const std::wstring& path) : mImpl(new ImageImpl_t(path)) {}

Image_t::Image_t(const std::wstring& name, std::vector<unsigned char> bytes)
    : mImpl(new ImageImpl_t(name, std::move(bytes)))
{
}

// Defaulted here, where ImageImpl_t is a complete type.
Image_t::~Image_t() = default;

const std::wstring& Image_t::FileName() const
{
    return mImpl->FileName();
}

// The reference leads into the implementation, so a later change of the position shows through it.
const glo::Optional_t<geo::Position_t>& Image_t::Position() const
{
    return mImpl->Position();
}

void Image_t::Position(const geo::Position_t& position)
{
    mImpl->Position(position);
}

const std::wstring& Image_t::Description() const
{
    return mImpl->Description();
}

void Image_t::Description(const std::wstring& description)
{
    mImpl->Description(description);
}

const glo::Optional_t<double>& Image_t::Altitude() const
{
    return mImpl->Altitude();
}

void Image_t::Altitude(const glo::Optional_t<double>& altitude)
{
    mImpl->Altitude(altitude);
}

glo::Optional_t<glo::Time_t> Image_t::TimeCreated() const
{
    return mImpl->TimeCreated();
}

void Image_t::SaveExifData()
{
    mImpl->SaveExifData();
}

// Exiv2::byte is unsigned char, so the vector is handed on without a copy.
const std::vector<unsigned char>& Image_t::Bytes() const
{
    return mImpl->Bytes();
}

void Image_t::ExportExifData(const std::wstring& path)
{
    mImpl->ExportExifData(path);
}

std::string Image_t::ExportedExifData(std::string_view image) const
{
    return mImpl->ExportedExifData(image);
}

bool Image_t::IsValid() const
{
    return mImpl->IsValid();
}

std::pair<odb::WaypointId_t, odb::Waypoint_t> Image_t::CreateWaypoint() const
{
    return mImpl->CreateWaypoint();
}
} // namespace xif
#pragma GCC diagnostic pop
