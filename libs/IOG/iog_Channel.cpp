/*
 * Moves waypoints, routes and tracks between a unit and the database, and receives the map-set
 * file and the category names. A receiving method sends a command, reads the record count, takes
 * exactly that many packets and then checks the end packet; the sending methods share SendRecords,
 * which announces a count and closes with the same end packet. For waypoints, routes and tracks,
 * Transfer first picks the protocol and data types, and these decide which record objects
 * translate between packets and database entries. Those objects are overwritten by each packet, so
 * their content is taken out before the next one is accepted.
 */
#include "IOG/iog_Channel.h"

#include "GLO/glo_String.h"
#include "IOA/ioa_Exception.h"
#include "IOG/iog_Exception.h"
#include "IOG/iog_MakeWaypoint.h"
#include "IOG/iog_RouteHeader.h"
#include "IOG/iog_RouteLink.h"
#include "IOG/iog_SaveRouteWaypoint.h"
#include "IOG/iog_TrackHeader.h"
#include "IOG/iog_TrackPoint.h"
#include "IOL/iol_Exception.h"
#include "ODB/routes/odb_Route.h"
#include "WIN/win_Encoding.h"
#include "WIN/win_SafeReplace.h"

#include <optional>
#include <ostream>

namespace iog
{
namespace
{
using Phase_t = thr::TransferPhase_t;

// The record count of a transfer is 16 bits.
constexpr std::size_t gcMaxRecords = 0xFFFF;

// Demands the given id and exactly two bytes, low byte first: 0x2C, 0x01 gives 0x012C, 300. Both
// the record count and the end packet pass through here.
std::uint16_t U16Of(const iol::Frame_t& frame, std::uint16_t id)
{
    const auto& bytes = frame.Data();
    if (frame.Id() != id || bytes.size() != 2)
        throw iol::BadFrame_t(frame, __FILE__, __LINE__);
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

// Names in records are decoded with the system encoding, unlike the category names, which are
// UTF-8.
odb::Name_t NameOf(const std::string& text)
{
    return odb::Name_t(glo::wstring(text, win::SystemEncoding()));
}

// Sends the record count, then each record `fill` prepares, then the end of the transfer.
template <class Item, class Fill>
void SendRecords(iol::Link_t& link, Command_t command, const std::vector<Item>& items,
                 ioa::TransferProgress_t& progress, Phase_t phase, Fill fill)
{
    // `fill` runs twice for each item: with a null link it only counts packets, with the real link
    // it sends them. Both passes must come to the same number, because the unit is told the total
    // of the first.
    std::size_t packets = 0;
    for (const Item& item : items)
        packets += fill(item, nullptr);
    // 65,535 packets still fit the count; 65,536 would become 0 in the cast below.
    if (packets > gcMaxRecords)
        throw SendLimitExceeded_t(packets, gcMaxRecords, __FILE__, __LINE__);
    // Progress is measured in items while the unit is told packets: a route of three points is one
    // step here but at least four packets there.
    progress.Phase(phase, static_cast<std::uint32_t>(items.size()));
    link.Send(iol::U16Frame(gcRecords, static_cast<std::uint16_t>(packets)));
    std::uint32_t done = 0;
    for (const Item& item : items)
    {
        fill(item, &link);
        progress.Completed(++done);
    }
    link.Send(iol::U16Frame(gcTransferComplete, command));
}

// A route being received: its header text and points.
struct RouteInProgress_t
{
    std::string text;
    odb::Route_t route;
    // The path of the latest link record, held until the next point is added.
    odb::Path_t leg;
};

// Runs at each header and once after the last packet, since only these show that a route is
// complete. It leaves `current` empty, and a header that no point followed stores nothing.
void StoreRoute(odb::Database_t& db, std::optional<RouteInProgress_t>& current)
{
    if (!current)
        return;
    if (current->route.via_size() > 0)
    {
        const odb::Name_t name = NameOf(current->text);
        // An empty name makes the id an automatic one, which skips the search for a unique key.
        odb::RouteId_t key(name, name.Str().empty());
        if (!key.AutoName())
            db.rte_unique_key(key);
        db.rte_insert(key, current->route);
    }
    current.reset();
}
} // namespace

std::pair<ioa::Protocol_t, std::vector<ioa::Protocol_t>>
Channel_t::Transfer(std::initializer_list<std::uint16_t> numbers, std::size_t dataTypes) const
{
    const auto& list = Protocols().List();
    // The order of `numbers` is the order of preference: {201, 200} takes 201 wherever it stands
    // in the list. For a list of A201, D202, D108, D210 and three data types, the result is A201
    // with the three entries after it.
    for (const std::uint16_t number : numbers)
        for (std::size_t i = 0; i < list.size(); ++i)
        {
            if (list[i].mTag != 'A' || list[i].mNumber != number)
                continue;
            std::vector<ioa::Protocol_t> types(list.begin() + static_cast<std::ptrdiff_t>(i + 1),
                                               list.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                                  list.size(), i + 1 + dataTypes)));
            // The end of the range is limited to the list, so a protocol too close to the end
            // yields fewer types and is refused here. The next number is not tried in that case.
            if (types.size() < dataTypes)
                throw ioa::DataTypeNotFound_t(__FILE__, __LINE__);
            return {list[i], types};
        }
    throw ioa::DataTypeNotFound_t(__FILE__, __LINE__);
}

