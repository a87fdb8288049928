#pragma once
// Recordings for the tests of the index, the reader and the import, written with the tests'
// own RSD writer: a header region describing the channels, then one chunk a ping.

#include "snr_RsdBytes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace snrtest
{
struct Ping_t
{
    std::uint32_t channel = 1;
    std::uint32_t time = 0;
    std::uint32_t state = 2;
    std::int32_t lat = gcNoPosition;
    std::int32_t lon = gcNoPosition;
    std::int32_t drawnBottomDepth = 0;
    std::uint8_t gain = 0;
    // The data area's size; the column header is padded with zeros up to it.
    std::uint16_t dataSize = 100;
    // A column header that does not decode.
    bool damaged = false;
    std::vector<std::uint16_t> samples;
};

inline Ping_t Ping(std::uint32_t channel, std::uint32_t time, std::uint32_t state = 2,
                   std::int32_t lat = gcNoPosition, std::int32_t lon = gcNoPosition)
{
    Ping_t ping;
    ping.channel = channel;
    ping.time = time;
    ping.state = state;
    ping.lat = lat;
    ping.lon = lon;
    return ping;
}

inline std::vector<Channel_t> Channels(std::initializer_list<std::uint32_t> ids)
{
    std::vector<Channel_t> channels;
    for (std::uint32_t id : ids)
    {
        channels.emplace_back();
        channels.back().channelId = id;
    }
    return channels;
}

inline Bytes_t PingChunk(const Ping_t& ping)
{
    SonarData_t data;
    data.channelId = ping.channel;
    data.drawnBottomDepth = ping.drawnBottomDepth;
    data.gain = ping.gain;
    data.lat = ping.lat;
    data.lon = ping.lon;
    data.omitField = ping.damaged ? 7 : -1;
    data.sampleCnt = static_cast<std::uint32_t>(ping.samples.size());
    Bytes_t bytes = SonarData(data);
    for (std::uint16_t sample : ping.samples)
        bytes.insert(bytes.end(),
                     {static_cast<std::uint8_t>(sample), static_cast<std::uint8_t>(sample >> 8)});
    bytes.resize(ping.dataSize, 0);
    ChunkHeader_t header;
    header.state = ping.state;
    header.channelId = ping.channel;
    header.recordingTimeMs = ping.time;
    return Chunk(header, bytes);
}

struct Recording_t
{
    std::vector<Channel_t> channels;
    std::vector<Ping_t> pings;
    std::uint32_t date = 0;
};

// The chunks' offsets go into the channels' first-chunk offsets.
inline Bytes_t RecordingBytes(Recording_t recording)
{
    Bytes_t chunks;
    for (Channel_t& channel : recording.channels)
        channel.firstChunkOffset = 0;
    std::vector<std::int64_t> offsets;
    for (const Ping_t& ping : recording.pings)
    {
        offsets.push_back(static_cast<std::int64_t>(gcHeaderRegion + chunks.size()));
        const Bytes_t chunk = PingChunk(ping);
        chunks.insert(chunks.end(), chunk.begin(), chunk.end());
    }
    for (Channel_t& channel : recording.channels)
        for (std::size_t i = 0; i < recording.pings.size(); ++i)
            if (recording.pings[i].channel == channel.channelId && channel.firstChunkOffset == 0)
                channel.firstChunkOffset = offsets[i];
    for (Channel_t& channel : recording.channels)
        if (channel.firstChunkOffset == 0)
            channel.firstChunkOffset = static_cast<std::int64_t>(gcHeaderRegion + chunks.size());
    return Cat(
        {HeaderRegion(FileHeader(recording.channels, gcFileMagic, 0, recording.date)), chunks});
}

// One channel of n pings 1 s apart, each with a position.
inline Recording_t Pings(std::uint32_t n, std::uint32_t date = 0)
{
    Recording_t recording{Channels({1}), {}, date};
    for (std::uint32_t i = 0; i < n; ++i)
        recording.pings.push_back(Ping(1, i * 1000, 2, static_cast<std::int32_t>(i), 7));
    return recording;
}
} // namespace snrtest
