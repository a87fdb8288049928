#pragma once
// The user-data channel: the application channel with the waypoint, route and track transfers
// (docs/serial-link.md). Each transfer makes one record object per record kind with the
// factories and reuses it for every packet. A transfer of more than 65,535 packets throws
// SendLimitExceeded_t before anything is sent.

#include "IOA/ioa_Channel.h"
#include "IOG/iog_SaveTrack.h"
#include "ODB/database/odb_Database.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace iog
{
inline constexpr std::uint16_t gcCommand = 0x0F20;
inline constexpr std::uint16_t gcRecords = 0x0F21;
inline constexpr std::uint16_t gcTransferComplete = 0x0F22;
inline constexpr std::uint16_t gcCategoryName = 0x0F23;
inline constexpr std::uint16_t gcFileData = 0x0F24;
inline constexpr std::size_t gcCategoryCount = 16;
// The largest map-set file taken from a unit (it lists map segments, a few bytes each).
inline constexpr std::uint64_t gcMaxMapSetBytes = 16 * 1024 * 1024;

enum Command_t : std::uint16_t
{
    eTransferWaypoints = 1,
    eTransferRoutes = 2,
    eTransferTracks = 3,
    eTransferCategoryNames = 4,
    eTransferMaps = 5
};

class Channel_t : public ioa::Channel_t
{
public:
    using ioa::Channel_t::Channel_t;

    // Received waypoints are inserted where their key is not yet taken.
    void GetAllWaypoints(odb::Database_t& db, ioa::TransferProgress_t& progress);
    void SendAllWaypoints(const odb::Database_t& db, ioa::TransferProgress_t& progress);
    // Route waypoints are stored through SaveRouteWaypoint, routes under a unique key.
    void GetRoutes(odb::Database_t& db, ioa::TransferProgress_t& progress);
    // Route numbers count from 1; more than 255 routes in D200 or D201 throw glo::OutOfRange_t.
    void SendRoutes(const odb::Database_t& db, ioa::TransferProgress_t& progress);
    // Tracks are stored through SaveTrack3XX; those the platform refused are kept in
    // BadTracks.
    void GetTracks(odb::Database_t& db, ioa::TransferProgress_t& progress);
    void SendTracks(const odb::Database_t& db, ioa::TransferProgress_t& progress);

    const BadTracks_t& BadTracks() const { return mBadTracks; }

    // Replaces the file at the path (through win::SafeReplaceStream) by the unit's map-set
    // file; a unit without one sends no data and the file is left alone. Data out of order is
    // iol::BadFrame_t, more than gcMaxMapSetBytes ioa::Exception_t; the file is then
    // untouched.
    void GetMaps(const std::wstring& path, ioa::TransferProgress_t& progress);
    // Receives the names of the waypoint categories 1 to 16 into the channel.
    void GetWaypointCategoryNames(ioa::TransferProgress_t& progress);
    // Index i names category i + 1; empty where the unit sent no name.
    const std::array<std::wstring, gcCategoryCount>& WaypointCategoryNames() const
    {
        return mCategoryNames;
    }

private:
    // The transfer protocol of the first number the unit lists, and the data types that
    // follow it; ioa::DataTypeNotFound_t when it lists none or too few data types.
    std::pair<ioa::Protocol_t, std::vector<ioa::Protocol_t>>
    Transfer(std::initializer_list<std::uint16_t> numbers, std::size_t dataTypes) const;
    // Sends the command and reads the record count that answers it.
    std::uint16_t StartReceiving(Command_t command);
    void EndReceiving(Command_t command);

    BadTracks_t mBadTracks;
    std::array<std::wstring, gcCategoryCount> mCategoryNames;
};
} // namespace iog