std::uint16_t Channel_t::StartReceiving(Command_t command)
{
    Link().Send(iol::U16Frame(gcCommand, command));
    return U16Of(Link().Receive(), gcRecords);
}

// Call this once the announced records are read: an end packet left on the link would be taken for
// the answer to the next command. It must carry the command that started the transfer.
void Channel_t::EndReceiving(Command_t command)
{
    const iol::Frame_t end = Link().Receive();
    if (U16Of(end, gcTransferComplete) != command)
        throw iol::BadFrame_t(end, __FILE__, __LINE__);
}

void Channel_t::GetAllWaypoints(odb::Database_t& db, ioa::TransferProgress_t& progress)
{
    const auto [transfer, types] = Transfer({100}, 1);
    const auto record = MakeWaypoint(transfer, types[0], Protocols());
    const std::uint16_t count = StartReceiving(eTransferWaypoints);
    progress.Phase(Phase_t::eWaypoints, count);
    std::string text;
    odb::WaypointId_t key(odb::Name_t(), odb::WaypointType_t::UserWaypoint);
    odb::Waypoint_t waypoint;
    for (std::uint16_t i = 0; i < count; ++i)
    {
        Link().Receive(*record);
        record->ProduceOdbWaypoint(text, key, waypoint);
        key.Name(NameOf(text));
        // This also settles two records with the same key in one transfer: the first is kept.
        if (db.wpt_find(key) == db.wpt_end())
            db.wpt_insert(key, waypoint);
        progress.Completed(i + 1U);
    }
    EndReceiving(eTransferWaypoints);
}

void Channel_t::SendAllWaypoints(const odb::Database_t& db, ioa::TransferProgress_t& progress)
{
    const auto [transfer, types] = Transfer({100}, 1);
    const auto record = MakeWaypoint(transfer, types[0], Protocols());
    // SendRecords walks its items twice, so the iterators are gathered in a vector; the database
    // is const here and they stay valid.
    std::vector<odb::Database_t::wpt_const_iterator> entries;
    for (auto it = db.wpt_begin(); it != db.wpt_end(); ++it)
        entries.push_back(it);
    SendRecords(Link(), eTransferWaypoints, entries, progress, Phase_t::eWaypoints,
                [&](const odb::Database_t::wpt_const_iterator& it, iol::Link_t* link)
                {
                    if (link != nullptr)
                    {
                        record->AcceptOdbWaypoint(it->first, it->second);
                        link->Send(*record);
                    }
                    return std::size_t{1};
                });
}

