/*
 * Checks the factory that turns a transfer protocol, a data type and the unit's protocol list into
 * an empty waypoint record. The data type picks the class, the transfer protocol picks the packet
 * id, and the list matters for D109, which becomes D109B when the unit also names A904.
 */
#include "IOG/iog_MakeWaypoint.h"

#include "IOA/ioa_Exception.h"
#include "IOG/iog_D105Records.h"
#include "IOG/iog_D108Records.h"
#include "IOG/iog_D150Records.h"
#include "IOG/iog_ProximityRecords.h"

#include <gtest/gtest.h>

#include <typeindex>

namespace iog
{
namespace
{
TEST(MakeWaypoint, PicksTheClassForEachDataType)
{
    struct Case_t
    {
        std::uint16_t dataType;
        std::type_index type;
        bool removesSpaces;
    };
    const Case_t cases[] = {
        {100, typeid(D100Wpt_t), true},  {101, typeid(D101Wpt_t), true},
        {102, typeid(D102Wpt_t), true},  {103, typeid(D103Wpt_t), true},
        {104, typeid(D104Wpt_t), false}, {105, typeid(D105Wpt_t), false},
        {106, typeid(D106Wpt_t), false}, {107, typeid(D107Wpt_t), true},
        {108, typeid(D108Wpt_t), false}, {109, typeid(D109Wpt_t), false},
        {110, typeid(D110Wpt_t), false}, {150, typeid(D150Wpt_t), false},
        {151, typeid(D151Wpt_t), true},  {152, typeid(D152Wpt_t), true},
        {154, typeid(D154Wpt_t), true},  {155, typeid(D155Wpt_t), false},
        {400, typeid(D400Prx_t), true},  {403, typeid(D403Prx_t), true},
    };
    // 904 is listed under the tag D here, so D109 has to stay a plain D109Wpt_t: tag and number
    // count together.
    const ioa::Protocols_t protocols({{'A', 100}, {'D', 904}});
    for (const Case_t& c : cases)
    {
        const std::unique_ptr<Waypoint_t> record =
            MakeWaypoint({'A', 100}, {'D', c.dataType}, protocols);
        ASSERT_NE(record, nullptr);
        // Applied to a reference to a polymorphic object, typeid gives the class of the object
        // itself, so a derived class would not pass for its base.
        const Waypoint_t& held = *record;
        EXPECT_EQ(std::type_index(typeid(held)), c.type) << c.dataType;
        // RemovesSpaces is looked at for records derived from D100Wpt_t; for others the column has
        // no effect.
        if (const auto* d100 = dynamic_cast<const D100Wpt_t*>(record.get()))
        {
            EXPECT_EQ(d100->RemovesSpaces(), c.removesSpaces) << c.dataType;
        }
    }
}

TEST(MakeWaypoint, D109WithAutomaticRoutingIsD109B)
{
    const auto record = MakeWaypoint({'A', 200}, {'D', 109}, ioa::Protocols_t({{'A', 904}}));
    EXPECT_NE(dynamic_cast<D109BWpt_t*>(record.get()), nullptr);
    EXPECT_EQ(record->PacketId(), 30);
}

TEST(MakeWaypoint, TheTransferProtocolGivesThePacketId)
{
    const std::pair<std::uint16_t, std::uint16_t> cases[] = {
        {100, 35}, {400, 19}, {200, 30}, {201, 30}};
    for (const auto& [transfer, id] : cases)
    {
        EXPECT_EQ(Waypoint_t::GetPacketId({'A', transfer}), id) << transfer;
        // The data type stays D103 throughout, so the differing ids can come from the transfer
        // protocol alone.
        EXPECT_EQ(MakeWaypoint({'A', transfer}, {'D', 103}, {})->PacketId(), id) << transfer;
    }
}

TEST(MakeWaypoint, UnknownDataTypesAreNotFound)
{
    // 'A' 110 has a number that is valid for D, which shows that the tag is checked too.
    for (const ioa::Protocol_t dataType : {ioa::Protocol_t{'D', 153}, ioa::Protocol_t{'D', 111},
                                           ioa::Protocol_t{'A', 110}, ioa::Protocol_t{'D', 0}})
    {
        // A catch block instead of EXPECT_THROW, because the exception object itself is examined.
        try
        {
            MakeWaypoint({'A', 100}, dataType, {});
            ADD_FAILURE() << dataType.mTag << dataType.mNumber;
        }
        catch (const ioa::DataTypeNotFound_t& e)
        {
            // The family the channel catches.
            const iol::Exception_t& link = e;
            const glo::CommunicationsError_t& communications = link;
            EXPECT_FALSE(communications.File().empty());
        }
    }
}
} // namespace
} // namespace iog
