#pragma once
// The value of the waypoint table: everything known about one point but its name and type,
// which form the key. Setters of stored fields stamp the modification time; the creation
// time, photo, video, thumbnail, adventure metadata and stack membership do not.
//
// The stack role and id are kept in memory only and belong to the target of an assignment:
// `a = b` keeps a's membership, a copy-constructed waypoint takes b's.
//
// Record form (data version 1.44 on, an assertion below): position, description, proximity,
// display mode, symbol, street address, city, state, country, postal code, map ids (from 1.54
// destination then shaping, before that the valid one of them), altitude, depth, links,
// temperature, modification time, geocache data, thumbnail, samples, expiration,
// categories, contact entries; from 1.58 the creation time, from 1.60 the photo path
// (workspace-relative) and video address, from 1.61 the source name, from 1.74 the
// adventure metadata. Texts are UTF-8; times are signed 32-bit seconds since 1970.

#include "DOC/doc_Input.h"
#include "DOC/doc_Output.h"
#include "GEO/geo_Position.h"
#include "GLO/glo_Extensible.h"
#include "GLO/glo_Optional.h"
#include "GLO/glo_RefCounter.h"
#include "GLO/glo_Time.h"
#include "ODB/core/odb_Links.h"
#include "ODB/geocaches/odb_GeocacheData.h"
#include "ODB/maps/odb_MapIds.h"
#include "ODB/symbols/odb_Symbol.h"
#include "ODB/waypoints/odb_AdventureMetadata.h"
#include "ODB/waypoints/odb_ContactInfo.h"
#include "ODB/workspace/odb_Thumbnail.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace odb
{
// 0 symbol only, 1 symbol and name, 2 symbol and description; 3 to 5 are kept as they are.
using DisplayMode_t = std::int32_t;
inline constexpr DisplayMode_t gcLastDisplayMode = 5;

// Latitudes and longitudes this many semicircles apart still match fuzzily.
inline constexpr std::int32_t gcFuzzyPositionSemicircles = 325;

class Waypoint100to143_t;
class WaypointId100to143_t;

class Waypoint_t : public glo::RefCounter_t, public glo::Extensible_t
{
public:
    Waypoint_t() = default;
    explicit Waypoint_t(const geo::Position_t& position) : mPosition(position) {}
    // A waypoint of the old layout: the creation time is also the modification time; an
    // empty city, street address or country takes the alternate city, the alternate address
    // or the key's country; the key's map ids with the record's subclass are the shaping ids
    // when valid and a shaping point, else the destination ids. The colour and the
    // route-node values are dropped.
    Waypoint_t(const WaypointId100to143_t& id, const Waypoint100to143_t& old);
    // The description loses its trailing spaces.
    Waypoint_t(const geo::Position_t& position, const std::wstring& description,
               const glo::Optional_t<double>& proximity, const DisplayMode_t& mode,
               const Symbol_t& symbol);
    Waypoint_t(const Waypoint_t& other);
    // The moves take what the copies copy, leaving the other's texts and lists empty.
    Waypoint_t(Waypoint_t&& other) noexcept;
    // Every field but the stack role and id.
    Waypoint_t& operator=(const Waypoint_t& other);
    Waypoint_t& operator=(Waypoint_t&& other) noexcept;
    ~Waypoint_t() override = default;

    const geo::Position_t& Position() const { return mPosition; }
    void Position(const geo::Position_t& position);
    const std::wstring& Description() const { return mDescription; }
    void Description(const std::wstring& text);
    const glo::Optional_t<double>& Proximity() const { return mProximity; }
    void Proximity(const glo::Optional_t<double>& proximity);
    DisplayMode_t DisplayMode() const { return mDisplayMode; }
    void DisplayMode(const DisplayMode_t& mode);
    Symbol_t Symbol() const { return mSymbol; }
    void Symbol(const Symbol_t& symbol);
    const glo::Optional_t<double>& Temperature() const { return mTemperature; }
    void Temperature(const glo::Optional_t<double>& temperature);
    const glo::Optional_t<glo::Time_t>& CreationTime() const { return mCreationTime; }
    void CreationTime(const glo::Optional_t<glo::Time_t>& time) { mCreationTime = time; }
    const glo::Optional_t<glo::Time_t>& ModificationTime() const { return mModificationTime; }
    const std::wstring& City() const { return mCity; }
    void City(const std::wstring& city);
    const std::wstring& State() const { return mState; }
    void State(const std::wstring& state);
    const glo::Optional_t<double>& Altitude() const { return mAltitude; }
    void Altitude(const glo::Optional_t<double>& altitude);
    const glo::Optional_t<double>& Depth() const { return mDepth; }
    void Depth(const glo::Optional_t<double>& depth);
    const std::wstring& StreetAddress() const { return mStreetAddress; }
    void StreetAddress(const std::wstring& address);
    const std::wstring& Country() const { return mCountry; }
    void Country(const std::wstring& country);
    const std::wstring& PostalCode() const { return mPostalCode; }
    void PostalCode(const std::wstring& code);
    const glo::Optional_t<std::int32_t>& Samples() const { return mSamples; }
    void Samples(const glo::Optional_t<std::int32_t>& samples);
    const glo::Optional_t<glo::Time_t>& Expiration() const { return mExpiration; }
    void Expiration(const glo::Optional_t<glo::Time_t>& expiration);
    const std::wstring& PhotoPath() const { return mPhotoPath; }
    void PhotoPath(const std::wstring& path) { mPhotoPath = path; }
    const std::wstring& VideoUrl() const { return mVideoUrl; }
    void VideoUrl(const std::wstring& address) { mVideoUrl = address; }
    const glo::Optional_t<std::wstring>& SourceName() const { return mSourceName; }
    void SourceName(const glo::Optional_t<std::wstring>& name) { mSourceName = name; }
    const glo::Optional_t<AdventureMetadata_t>& AdventureMetadata() const
    {
        return mAdventureMetadata;
    }
    void AdventureMetadata(const AdventureMetadata_t& metadata) { mAdventureMetadata = metadata; }

    // The modification time becomes now, and so does an unknown creation time.
    void UpdateTimeStamp();

    const Links_t& Links() const { return mLinks; }
    void Links(const Links_t& links);
    // Appends in order, duplicates included.
    void AddLinks(const Links_t& links);
    // Removes every link equal to one of the given ones.
    void RemoveLinks(const Links_t& links);
    // The first link equal to from becomes to.
    void ReplaceLink(const std::wstring& from, const std::wstring& to);

    const std::vector<ContactInfo_t>& ContactInfos() const { return mContactInfos; }
    void ContactInfos(const std::vector<ContactInfo_t>& entries);
    void AddContactInfos(const std::vector<ContactInfo_t>& entries);
    // For each given entry, removes the first equal entry.
    void RemoveContactInfos(const std::vector<ContactInfo_t>& entries);

    // Bit i: the point belongs to category i + 1.
    std::uint16_t Categories() const { return mCategories; }
    // The names of the categories set, in category order.
    std::vector<std::wstring> CategoryNames() const;
    void Categories(std::uint16_t categories);

    // Null when the point has no geocache data.
    const GeocacheData_t* GeocacheData() const { return mGeocacheData.get(); }
    // Deletes the current geocache data's side file first.
    void GeocacheData(const GeocacheData_t& data);

    const Thumbnail_t& Thumbnail() const { return mThumbnail; }
    // Deletes the current thumbnail's file first.
    void Thumbnail(const Thumbnail_t& thumbnail);
    // A new thumbnail from the photo, or from the current thumbnail's image when there is no
    // photo; the old thumbnail file is deleted.
    void RefreshThumbnail();
    // The same, keeping the old thumbnail file; returns its path (empty when it had none).
    std::wstring RefreshThumbnailKeepingFile();

    const MapIds_t& DestinationMapIds() const { return mDestinationMapIds; }
    void DestinationMapIds(const MapIds_t& ids);
    const MapIds_t& ShapingMapIds() const { return mShapingMapIds; }
    void ShapingMapIds(const MapIds_t& ids);
    // The destination ids when valid, else the shaping ids.
    const MapIds_t& BestMapIds() const;
    std::uint32_t MapId() const { return BestMapIds().MapId(); }
    std::uint32_t FeatureId() const { return BestMapIds().FeatureId(); }
    const ExtFeatureId_t& ExtFeatureId() const { return BestMapIds().ExtFeatureId(); }
    std::uint16_t FeatureClass() const { return BestMapIds().FeatureType(); }
    std::uint8_t FeatureSubClass() const { return BestMapIds().FeatureSubtype(); }
    std::uint32_t LinkId() const { return BestMapIds().LinkId(); }
    // These write the destination ids.
    void MapId(unsigned id);
    void FeatureId(unsigned id);
    void ExtFeatureId(const ExtFeatureId_t& id);
    void FeatureClass(unsigned short featureClass);
    void FeatureSubClass(unsigned char subClass);
    void LinkId(unsigned id);

    void MakeStackTop(const unsigned& stackId);
    void MakeStackChild(const unsigned& stackId);
    void ClearStackInfo();
    bool IsStackTop() const { return mStackRole == eStackTop; }
    bool IsStackChild() const { return mStackRole == eStackChild; }
    const glo::Optional_t<std::uint32_t>& StackId() const { return mStackId; }

    // The photo path names an existing file with a supported image extension.
    bool HasPhoto() const;
    // Takes a different supported image file as the photo and rebuilds the thumbnail.
    void ResetPhotoImage(const std::wstring& path);
    // A photo that no longer works is looked for under the same name in the geotagged-photos
    // folder; whether the photo changed.
    bool FixPhotoPath();
    // Deletes the side files, and the photo when it lies in the workspace's geotagged-photos
    // folder; a photo elsewhere is only forgotten.
    void CleanupFilesOnDisk();
    // Deletes only the photo, when it lies in the geotagged-photos folder.
    void CleanupPhotoFile();
    // On a fresh copy: own side files, so the copy's are written apart.
    void Duplicate();

    // All stored fields but times, thumbnail, stack, photo, video, source name and adventure
    // metadata; altitudes within 1 metre are equal.
    bool Equals(const Waypoint_t& other) const;
    bool operator==(const Waypoint_t& other) const { return Equals(other); }
    // With tolerances and empty-matches-anything rules, for merging databases.
    bool FuzzyEquals(const Waypoint_t& other) const;
    bool PositionFuzzyEquals(const Waypoint_t& other) const;

    // Reads into a fresh waypoint and assigns it only when the stream has not failed; a
    // display mode above 5 or an unknown symbol fails the stream.
    void Read(doc::Input_t& in);
    void Write(doc::Output_t& out) const;

private:
    enum StackRole_t : std::int32_t
    {
        eNoStack = 0,
        eStackTop = 1,
        eStackChild = 2
    };

    void CopyStoredFields(const Waypoint_t& other);
    void MoveStoredFields(Waypoint_t& other) noexcept;

    geo::Position_t mPosition;
    std::wstring mDescription;
    glo::Optional_t<double> mProximity;
    DisplayMode_t mDisplayMode = 1;
    Symbol_t mSymbol = gcDefaultSymbol;
    glo::Optional_t<double> mTemperature;
    glo::Optional_t<glo::Time_t> mCreationTime;
    glo::Optional_t<glo::Time_t> mModificationTime;
    std::wstring mCity;
    std::wstring mState;
    glo::Optional_t<double> mAltitude;
    glo::Optional_t<double> mDepth;
    std::wstring mStreetAddress;
    Links_t mLinks;
    std::uint16_t mCategories = 0;
    std::vector<ContactInfo_t> mContactInfos;
    std::wstring mCountry;
    std::wstring mPostalCode;
    std::unique_ptr<GeocacheData_t> mGeocacheData;
    Thumbnail_t mThumbnail;
    glo::Optional_t<std::int32_t> mSamples;
    glo::Optional_t<glo::Time_t> mExpiration;
    MapIds_t mDestinationMapIds;
    MapIds_t mShapingMapIds;
    StackRole_t mStackRole = eNoStack;
    glo::Optional_t<std::uint32_t> mStackId;
    std::wstring mPhotoPath;
    std::wstring mVideoUrl;
    glo::Optional_t<std::wstring> mSourceName;
    glo::Optional_t<AdventureMetadata_t> mAdventureMetadata;
};
} // namespace odb