// Packets arrive as a header, then points, with link records between them under protocol 201. A
// header closes the route before it; a point or link ahead of the first header is iol::BadFrame_t.
void Channel_t::GetRoutes(odb::Database_t& db, ioa::TransferProgress_t& progress)
{
    // Transfer looks for 201 first, so this flag agrees with the protocol it picks: three data
    // types with 201, two with 200, where `link` stays null.
    const bool withLinks = Protocols().HasApplicationProtocol(201);
    const auto [transfer, types] = Transfer({201, 200}, withLinks ? 3 : 2);
    const auto header = MakeRouteHeader(types[0]);
    const auto point = MakeWaypoint(transfer, types[1], Protocols());
    const auto link = withLinks ? MakeRouteLink(types[2]) : nullptr;
    const std::uint16_t count = StartReceiving(eTransferRoutes);
    progress.Phase(Phase_t::eRoutes, count);
    std::optional<RouteInProgress_t> current;
    for (std::uint16_t i = 0; i < count; ++i)
    {
        const iol::Frame_t frame = Link().Receive();
        if (frame.Id() == header->PacketId())
        {
            // The previous route has to be stored before `current` is replaced.
            StoreRoute(db, current);
            header->AcceptFrame(frame);
            current.emplace();
            // The id and the active flag are not used further; StoreRoute builds the key from the
            // text.
            odb::RouteId_t id;
            bool active = false;
            header->ProduceOdbRouteId(current->text, id, active);
        }
        else if (frame.Id() == point->PacketId() && current)
        {
            point->AcceptFrame(frame);
            if (point->IsRouteNode())
            {
                // A route has to begin with a waypoint; a node in first place ends the transfer
                // with an exception that carries the route's text.
                if (current->route.via_size() == 0)
                    throw InvalidUserData_t(InvalidUserData_t::Route, current->text, __FILE__,
                                            __LINE__);
                odb::RouteNode_t node;
                point->ProduceOdbRouteNode(node);
                current->route.push_back(node, current->leg);
            }
            else
            {
                std::string text;
                odb::WaypointId_t key(odb::Name_t(), odb::WaypointType_t::UserWaypoint);
                odb::Waypoint_t waypoint;
                point->ProduceOdbWaypoint(text, key, waypoint);
                key.Name(NameOf(text));
                // The waypoint goes to the database first, as the route point added next holds its
                // key and not its data.
                SaveRouteWaypoint(db, key, waypoint, point->IsUniquenessGuaranteed());
                current->route.push_back(odb::RouteWaypoint_t(key, odb::Path_t()), current->leg);
            }
            // The path is used up. Without this reset, a next point that no link record precedes
            // would get it again.
            current->leg = odb::Path_t();
        }
        else if (link && frame.Id() == link->PacketId() && current)
        {
            link->AcceptFrame(frame);
            link->ProduceOdbPath(current->leg);
        }
        else
        {
            throw iol::BadFrame_t(frame, __FILE__, __LINE__);
        }
        progress.Completed(i + 1U);
    }
    // No header follows the last route, so it is stored here.
    StoreRoute(db, current);
    EndReceiving(eTransferRoutes);
}

void Channel_t::SendRoutes(const odb::Database_t& db, ioa::TransferProgress_t& progress)
{
    const bool withLinks = Protocols().HasApplicationProtocol(201);
    const auto [transfer, types] = Transfer({201, 200}, withLinks ? 3 : 2);
    const auto header = MakeRouteHeader(types[0]);
    const auto point = MakeWaypoint(transfer, types[1], Protocols());
    const auto link = withLinks ? MakeRouteLink(types[2]) : nullptr;
    std::vector<odb::Database_t::rte_const_iterator> entries;
    for (auto it = db.rte_begin(); it != db.rte_end(); ++it)
        entries.push_back(it);
    unsigned int number = 0;
    SendRecords(Link(), eTransferRoutes, entries, progress, Phase_t::eRoutes,
                [&](const odb::Database_t::rte_const_iterator& it, iol::Link_t* out)
                {
                    const odb::Route_t& route = it->second;
                    // Starts at 1 for the header. Three points add three packets and, with links,
                    // two more: six in all.
                    std::size_t packets = 1;
                    if (out != nullptr)
                    {
                        // The number advances only in the sending pass, so counting uses none up.
                        header->AcceptOdbRouteId(it->first, ++number);
                        out->Send(*header);
                    }
                    // Null until the first point is done, so that link records go between points
                    // and not ahead of the first.
                    const odb::Path_t* leg = nullptr;
                    for (auto p = route.begin(); p != route.end(); ++p)
                    {
                        if (leg != nullptr && link)
                        {
                            ++packets;
                            if (out != nullptr)
                            {
                                link->AcceptOdbPath(*leg);
                                out->Send(*link);
                            }
                        }
                        ++packets;
                        if (out != nullptr)
                        {
                            if (p->IsRouteNode())
                            {
                                point->AcceptOdbRouteNode(p->RouteNode());
                            }
                            else
                            {
                                const auto& key = p->RouteWaypoint().WaypointId();
                                const auto entry = db.wpt_find(key);
                                // A route may name a waypoint the database lacks. It is then sent
                                // with its key and default data, which keeps the packets in step
                                // with the count announced.
                                point->AcceptOdbWaypoint(
                                    key, entry == db.wpt_end() ? odb::Waypoint_t() : entry->second);
                            }
                            out->Send(*point);
                        }
                        // Each point carries the path that leads on from it, sent as a link just
                        // before the next point. The path of the last point is not sent.
                        leg = &p->Path();
                    }
                    return packets;
                });
}

