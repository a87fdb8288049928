/*
 * Checks that the capability queries of Protocols_t match the tag 'A' together with the number,
 * and that an empty list supports nothing.
 */
#include "IOA/ioa_Protocols.h"

#include <gtest/gtest.h>

namespace
{
using ioa::Protocol_t;
using ioa::Protocols_t;

TEST(Protocols, QueriesLookForApplicationProtocolsOnly)
{
    const Protocols_t protocols({{'A', 100}, {'D', 108}, {'A', 917}, {'D', 904}});
    EXPECT_TRUE(protocols.SupportsWaypointTransfer());
    EXPECT_TRUE(protocols.SupportsCustomPoiTransfer());
    // A data type of the same number is no application protocol.
    EXPECT_FALSE(protocols.SupportsAutoRouting());
    EXPECT_FALSE(protocols.SupportsRouteTransfer());
    EXPECT_FALSE(Protocols_t().SupportsWaypointTransfer());
}

TEST(Protocols, EveryRouteAndTrackProtocolCounts)
{
    // Each number gets a list of its own, so one that counts cannot hide another that does not.
    for (const std::uint16_t number : {200, 201})
        EXPECT_TRUE(Protocols_t({{'A', number}}).SupportsRouteTransfer()) << number;
    for (const std::uint16_t number : {300, 301, 302})
        EXPECT_TRUE(Protocols_t({{'A', number}}).SupportsTrackTransfer()) << number;
}
} // namespace
