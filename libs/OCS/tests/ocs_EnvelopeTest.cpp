// The envelope as the session writes and reads it, and the completeness rules of a response.
#include "OCS/ocs_Envelope.h"

#include "GLO/glo_String.h"
#include "OCS/tests/ocs_TestSupport.h"
#include "OCS/transaction.pb.h"
#include "WIN/win_AppMetaData.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using ocs::test::Hex;
using ocs::test::Varint;
using VIZ::Proto::TransactionRequest;
using VIZ::Proto::TransactionResponse;
using VIZ::Proto::Service::ServiceResponse;

TEST(Envelope, ARequestWritesKeyClientVersionCounterAndServiceInThatOrder)
{
    // The version comes from the running program, so the expected bytes are put together with its
    // length as a varint instead of being fixed.
    const std::string version = glo::Utf8(win::AppMetaData().FormattedVersion());
    TransactionRequest request;
    request.add_service_request()->mutable_adventures_request();
    ocs::StampRequest(request, std::string("k"), 0);
    // Each field starts with its number times eight plus its wire type: 0x0a is field 1 with a
    // length, 0x10 field 2 as a varint, here 0x41 or 65. The counter is written although it is 0.
    // The tail is field 7 with three bytes, the key 0xfa 0x05 of member 95 and a length of 0. That
    // tail contains NULs, so its size of 7 must be given explicitly.
    EXPECT_EQ(Hex(request.SerializeAsString()),
              Hex("\x0a\x01k\x10\x41\x1a" + Varint(version.size()) + version +
                  std::string("\x20\x00\x3a\x03\xfa\x05\x00", 7)));

    // An unknown key leaves the field out altogether instead of writing an empty one. Stamping
    // adds no service request of its own and leaves the other optional fields unset.
    TransactionRequest anonymous;
    ocs::StampRequest(anonymous, glo::Optional_t<std::string>(), 7);
    EXPECT_FALSE(anonymous.has_transaction_key());
    EXPECT_EQ(anonymous.client_type_id(), 65u);
    EXPECT_EQ(anonymous.transaction_count(), 7u);
    EXPECT_EQ(anonymous.service_request_size(), 0);
    EXPECT_FALSE(anonymous.has_orvelt_id() || anonymous.has_transaction_context() ||
                 anonymous.has_transaction_timeout() || anonymous.has_correlation_id());
}

TEST(Envelope, AnEmptyBodyIsAnEmptyResponse)
{
    TransactionResponse response;
    ASSERT_TRUE(ocs::ParseResponse("", response));
    // Nothing was read, so this is the field's default: an empty body counts as success.
    EXPECT_EQ(response.transaction_status(), VIZ::Proto::OK);
    // Callers must expect a null pointer when the response has no service part.
    EXPECT_EQ(ocs::FirstServiceResponse(response), nullptr);

    response.add_service_response()->set_sequence_num(1);
    response.add_service_response()->set_sequence_num(2);
    ASSERT_NE(ocs::FirstServiceResponse(response), nullptr);
    EXPECT_EQ(ocs::FirstServiceResponse(response)->sequence_num(), 1u);
}

// A required field missing anywhere in a member fails the whole response, which then keeps
// nothing of what was read; the same response without that member is complete.
TEST(Envelope, AMemberLackingARequiredFieldFailsTheWholeResponse)
{
    // The error message is a valid field beside the incomplete member. It shows that what was read
    // correctly is dropped too when the response fails.
    ServiceResponse update;
    update.set_service_err_msg("read before");
    update.mutable_adventures_response()->mutable_metadata_update_response()->set_message("m");
    ServiceResponse marine;
    marine.mutable_marine_poi_response()->mutable_num_records_response()->set_num_markers(3);
    ServiceResponse metadata;
    metadata.mutable_adventures_response()
        ->mutable_search_response()
        ->add_metadata()
        ->set_unique_id("id");
    ServiceResponse credentials;
    credentials.mutable_request_credentials_response()->set_username("u");
    ServiceResponse tile;
    tile.mutable_satellite_imagery_response()
        ->mutable_tile_metadata_response()
        ->add_tile_meta_data()
        ->mutable_tile_bounding_box()
        ->mutable_nec()
        ->set_lat(1);
    const struct
    {
        const char* what;
        ServiceResponse incomplete;
        // The number of the field in ServiceResponse that holds the incomplete member, used below
        // to remove it through reflection.
        int member;
    } cases[] = {
        {"MetadataUpdateResponse without result", update, 95},
        {"MarinePoiResponse without update_time", marine, 93},
        {"Metadata without mod_metadata", metadata, 95},
        {"RequestCredentialsResponse without password", credentials, 100},
        {"a box without its south-west corner", tile, 57},
    };
    for (const auto& c : cases)
    {
        // Partial serialization writes the message despite the missing field; the ordinary call
        // requires a complete message.
        std::string body;
        ASSERT_TRUE(
            [&]
            {
                TransactionResponse response;
                *response.add_service_response() = c.incomplete;
                return response.SerializePartialToString(&body);
            }());
        TransactionResponse parsed;
        // A value from earlier use of the same object. A failed parse has to remove this as well,
        // so that a caller cannot take old content for the answer.
        parsed.set_correlation_id("stale");
        EXPECT_FALSE(ocs::ParseResponse(body, parsed)) << c.what;
        // A size of zero means that no field is set, unknown ones included.
        EXPECT_EQ(parsed.ByteSizeLong(), 0u) << c.what;

        // The counterpart of the failure: the same service response with just the one member
        // cleared. It parses, which shows that this member alone caused the refusal.
        ServiceResponse without = c.incomplete;
        without.GetReflection()->ClearField(
            &without, ServiceResponse::descriptor()->FindFieldByNumber(c.member));
        TransactionResponse response;
        *response.add_service_response() = without;
        EXPECT_TRUE(ocs::ParseResponse(response.SerializeAsString(), parsed)) << c.what;
        EXPECT_EQ(parsed.service_response_size(), 1) << c.what;
    }
}

