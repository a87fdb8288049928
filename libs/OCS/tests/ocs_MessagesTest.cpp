// The schemas as written: numbers, labels, defaults and encodings of the messages the system
// builds and reads.
#include "OCS/tests/ocs_TestSupport.h"
#include "OCS/transaction.pb.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/generated_message_reflection.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using ocs::test::Hex;
namespace Adventures = VIZ::Proto::Adventures;
namespace Common = VIZ::Proto::Common;
namespace FlightStats = VIZ::Proto::FlightStats;
namespace MarinePoi = VIZ::Proto::MarinePoi;
namespace SatelliteImagery = VIZ::Proto::SatelliteImagery;

TEST(Messages, PositionsAreSemicirclesInZigzagForm)
{
    Common::ScPoint point;
    point.set_lat(1 << 30);
    point.set_lon(-2147483647 - 1);
    const std::string bytes = point.SerializeAsString();
    EXPECT_EQ(Hex(bytes), "08 80 80 80 80 08 10 ff ff ff ff 0f");
    Common::ScPoint back;
    ASSERT_TRUE(back.ParseFromString(bytes));
    EXPECT_EQ(back.lat(), 1073741824);
    EXPECT_EQ(back.lon(), -2147483647 - 1);
    EXPECT_FALSE(Common::ScPoint().IsInitialized());
}

TEST(Messages, AnEmptyOperationIsItsMemberWithLengthZero)
{
    Adventures::AdventureRequest request;
    request.mutable_get_display_name_request();
    EXPECT_EQ(Adventures::GetDisplayNameRequest().SerializeAsString(), "");
    EXPECT_EQ(Hex(request.SerializeAsString()), "52 00");
}

// A value read from an empty message beside the value the schema gives it.
struct Default_t
{
    template <class T>
    Default_t(const char* what, T read, double expected)
        : mWhat(what), mRead(static_cast<double>(read)), mExpected(expected)
    {
    }
    const char* mWhat;
    double mRead;
    double mExpected;
};