void Channel_t::GetTracks(odb::Database_t& db, ioa::TransferProgress_t& progress)
{
    const auto [transfer, types] = Transfer({302, 301}, 2);
    const auto header = MakeTrackHeader(types[0]);
    const auto point = MakeTrackPoint(types[1]);
    const std::uint16_t count = StartReceiving(eTransferTracks);
    progress.Phase(Phase_t::eTracks, count);
    std::string text;
    odb::TrackId_t id(odb::Name_t(), odb::TrackType_t::UserTrack);
    odb::Track_t track;
    // The attributes of the track the header announced, for a track split at a segment.
    odb::Track_t fresh;
    // False until the first header; a point that comes earlier is refused as a bad frame.
    bool open = false;
    // Restarts at each header, so only the pieces of one announced track share it.
    unsigned int counter = 0;
    // Stores the points gathered so far, if there are some, and begins the next piece with the
    // header's attributes. With p1, p2 and then p3 marked as a new segment, p1 and p2 are stored
    // as one track and p3 opens another.
    const auto save = [&]
    {
        if (open && !track.empty())
            SaveTrack3XX(transfer, text, id, counter, track, db, mBadTracks);
        track = fresh;
    };
    for (std::uint16_t i = 0; i < count; ++i)
    {
        const iol::Frame_t frame = Link().Receive();
        if (frame.Id() == header->PacketId())
        {
            // Has to come before ProduceOdbTrack, which overwrites the text, id and attributes
            // that the finished track is saved with.
            save();
            header->AcceptFrame(frame);
            header->ProduceOdbTrack(text, id, fresh);
            track = fresh;
            open = true;
            counter = 0;
        }
        else if (frame.Id() == point->PacketId() && open)
        {
            point->AcceptFrame(frame);
            odb::Trackpoint_t trackpoint;
            bool newSegment = false;
            try
            {
                point->ProduceOdbTrackPoint(trackpoint, newSegment);
                // Saving before the push puts this point into the new piece. On the first point of
                // a track it splits nothing, because `track` is still empty.
                if (newSegment)
                    save();
                track.push_back(trackpoint);
            }
            catch (const TrackPositionUnknown_t& e)
            {
                // A point without a position is left out, but a segment that starts at it still
                // splits the track.
                if (e.NewSegment())
                    save();
            }
        }
        else
        {
            throw iol::BadFrame_t(frame, __FILE__, __LINE__);
        }
        progress.Completed(i + 1U);
    }
    save();
    EndReceiving(eTransferTracks);
}