TEST(Envelope, MalformedBytesFailAndUnknownFieldsSurvive)
{
    TransactionResponse response;
    response.set_timestamp_ms_epoch(12);
    response.add_service_response()->mutable_adventures_response()->set_adventure_status(
        VIZ::Proto::Adventures::OK);
    const std::string known = response.SerializeAsString();
    // Field 200 as a varint: a member the service added under a new number.
    const std::string withUnknown = known + "\xc0\x0c\x05";
    TransactionResponse parsed;
    ASSERT_TRUE(ocs::ParseResponse(withUnknown, parsed));
    EXPECT_EQ(parsed.timestamp_ms_epoch(), 12u);
    EXPECT_EQ(parsed.GetReflection()->GetUnknownFields(parsed).field_count(), 1);
    // The unknown field is written back after the known ones, which is where it was appended, so
    // the bytes match exactly.
    EXPECT_EQ(Hex(parsed.SerializeAsString()), Hex(withUnknown));

    // The three inputs end too early in different ways: a varint value whose continuation bit
    // promises another byte, a field that announces five bytes and has one, and a key that never
    // ends.
    for (const std::string& bad : {known + "\x08\x80", known + "\x1a\x05\x08", std::string("\xff")})
        EXPECT_FALSE(ocs::ParseResponse(bad, parsed)) << Hex(bad);
}

TEST(Envelope, ACredentialsAnswerIsCompleteWithOrWithoutCustomerInfo)
{
    VIZ::Proto::AdventureAuthentication::RequestCredentialsResponse plain;
    plain.set_username("token-user");
    plain.set_password("token-password");
    plain.set_myorvelt_username("jane.doe");
    auto withInfo = plain;
    withInfo.mutable_customer_info()->set_email("jane@orvelt.example");
    auto withAddress = withInfo;
    // Setting the latitude creates the position, and with it the duty to give a longitude. An
    // absent optional message has no such duty, which is why the two other answers are complete.
    withAddress.mutable_customer_info()->mutable_postal_address()->mutable_position()->set_lat(1);
    const struct
    {
        const char* what;
        VIZ::Proto::AdventureAuthentication::RequestCredentialsResponse answer;
        bool complete;
    } cases[] = {
        {"without customer_info", plain, true},
        {"customer_info without postal_address", withInfo, true},
        {"a postal address whose position lacks lon", withAddress, false},
    };
    for (const auto& c : cases)
    {
        TransactionResponse response;
        *response.add_service_response()->mutable_request_credentials_response() = c.answer;
        TransactionResponse parsed;
        // The third answer is incomplete on purpose, so all of them are serialized without the
        // check for required fields.
        EXPECT_EQ(ocs::ParseResponse(response.SerializePartialAsString(), parsed), c.complete)
            << c.what;
        // After a failed parse the response is empty, so there would be no first service response
        // to read.
        if (c.complete)
        {
            EXPECT_EQ(parsed.service_response(0).request_credentials_response().myorvelt_username(),
                      "jane.doe");
        }
    }
}