TEST(Messages, DefaultsHoldWhereTheSchemasGiveThem)
{
    const Default_t cases[] = {
        {"SearchRequest.sort_by RATING", Adventures::SearchRequest().sort_by(), 8},
        {"SearchRequest.max_result", Adventures::SearchRequest().max_result(), 15},
        {"SearchRequest.max_review", Adventures::SearchRequest().max_review(), 15},
        {"PointRadius.radius", Adventures::PointRadius().radius(), 5000},
        {"LengthSearch.operator", Adventures::LengthSearch().operator_(), 4},
        {"DurationSearch.operator", Adventures::DurationSearch().operator_(), 4},
        {"DateSearch.operator", Adventures::DateSearch().operator_(), 4},
        {"RatingSearch.operator", Adventures::RatingSearch().operator_(), 4},
        {"DifficultySearch.operator", Adventures::DifficultySearch().operator_(), 4},
        {"MMetadata.state DRAFT", Adventures::MMetadata().state(), 3},
        {"MetadataRetrieveRequest.max_review", Adventures::MetadataRetrieveRequest().max_review(),
         15},
        {"MetadataCreateResponse.error_code (first value)",
         Adventures::MetadataCreateResponse().error_code(), 1},
        {"AdventureResponse.adventure_status", Adventures::AdventureResponse().adventure_status(),
         0},
        {"AuthorizeResponse.status_code OK", VIZ::Proto::Auth::AuthorizeResponse().status_code(),
         0},
        {"ContentAttributionRequest.return_text",
         VIZ::Proto::Auth::ContentAttributionRequest().return_text(), 1},
        {"AttributionImage.image_state NORMAL",
         VIZ::Proto::Auth::ContentAttributionResponse::AttributionRecord::AttributionImage()
             .image_state(),
         0},
        {"ProviderLayerDescription.bytes_per_pixel",
         SatelliteImagery::ProviderLayerDescription().bytes_per_pixel(), 0.2},
        {"ProviderLayerDescription.maximum_tiles_per_request",
         SatelliteImagery::ProviderLayerDescription().maximum_tiles_per_request(), 20000},
        {"ProviderLayerDescription.tile_width_pixels",
         SatelliteImagery::ProviderLayerDescription().tile_width_pixels(), 256},
        {"ProviderLayerDescription.tile_height_pixels",
         SatelliteImagery::ProviderLayerDescription().tile_height_pixels(), 256},
        {"SatelliteImageryResponse.response_status OK = 0",
         SatelliteImagery::SatelliteImageryResponse().response_status(), 0},
        {"MarinePoiResponse.response_status OK = 1",
         MarinePoi::MarinePoiResponse().response_status(), 1},
        {"FlightStatsResponse.response_status OK = 1",
         FlightStats::FlightStatsResponse().response_status(), 1},
        {"MarinePoiProviderAuthenticationResponse.status AUTH_OK",
         MarinePoi::MarinePoiProviderAuthenticationResponse().status(), 1},
        {"MarinePoiMarkerUpdateResp.update_type MARKER_UPDATE",
         MarinePoi::MarinePoiMarkerUpdateResp().update_type(), 0},
        {"FlightsByQuickSearchRequest.is_verified_airline",
         FlightStats::FlightsByQuickSearchRequest().is_verified_airline(), 1},
        {"FlightsByAirportRequest.include_flight_count",
         FlightStats::FlightsByAirportRequest().include_flight_count(), 0},
        {"Distance.use_metric", FlightStats::Distance().use_metric(), 0},
        {"FlightInfo.flight_status SCHEDULED", FlightStats::FlightInfo().flight_status(), 1},
        {"AirportsByPositionRequest.min_classification LARGE_COMMERCIAL",
         FlightStats::AirportsByPositionRequest().min_classification(), 1},
        {"Currency.symbol_before_value", Common::Currency().symbol_before_value(), 1},
        {"Currency.decimal_position", Common::Currency().decimal_position(), 2},
        {"Location.fix_type GPS", Common::Location().fix_type(), 0},
        {"Units.speed (first value)", Common::Units().speed(), 1},
        {"ServiceResponse.service_status OK",
         VIZ::Proto::Service::ServiceResponse().service_status(), 0},
        {"ServiceRequest.remove_markup", VIZ::Proto::Service::ServiceRequest().remove_markup(), 0},
        {"TransactionResponse.transaction_status OK",
         VIZ::Proto::TransactionResponse().transaction_status(), 0},
    };
    for (const Default_t& c : cases)
        EXPECT_DOUBLE_EQ(c.mRead, c.mExpected) << c.mWhat;
    EXPECT_FALSE(Adventures::PointRadius().IsInitialized());
}

