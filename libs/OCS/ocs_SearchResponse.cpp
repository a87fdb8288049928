#include "OCS/ocs_SearchResponse.h"

#include "GEO/geo_Box.h"
#include "GEO/geo_Position.h"
#include "GLO/glo_String.h"
#include "OCS/adventure.pb.h"
#include "OCS/ocs_Envelope.h"
#include "OCS/ocs_ServerTime.h"

#include <algorithm>
#include <string>

namespace ocs
{
namespace
{
namespace pa = VIZ::Proto::Adventures;

geo::Position_t PositionOf(std::int32_t lat, std::int32_t lon)
{
    return geo::Position_t(geo::Semicircle_t(lat), geo::Semicircle_t(lon));
}

// North above south whatever the corners say; the longitudes as sent.
geo::Box_t BoxOf(const VIZ::Proto::Common::Bbox& box)
{
    const std::int32_t north = std::max(box.nec().lat(), box.swc().lat());
    const std::int32_t south = std::min(box.nec().lat(), box.swc().lat());
    return geo::Box_t(PositionOf(north, box.nec().lon()), PositionOf(south, box.swc().lon()));
}

bool IsComplete(const pa::Metadata& metadata)
{
    if (!metadata.has_unique_id() || !metadata.has_web_preview_url() || !metadata.has_baseurl() ||
        !metadata.has_mod_metadata())
        return false;
    const pa::MMetadata& editable = metadata.mod_metadata();
    return editable.has_owner() && editable.has_bounding_box() && editable.has_start_position();
}
} // namespace

BadMetaData_t::BadMetaData_t(const char* file, std::uint16_t line)
    : glo::Exception_t(file, line, std::wstring(L"This adventure is corrupted."), std::string(),
                       false)
{
}

SearchResponse_t::SearchResponse_t(const pa::Metadata& metadata)
{
    if (!IsComplete(metadata))
        throw BadMetaData_t(__FILE__, __LINE__);
    const pa::MMetadata& editable = metadata.mod_metadata();
    glo::Optional_t<glo::TimeSpan_t> duration;
    if (editable.has_duration())
        duration.Value(glo::TimeSpan_t(editable.duration()));
    glo::Optional_t<float> rating;
    if (metadata.has_rating())
        rating.Value(metadata.rating());
    glo::Optional_t<glo::Time_t> posted;
    if (metadata.has_create_timestamp())
        posted = GloTime(metadata.create_timestamp());
    mSummary.Set(new adv::AdventureSummary_t(
        metadata.unique_id(), WideText(editable.name()), WideText(editable.description()),
        WideText(editable.activity_type()), editable.has_difficulty() ? editable.difficulty() : 1,
        editable.length(), duration, BoxOf(editable.bounding_box()),
        PositionOf(editable.start_position().lat(), editable.start_position().lon()),
        WideText(editable.owner()), WideText(metadata.display_name()), rating,
        metadata.rating_count(), posted, WideText(metadata.web_preview_url()),
        WideText(metadata.baseurl()), WideText(editable.cover_art())));
}
} // namespace ocs
