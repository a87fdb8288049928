/*
 * Converts waypoints between the database's form and binary records whose layout a descriptor
 * table dictates. Reading and writing both walk the table in its order, and a known field moves
 * exactly the bytes its descriptor states. Names and map ids are held twice, as the format has two
 * places for them: the constructor from the database fills both alike, and ProduceOdbWaypoint
 * picks one by type and by kind. UpdateDTableStringSizes belongs before Write, since the table's
 * sizes decide how much room the texts get.
 */
#include "ADM/adm_Waypoint.h"

#include "ADM/adm_Fields.h"
#include "BIN/bin_memstream.h"
#include "GLO/glo_Assert.h"
#include "ODB/core/odb_Name.h"

#include <array>

namespace adm
{
namespace
{
// Stands for an unknown creation time. mCreationTime starts with the same value, so a table
// without that field also yields an unknown time.
constexpr std::uint32_t gcUnknownTime = 0xFFFFFFFF;

// Tests a range of enumerators, so the map types have to stay contiguous in WaypointType_t.
bool IsMapType(odb::WaypointType_t::Type_t type)
{
    return type >= odb::WaypointType_t::MapPoint && type <= odb::WaypointType_t::MapLine;
}

// Takes 4 + 4 + 8 = 16 bytes, the width checked before the call. Write puts the ids out in the
// same order, so both change together.
void ReadIds(fil::FileIntf_t& file, Waypoint_t::MapIdSet_t& ids)
{
    ids.mapId = ReadValue<std::uint32_t>(file);
    ids.featureId = ReadValue<std::uint32_t>(file);
    odb::ExtFeatureId_t::Bytes_t bytes{};
    ReadExact(file, bytes.data(), bytes.size());
    ids.extFeatureId = odb::ExtFeatureId_t(bytes);
}

void WriteExtFeatureId(fil::FileIntf_t& file, const odb::ExtFeatureId_t& id)
{
    file.Write(id.Bytes().data(), id.Bytes().size());
}
} // namespace

// Kind is 0 for a user type and 2 for the others. The key's name goes into both name members and
// the ids into both sets, so it does not matter which copy is read back. mSecondIds can copy
// mFirstIds because the class declares mFirstIds first.
Waypoint_t::Waypoint_t(const odb::WaypointId_t& key, const odb::Waypoint_t& waypoint)
    : mKind(key.Type().IsUser() ? 0 : 2), mPosition(waypoint.Position()), mName(key.Name()),
      mComment(waypoint.Description()), mDepth(FloatOf(waypoint.Depth())), mMapName(key.Name()),
      mStreetAddress(waypoint.StreetAddress()), mCity(waypoint.City()),
      mFeatureClass(waypoint.FeatureClass()),
      mFeatureSubClass(waypoint.FeatureSubClass()), mFirstIds{waypoint.MapId(),
                                                              waypoint.FeatureId(),
                                                              waypoint.ExtFeatureId()},
      mSecondIds(mFirstIds), mProximity(FloatOf(waypoint.Proximity())),
      mTemperature(FloatOf(waypoint.Temperature())),
      mCreationTime(GpsCountOf(waypoint.CreationTime(), gcUnknownTime))
{
    mClass.Value(key.Type());
    mSymbol.Value(waypoint.Symbol());
    mDisplay.Value(waypoint.DisplayMode());
}

// The three floats have no default in the class, so they start as unknown here and stay so if the
// table lacks their fields.
Waypoint_t::Waypoint_t(fil::FileIntf_t& file, const DescriptorTable_t& table)
    : mDepth(gcUnknownFloat), mProximity(gcUnknownFloat), mTemperature(gcUnknownFloat)
{
    for (const Descriptor_t& field : table)
    {
        // Called before a fixed-width read: a 2-byte field taken as 4 bytes would swallow the
        // start of the next one. Text fields may have any size.
        const auto width = [&](unsigned long expected)
        { VerifySizesEqual(expected, field.Size(), __FILE__, __LINE__); };
        switch (field.Id())
        {
        case eKind:
            width(1);
            mKind = ReadValue<std::uint8_t>(file);
            break;
        case eLatitude:
            width(4);
            mPosition.Lat(geo::Semicircle_t(ReadValue<std::int32_t>(file)));
            break;
        case eLongitude:
            width(4);
            mPosition =
                geo::Position_t(mPosition.Lat(), geo::Semicircle_t(ReadValue<std::int32_t>(file)));
            break;
        case eName:
            mName = ReadFixedSizeString(file, field.Size());
            break;
        case eComment:
            mComment = ReadFixedSizeString(file, field.Size());
            break;
        case eSymbol:
        {
            width(2);
            std::array<unsigned char, 2> bytes{};
            ReadExact(file, bytes.data(), bytes.size());
            bin::imemstream in(bytes.data());
            mSymbol.Read(in);
            break;
        }
        case eDisplay:
            width(1);
            mDisplay = DisplayOption_t(ReadValue<std::uint8_t>(file));
            break;
        case eDepth:
            width(4);
            mDepth = ReadValue<float>(file);
            break;
        case eTemperature:
            width(4);
            mTemperature = ReadValue<float>(file);
            break;
        case eCreationTime:
            width(4);
            mCreationTime = ReadValue<std::uint32_t>(file);
            break;
        case eMapName:
            mMapName = ReadFixedSizeString(file, field.Size());
            break;
        case eStreetAddress:
            mStreetAddress = ReadFixedSizeString(file, field.Size());
            break;
        case eCity:
            mCity = ReadFixedSizeString(file, field.Size());
            break;
        case eFeatureClass:
            width(2);
            mFeatureClass = ReadValue<std::uint16_t>(file);
            break;
        case eFeatureSubClass:
            width(1);
            mFeatureSubClass = ReadValue<std::uint8_t>(file);
            break;
        case eMapIds:
            width(16);
            ReadIds(file, mFirstIds);
            break;
        case eMapId:
            width(4);
            mSecondIds.mapId = ReadValue<std::uint32_t>(file);
            break;
        case eFeatureId:
            width(4);
            mSecondIds.featureId = ReadValue<std::uint32_t>(file);
            break;
        case eExtFeatureId:
        {
            width(8);
            odb::ExtFeatureId_t::Bytes_t bytes{};
            ReadExact(file, bytes.data(), bytes.size());
            mSecondIds.extFeatureId = odb::ExtFeatureId_t(bytes);
            break;
        }
        case eClass:
        {
            width(1);
            const auto code = ReadValue<std::uint8_t>(file);
            // A code without a row becomes the default class instead of failing the read.
            mClass = WaypointClass_t::HasRow(code) ? WaypointClass_t(code) : WaypointClass_t();
            break;
        }
        case eProximity:
            width(4);
            mProximity = ReadValue<float>(file);
            break;
        default:
            // An unknown id is passed over by its stated size, so the next field starts at the
            // right byte and tables with additional fields stay readable.
            file.RelativeSeek(field.Size());
            break;
        }
    }
}

// Mirrors the reading constructor in widths and byte order. A case has to put out exactly
// field.Size() bytes, since a reader relies on the sizes to find what follows.
void Waypoint_t::Write(fil::FileIntf_t& file, const DescriptorTable_t& table) const
{
    for (const Descriptor_t& field : table)
    {
        const auto width = [&](unsigned long expected)
        { VerifySizesEqual(expected, field.Size(), __FILE__, __LINE__); };
        switch (field.Id())
        {
        case eKind:
            width(1);
            WriteValue(file, mKind);
            break;
        case eLatitude:
            width(4);
            WriteValue(file, mPosition.Lat().Value());
            break;
        case eLongitude:
            width(4);
            WriteValue(file, mPosition.Lon().Value());
            break;
        case eName:
            WriteFixedSizeString(file, mName, field.Size());
            break;
        case eComment:
            WriteFixedSizeString(file, mComment, field.Size());
            break;
        case eSymbol:
            width(2);
            WriteValue(file, static_cast<std::uint16_t>(mSymbol.Code()));
            break;
        case eDisplay:
            width(1);
            WriteValue(file, static_cast<std::uint8_t>(mDisplay.Code()));
            break;
        case eDepth:
            width(4);
            WriteValue(file, mDepth);
            break;
        case eTemperature:
            width(4);
            WriteValue(file, mTemperature);
            break;
        case eCreationTime:
            width(4);
            WriteValue(file, mCreationTime);
            break;
        case eMapName:
            WriteFixedSizeString(file, mMapName, field.Size());
            break;
        case eStreetAddress:
            WriteFixedSizeString(file, mStreetAddress, field.Size());
            break;
        case eCity:
            WriteFixedSizeString(file, mCity, field.Size());
            break;
        case eFeatureClass:
            width(2);
            WriteValue(file, mFeatureClass);
            break;
        case eFeatureSubClass:
            width(1);
            WriteValue(file, mFeatureSubClass);
            break;
        case eMapIds:
            width(16);
            WriteValue(file, mFirstIds.mapId);
            WriteValue(file, mFirstIds.featureId);
            WriteExtFeatureId(file, mFirstIds.extFeatureId);
            break;
        case eMapId:
            width(4);
            WriteValue(file, mSecondIds.mapId);
            break;
        case eFeatureId:
            width(4);
            WriteValue(file, mSecondIds.featureId);
            break;
        case eExtFeatureId:
            width(8);
            WriteExtFeatureId(file, mSecondIds.extFeatureId);
            break;
        case eClass:
            width(1);
            WriteValue(file, mClass.Code());
            break;
        case eProximity:
            width(4);
            WriteValue(file, mProximity);
            break;
        default:
            // Reading can skip an unknown id, writing cannot: with no bytes put out, the record
            // would be shorter than its table says and everything behind it would shift.
            glo::Assert_t(__FILE__, __LINE__);
        }
    }
}

// Street, city, feature and id values are passed on for non-user types alone; a user waypoint
// drops them even if the record held some.
std::pair<odb::WaypointId_t, odb::Waypoint_t> Waypoint_t::ProduceOdbWaypoint() const
{
    const odb::WaypointType_t type = mClass.Value();
    odb::Waypoint_t waypoint;
    waypoint.Position(mPosition);
    waypoint.Description(mComment);
    waypoint.Symbol(mSymbol.Value());
    waypoint.DisplayMode(mDisplay.Value());
    waypoint.Depth(OptionalOf(mDepth));
    waypoint.Proximity(OptionalOf(mProximity));
    waypoint.Temperature(OptionalOf(mTemperature));
    // The marker is sorted out before TimeOf, which would otherwise take 0xFFFFFFFF for a real
    // time.
    waypoint.CreationTime(mCreationTime == gcUnknownTime ? glo::Optional_t<glo::Time_t>()
                                                         : TimeOf(mCreationTime));
    if (!type.IsUser())
    {
        // Kind 2 takes the ids of the three separate fields, other kinds those of the combined
        // 16-byte field. In a waypoint made from the database the sets are equal, so the choice
        // matters for records read.
        const MapIdSet_t& ids = mKind == 2 ? mSecondIds : mFirstIds;
        waypoint.StreetAddress(mStreetAddress);
        waypoint.City(mCity);
        waypoint.FeatureClass(mFeatureClass);
        waypoint.FeatureSubClass(mFeatureSubClass);
        waypoint.MapId(ids.mapId);
        waypoint.FeatureId(ids.featureId);
        waypoint.ExtFeatureId(ids.extFeatureId);
    }
    // Map types are named by the map name field, all others by the name field; the unused copy is
    // ignored even where the two differ.
    const std::wstring& name = IsMapType(type.Value()) ? mMapName : mName;
    return {odb::WaypointId_t(odb::Name_t(name), type.Value()), waypoint};
}

// Called for one waypoint after another on the same table, it makes room for the longest text of
// each field. Other fields stay untouched, as Write insists on their fixed widths.
void Waypoint_t::UpdateDTableStringSizes(DescriptorTable_t& table) const
{
    for (Descriptor_t& field : table)
    {
        switch (field.Id())
        {
        case eName:
            field.Widen(mName);
            break;
        case eComment:
            field.Widen(mComment);
            break;
        case eMapName:
            field.Widen(mMapName);
            break;
        case eStreetAddress:
            field.Widen(mStreetAddress);
            break;
        case eCity:
            field.Widen(mCity);
            break;
        default:
            break;
        }
    }
}
} // namespace adm