TEST(Envelope, TheRegisteredServicesTravelUnchangedInBothDirections)
{
    // One message carries a request for each of several services at once. The members do not
    // exclude one another, so a single round trip covers them all.
    VIZ::Proto::Service::ServiceRequest request;
    auto* airports = request.mutable_flight_stats_request()->mutable_airports_by_position_request();
    // Negative coordinates are included here and in the bounding box below, so that signed values
    // are exercised on the way out and back.
    airports->mutable_position()->set_lat(-5);
    airports->mutable_position()->set_lon(7);
    airports->mutable_distance()->set_search_radius(900);
    auto* tiles = request.mutable_satellite_imagery_request()->mutable_tile_metadata_request();
    tiles->mutable_bounding_box()->mutable_nec()->set_lat(10);
    tiles->mutable_bounding_box()->mutable_nec()->set_lon(20);
    tiles->mutable_bounding_box()->mutable_swc()->set_lat(-10);
    tiles->mutable_bounding_box()->mutable_swc()->set_lon(-20);
    auto* marker = request.mutable_marine_poi_request()->mutable_new_marker_request();
    marker->set_marker_name("Cove");
    marker->set_lat(1);
    marker->set_lon(2);
    marker->set_user_code("c");
    marker->mutable_anchorage()->set_tide(1.5f);
    marker->mutable_anchorage()->set_units_length(1);
    marker->mutable_anchorage()->mutable_review()->set_title("Calm");
    marker->mutable_anchorage()->mutable_review()->set_body("Good holding");
    request.mutable_list_request()->set_path("/Adventures");
    request.mutable_list_request()->set_recursive(true);
    request.mutable_delete_request()->set_path("/Adventures/old.gpx");
    // Checked before serializing, so that a newly required field is reported here and not as a
    // difference in the bytes.
    ASSERT_TRUE(request.IsInitialized());
    VIZ::Proto::Service::ServiceRequest requestBack;
    ASSERT_TRUE(requestBack.ParseFromString(request.SerializeAsString()));
    // Comparing as hex keeps a failure readable, since the serialized form is binary. The single
    // value checked next shows that the content sits where its accessor expects it.
    EXPECT_EQ(Hex(requestBack.SerializeAsString()), Hex(request.SerializeAsString()));
    EXPECT_EQ(requestBack.marine_poi_request().new_marker_request().anchorage().review().body(),
              "Good holding");

    ServiceResponse response;
    auto* airline = response.mutable_flight_stats_response()
                        ->mutable_airline_list_response()
                        ->add_airline_list();
    airline->set_code("OA");
    airline->set_name("Orvelt Air");
    response.mutable_satellite_imagery_response()
        ->mutable_provider_metadata_response()
        ->add_layer_description()
        ->set_layer_id(4);
    // The update time is required in a marine response; without it the parse below would refuse
    // the whole envelope.
    response.mutable_marine_poi_response()->set_update_time("2026-01-01");
    response.mutable_marine_poi_response()
        ->mutable_poi_query_response()
        ->add_poi_query_response_recs()
        ->set_id(9);
    response.mutable_list_response()->add_files()->add_files()->set_name("track.gpx");
    response.mutable_delete_response()->set_success(true);
    TransactionResponse envelope;
    *envelope.add_service_response() = response;
    TransactionResponse back;
    ASSERT_TRUE(ocs::ParseResponse(envelope.SerializeAsString(), back));
    EXPECT_EQ(Hex(back.SerializeAsString()), Hex(envelope.SerializeAsString()));
    EXPECT_EQ(back.service_response(0).list_response().files(0).files(0).name(), "track.gpx");
}
} // namespace

// The protocol's decoder reads what the system's UTF-8 converter reads, and refuses what it
// refuses, whole.
TEST(Envelope, WireTextsDecodeAsTheConverterDecodesThem)
{
    const struct
    {
        std::string bytes;
        // An empty text is expected for each malformed input, even where valid characters come
        // first as in "ok \xc3": a damaged text is not cut back to its good part. The valid cases
        // include U+0080, U+07FF, U+0800, U+FFFF and U+10FFFF, which lie at the edges of the
        // encoded lengths. Among the longer texts the NUL is once the eighth byte and once the
        // seventeenth, so it falls inside one block of eight and at the start of another.
        std::wstring expected;
    } cases[] = {
        {"plain", L"plain"},
        {"J\xc3\xa4ne \xe2\x82\xac \xf0\x9f\x97\xbb", L"J\u00e4ne \u20ac \U0001F5FB"},
        {"\xc2\x80\xdf\xbf\xe0\xa0\x80\xef\xbf\xbf\xf4\x8f\xbf\xbf",
         L"\u0080\u07ff\u0800\uffff\U0010FFFF"},
        {std::string("cut\0off", 7), L"cut"},
        // Longer texts, which go eight bytes at a time while they can.
        {"an ASCII text of more than eight bytes", L"an ASCII text of more than eight bytes"},
        {"eight by\xc3\xa4tes and more", L"eight by\u00e4tes and more"},
        {std::string("seven b\0ytes more", 18), L"seven b"},
        {std::string("sixteen bytes ok\0after", 23), L"sixteen bytes ok"},
        {"a long text ending badly \xc3", L""},
        {"\xc0\xaf", L""},         // overlong "/"
        {"\xe0\x9f\xbf", L""},     // overlong three bytes
        {"\xed\xa0\x80", L""},     // a surrogate
        {"\xf4\x90\x80\x80", L""}, // above U+10FFFF
        {"\xf5\x80\x80\x80", L""}, // no lead byte
        {"ok \xc3", L""},          // cut short
        {"\xe2\x82 ", L""},        // a continuation missing
        {"\x80", L""},             // a continuation alone
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(ocs::WideText(c.bytes), c.expected) << Hex(c.bytes);
        // The second comparison ties the decoder to the general converter, so a change in either
        // one that makes them differ is noticed.
        EXPECT_EQ(ocs::WideText(c.bytes), glo::FromUtf8(c.bytes)) << Hex(c.bytes);
    }
    // The opposite direction, with a character of two bytes and one of four.
    EXPECT_EQ(ocs::WireText(L"J\u00e4ne \U0001F5FB"), "J\xc3\xa4ne \xf0\x9f\x97\xbb");
}