// Field numbers as the schemas give them, also where they skip or stand out of order.
TEST(Messages, FieldsKeepTheirNumbersAndOrder)
{
    using google::protobuf::Descriptor;
    const Descriptor* update = Adventures::MetadataUpdateRequest::descriptor();
    EXPECT_EQ(update->FindFieldByNumber(1), nullptr);
    EXPECT_EQ(update->FindFieldByName("unique_id")->number(), 2);
    EXPECT_EQ(update->FindFieldByName("metadata")->number(), 3);
    EXPECT_EQ(Adventures::MMetadata::descriptor()->FindFieldByNumber(12), nullptr);
    EXPECT_EQ(Adventures::MMetadata::descriptor()->FindFieldByNumber(13), nullptr);
    EXPECT_EQ(VIZ::Proto::TransactionRequest::descriptor()->FindFieldByNumber(6), nullptr);
    EXPECT_EQ(MarinePoi::MarinePoiNewMarkerResponse::descriptor()->FindFieldByNumber(3), nullptr);
    EXPECT_EQ(VIZ::Proto::Auth::AuthResponse::descriptor()->field(0)->number(), 9);
    EXPECT_EQ(VIZ::Proto::Auth::AuthorizeResponse::descriptor()->field(0)->number(), 5);
    EXPECT_EQ(Adventures::AdventureResponse::descriptor()->field(0)->number(), 100);

    const auto* status = VIZ::Proto::Auth::AuthorizeResponse::DeviceStatusCode_descriptor();
    EXPECT_EQ(status->value(1)->name(), "DEVICE_NOT_FOUND");
    EXPECT_EQ(status->value(1)->number(), 16);
    const auto* category = VIZ::Proto::Auth::Category_descriptor();
    EXPECT_EQ(category->value_count(), 43);
    EXPECT_EQ(category->FindValueByName("WEATHER_ALERTS")->number(), 29);
    EXPECT_EQ(category->FindValueByName("OCS_ACCESS")->number(), 32);
    EXPECT_EQ(category->value(42)->name(), "WEATHER_ROAD_CONDITIONS");
    EXPECT_EQ(Common::Mapsets_descriptor()->FindValueByNumber(5), nullptr);
    EXPECT_EQ(MarinePoi::ALL, 15);
    EXPECT_EQ(Adventures::NAME, 0);
    EXPECT_EQ(Adventures::ACTIVE, 1);

    // The editable marker details are the marker's fields 9 to 100, numbered 6 lower.
    const Descriptor* details = MarinePoi::MarineMarkerDetails::descriptor();
    const Descriptor* edit = MarinePoi::MarinePoiMarkerUpdate::descriptor();
    EXPECT_EQ(details->field_count(), 123);
    EXPECT_EQ(edit->field_count(), 104);
    for (int number = 9; number <= 100; ++number)
    {
        const auto* original = details->FindFieldByNumber(number);
        const auto* copy = edit->FindFieldByNumber(number - 6);
        ASSERT_NE(copy, nullptr) << number;
        EXPECT_EQ(copy->name(), original->name());
        EXPECT_EQ(copy->type(), original->type()) << original->name();
    }
}

TEST(Messages, TheTrackLogDeltasArePackedButItsFixTypes)
{
    const google::protobuf::Descriptor* log = Common::DeltaTrackLog::descriptor();
    std::vector<std::string> packed;
    for (int i = 0; i < log->field_count(); ++i)
        if (log->field(i)->is_packed())
            packed.push_back(log->field(i)->name());
    EXPECT_EQ(packed.size(), 12u);
    EXPECT_FALSE(log->FindFieldByName("fix_types")->is_packed());

    Common::DeltaTrackLog deltas;
    deltas.add_latitude_deltas(-1);
    deltas.add_latitude_deltas(1);
    deltas.add_fix_types(Common::CELL_TOWER);
    deltas.add_fix_types(Common::GPS);
    EXPECT_EQ(Hex(deltas.SerializeAsString()), "38 01 38 00 42 02 01 02");
}

TEST(Messages, AFileEntryNestsItsChildrenToAnyDepthAndEmptyEntriesAreComplete)
{
    VIZ::Proto::Fileshare::ListResponse list;
    VIZ::Proto::Fileshare::FileProto* entry = list.add_files();
    for (int depth = 0; depth < 20; ++depth)
        entry = entry->add_files();
    list.add_files();
    EXPECT_TRUE(list.IsInitialized());
    VIZ::Proto::Fileshare::ListResponse back;
    ASSERT_TRUE(back.ParseFromString(list.SerializeAsString()));
    EXPECT_EQ(back.SerializeAsString(), list.SerializeAsString());
}

// A second registration of a file adds nothing to the generated pool.
TEST(Messages, RegisteringAFileAgainChangesNothing)
{
    const auto* pool = google::protobuf::DescriptorPool::generated_pool();
    const google::protobuf::FileDescriptor* before = pool->FindFileByName("flightstats.proto");
    ASSERT_NE(before, nullptr);
    const int messages = before->message_type_count();
    // What the generated static initialisers run, run once more.
    const google::protobuf::internal::AddDescriptorsRunner flightstats(
        &descriptor_table_flightstats_2eproto);
    const google::protobuf::internal::AddDescriptorsRunner transaction(
        &descriptor_table_transaction_2eproto);
    EXPECT_EQ(pool->FindFileByName("flightstats.proto"), before);
    EXPECT_EQ(before->message_type_count(), messages);
    EXPECT_EQ(pool->FindMessageTypeByName("VIZ.Proto.FlightStats.FlightInfo"),
              FlightStats::FlightInfo::descriptor());
}
} // namespace