void Channel_t::SendTracks(const odb::Database_t& db, ioa::TransferProgress_t& progress)
{
    const auto [transfer, types] = Transfer({302, 301}, 2);
    const auto header = MakeTrackHeader(types[0]);
    const auto point = MakeTrackPoint(types[1]);
    std::vector<odb::Database_t::trk_const_iterator> entries;
    for (auto it = db.trk_begin(); it != db.trk_end(); ++it)
        entries.push_back(it);
    SendRecords(Link(), eTransferTracks, entries, progress, Phase_t::eTracks,
                [&](const odb::Database_t::trk_const_iterator& it, iol::Link_t* out)
                {
                    if (out != nullptr)
                    {
                        header->AcceptOdbTrack(it->first, it->second);
                        out->Send(*header);
                        bool first = true;
                        for (const odb::Trackpoint_t& p : it->second)
                        {
                            // The header already begins the track, so its first point is not
                            // marked as a new segment even if the database has it so.
                            point->AcceptOdbTrackPoint(p, !first && p.mNewSegment);
                            out->Send(*point);
                            first = false;
                        }
                    }
                    // Must match what the sending branch puts out: the header and one packet for
                    // each point, so 251 for 250 points.
                    return 1 + it->second.size();
                });
}

void Channel_t::GetMaps(const std::wstring& path, ioa::TransferProgress_t& progress)
{
    const std::uint16_t count = StartReceiving(eTransferMaps);
    progress.Phase(Phase_t::eFileCopy, count);
    if (count > 0)
        win::SafeReplaceStream(
            path,
            [&](std::ostream& out)
            {
                // Also the offset the next packet must carry in its first four bytes: after one
                // with 100 bytes of data, the next has to say 100. A lost, repeated or swapped
                // block of data is noticed this way.
                std::uint64_t written = 0;
                for (std::uint16_t i = 0; i < count; ++i)
                {
                    const iol::Frame_t frame = Link().Receive();
                    const auto& bytes = frame.Data();
                    if (frame.Id() != gcFileData || bytes.size() < 4 ||
                        static_cast<std::uint32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 |
                                                   bytes[3] << 24) != written)
                        throw iol::BadFrame_t(frame, __FILE__, __LINE__);
                    // Compares with the room left instead of adding up. `written` never passes the
                    // limit, so the subtraction cannot wrap, and the size check above does the
                    // same for `bytes.size() - 4`.
                    if (bytes.size() - 4 > gcMaxMapSetBytes - written)
                        throw ioa::Exception_t(__FILE__, __LINE__,
                                               L"The unit's map-set file is larger than " +
                                                   std::to_wstring(gcMaxMapSetBytes) + L" bytes");
                    out.write(reinterpret_cast<const char*>(bytes.data() + 4),
                              static_cast<std::streamsize>(bytes.size() - 4));
                    written += bytes.size() - 4;
                    progress.Completed(i + 1U);
                }
            });
    // Runs for a count of 0 too, as that transfer also closes with an end packet.
    EndReceiving(eTransferMaps);
}

void Channel_t::GetWaypointCategoryNames(ioa::TransferProgress_t& progress)
{
    const std::uint16_t count = StartReceiving(eTransferCategoryNames);
    progress.Phase(Phase_t::eWaypointCategoryNames, count);
    // Collected locally so that a transfer that fails midway leaves the channel's earlier names as
    // they were.
    std::array<std::wstring, gcCategoryCount> names;
    for (std::uint16_t i = 0; i < count; ++i)
    {
        const iol::Frame_t frame = Link().Receive();
        const auto& bytes = frame.Data();
        // Three bytes are the least: two of index and the terminator of an empty name.
        if (frame.Id() != gcCategoryName || bytes.size() < 3 || bytes.back() != 0)
            throw iol::BadFrame_t(frame, __FILE__, __LINE__);
        const std::size_t index = bytes[0] | bytes[1] << 8;
        if (index >= gcCategoryCount)
            throw iol::BadFrame_t(frame, __FILE__, __LINE__);
        // Drops the index and the terminator: 2, 0, 'C', 'a', 'r', 0 sets names[2], category 3, to
        // "Car". A repeated index overwrites the earlier name.
        names[index] = glo::FromUtf8(std::string(bytes.begin() + 2, bytes.end() - 1));
        progress.Completed(i + 1U);
    }
    EndReceiving(eTransferCategoryNames);
    mCategoryNames = names;
}
} // namespace iog
