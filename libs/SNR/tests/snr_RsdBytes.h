/*
 * Builds recordings from the inside out: integer encoders feed Field, Field feeds Message, and
 * messages closed by WithCrc become chunk headers and file headers. The builders return new byte
 * vectors and share no state, so a test can change one value and still get matching checksums
 * around it. Chunk derives sizes and checksums from its data, while the smaller builders write
 * what they are given, even if it is inconsistent. A recording is a HeaderRegion with chunks
 * behind it, which WriteFile puts on disk.
 */
#pragma once
// Writes RSD records and files byte by byte for tests, independently of the serializer:
// LEB128 and zigzag integers, flexmsg tags and lengths, and the files' CRC-32 through zlib.

#include "TST/tst_LeBytes.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace snrtest
{
using Bytes_t = std::vector<std::uint8_t>;

constexpr std::uint32_t gcFileMagic = 0x7C4B26D9u;
constexpr std::uint32_t gcChunkMagic = 0xB7E9DA86u;
constexpr std::uint32_t gcFooterMagic = 0xBCAC8EF9u;
constexpr std::size_t gcHeaderRegion = 20480;
constexpr std::int32_t gcNoPosition = static_cast<std::int32_t>(0x80000000u);

// The recordings' CRC-32: register from 0, final complement (zlib's from all ones).
inline std::uint32_t SonarCrc(const Bytes_t& bytes)
{
    // zlib complements the start value it is given, so passing all ones makes the register begin
    // at 0.
    return static_cast<std::uint32_t>(
        crc32(0xFFFFFFFFul, bytes.data(), static_cast<uInt>(bytes.size())));
}

// Seven bits per byte, lowest first, with the top bit set while more bytes follow: 300 becomes AC
// 02. The loop runs at least once, so 0 still gives one byte.
inline Bytes_t Uleb(std::uint64_t value)
{
    Bytes_t out;
    do
    {
        std::uint8_t byte = value & 0x7F;
        value >>= 7;
        out.push_back(value != 0 ? byte | 0x80 : byte);
    } while (value != 0);
    return out;
}

// Maps small magnitudes of either sign to small numbers, which keeps their encoding short: 0, -1,
// 1, -2 become 0, 1, 2, 3. The shift is done unsigned, so the lowest 32-bit value also works.
inline Bytes_t Zigzag(std::int32_t value)
{
    const auto v = static_cast<std::uint32_t>(value);
    return Uleb((v << 1) ^ (value < 0 ? 0xFFFFFFFFu : 0u));
}

inline Bytes_t Le(std::uint64_t value, int bytes)
{
    return tst::LeBytes_t().Le(value, bytes).Vector();
}

inline Bytes_t Cat(std::initializer_list<Bytes_t> parts)
{
    Bytes_t out;
    for (const Bytes_t& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// A flexmsg field: the tag (length in bits 0-2, or 7 and the length behind), the content.
inline Bytes_t Field(std::uint32_t id, const Bytes_t& content)
{
    // 7 is the mark for a separate length, so content of exactly 7 bytes already takes the long
    // form. Id 3 with 4 bytes gets the tag 28, that is 3 * 8 + 4.
    const auto length = static_cast<std::uint32_t>(content.size());
    if (length < 7)
        return Cat({Uleb(id << 3 | length), content});
    return Cat({Uleb(id << 3 | 7), Uleb(length), content});
}

// A flexmsg: the field count, the fields.
inline Bytes_t Message(std::initializer_list<Bytes_t> fields)
{
    // Only the number of fields is written, not their ids or a total length; a caller may leave
    // ids out, as FileHeader does with 4.
    Bytes_t out = Uleb(fields.size());
    for (const Bytes_t& field : fields)
        out.insert(out.end(), field.begin(), field.end());
    return out;
}

// The checksum covers everything passed in, so it has to be added last; bytes appended afterwards,
// such as the zeros of HeaderRegion, are outside it.
inline Bytes_t WithCrc(const Bytes_t& bytes)
{
    return Cat({bytes, Le(SonarCrc(bytes), 4)});
}

// A switched record: selector, member length, member.
inline Bytes_t Switched(std::uint32_t selector, const Bytes_t& member)
{
    return Cat({Uleb(selector), Uleb(member.size()), member});
}

// Channel 1 gives the three bytes 01 01 01: selector, length, id.
inline Bytes_t DataInfo(std::uint32_t channelId)
{
    return Switched(1, Uleb(channelId));
}

// The values go out as they are. In particular, sampleCnt is not derived from any samples, so the
// caller has to make it fit.
struct SonarData_t
{
    std::uint32_t channelId = 1;
    std::int32_t bottomDepth = 0;
    std::int32_t drawnBottomDepth = 0;
    std::int32_t firstSampleDepth = 0;
    std::int32_t lastSampleDepth = 0;
    std::uint8_t gain = 0;
    std::uint32_t sampleStatus = 0;
    std::uint32_t sampleCnt = 0;
    std::uint8_t shadeAvail = 0;
    std::int32_t lat = 0;
    std::int32_t lon = 0;
    float waterTemperature = 0.0f;
    int omitField = -1; // the id of a field left out
};

inline Bytes_t SonarData(const SonarData_t& d)
{
    std::uint32_t temperature = 0;
    static_assert(sizeof temperature == sizeof d.waterTemperature);
    // Copies the bit pattern of the float, so that Le can write it like an integer.
    std::memcpy(&temperature, &d.waterTemperature, 4);
    // The position in this array has to equal the field id, because the loop below uses one number
    // for both. Depths are zigzag integers of varying length, while latitude and longitude take
    // four fixed bytes.
    const Bytes_t fields[] = {Field(0, Uleb(d.channelId)),
                              Field(1, Zigzag(d.bottomDepth)),
                              Field(2, Zigzag(d.drawnBottomDepth)),
                              Field(3, Zigzag(d.firstSampleDepth)),
                              Field(4, Zigzag(d.lastSampleDepth)),
                              Field(5, Le(d.gain, 1)),
                              Field(6, Uleb(d.sampleStatus)),
                              Field(7, Le(d.sampleCnt, 4)),
                              Field(8, Le(d.shadeAvail & 1, 1)),
                              Field(9, Le(static_cast<std::uint32_t>(d.lat), 4)),
                              Field(10, Le(static_cast<std::uint32_t>(d.lon), 4)),
                              Field(11, Le(temperature, 4))};
    Bytes_t body;
    std::uint32_t count = 0;
    // The count is known only after the loop, so the body is collected first. Leaving a field out
    // lowers the count too: the message stays well formed with 11 fields and merely lacks that
    // one.
    for (int id = 0; id < 12; ++id)
        if (id != d.omitField)
        {
            body.insert(body.end(), fields[id].begin(), fields[id].end());
            ++count;
        }
    return Cat({Uleb(count), body});
}

// Samples as 16-bit little-endian values.
inline Bytes_t Samples(std::initializer_list<std::uint16_t> samples)
{
    Bytes_t out(samples.size() * 2);
    std::size_t at = 0;
    for (std::uint16_t sample : samples)
    {
        out[at++] = static_cast<std::uint8_t>(sample);
        out[at++] = static_cast<std::uint8_t>(sample >> 8);
    }
    return out;
}

struct ChunkHeader_t
{
    std::uint32_t magic = gcChunkMagic;
    std::uint32_t state = 2;
    std::uint32_t channelId = 1;
    std::uint32_t sequenceCount = 0;
    std::uint32_t dataCrc = 0;
    std::uint16_t dataSize = 0;
    std::uint32_t recordingTimeMs = 0;
};

// The length depends on the values, since state and channel id are LEB128. With both below 128,
// the nested message in field 1 has 7 bytes and needs the long form, and the whole header has 37
// bytes with its checksum.
inline Bytes_t ChunkHeader(const ChunkHeader_t& h)
{
    return WithCrc(
        Message({Field(0, Le(h.magic, 4)),
                 Field(1, Message({Field(0, Uleb(h.state)), Field(1, DataInfo(h.channelId))})),
                 Field(2, Le(h.sequenceCount, 4)), Field(3, Le(h.dataCrc, 4)),
                 Field(4, Le(h.dataSize, 2)), Field(5, Le(h.recordingTimeMs, 4))}));
}

// Always 12 bytes: magic, chunk size and checksum, four each. Chunk relies on this length.
inline Bytes_t Footer(std::uint32_t chunkSize, std::uint32_t magic = gcFooterMagic)
{
    return WithCrc(Cat({Le(magic, 4), Le(chunkSize, 4)}));
}

// A whole chunk: header (data_size and data_crc from the data), data, footer.
inline Bytes_t Chunk(ChunkHeader_t header, const Bytes_t& data)
{
    // header is a copy, so the caller's values stay as they were, and a size or checksum set there
    // is overwritten. The size field has 16 bits, which limits data to 65,535 bytes.
    header.dataSize = static_cast<std::uint16_t>(data.size());
    header.dataCrc = SonarCrc(data);
    const Bytes_t head = ChunkHeader(header);
    // The chunk size includes the footer itself: a 37-byte header with 10 bytes of data gives 37 +
    // 10 + 12 = 59.
    return Cat({head, data, Footer(static_cast<std::uint32_t>(head.size() + data.size() + 12))});
}

struct Channel_t
{
    std::uint32_t channelId = 1;
    std::int64_t firstChunkOffset = 20480;
    std::uint32_t transducerPort = 0;
    std::vector<std::int32_t> gainTable;
};

inline Bytes_t ChannelInformation(const Channel_t& c)
{
    // The table is a LEB128 count followed by four bytes per entry, so three gains take 13 bytes.
    Bytes_t gains = Uleb(c.gainTable.size());
    for (std::int32_t gain : c.gainTable)
        gains = Cat({gains, Le(static_cast<std::uint32_t>(gain), 4)});
    const Bytes_t dps =
        Message({Field(0, Uleb(c.transducerPort)),
                 Field(1, Message({Field(0, Uleb(0)), Field(1, Uleb(0)), Field(2, Uleb(0))})),
                 Field(2, Uleb(0)), Field(3, gains)});
    return Message({Field(0, DataInfo(c.channelId)),
                    Field(1, Le(static_cast<std::uint64_t>(c.firstChunkOffset), 8)),
                    Field(2, Switched(1, dps))});
}

// claimedCount, when given, is written as the header's channel count in place of the real one.
inline Bytes_t FileHeader(const std::vector<Channel_t>& channels, std::uint32_t magic = gcFileMagic,
                          std::uint16_t formatVersion = 0, std::uint32_t recordingTime = 0,
                          std::optional<std::uint32_t> claimedCount = std::nullopt)
{
    Bytes_t array = Uleb(channels.size());
    for (const Channel_t& channel : channels)
        array = Cat({array, ChannelInformation(channel)});
    const Bytes_t information = Message({Field(0, Le(0, 2)), Field(1, Le(0, 4)), Field(2, Le(0, 2)),
                                         Field(3, Le(recordingTime, 4))});
    // claimedCount changes field 2 only; the array in field 6 keeps its real count, so the two can
    // be made to disagree under a valid checksum.
    return WithCrc(Message({Field(0, Le(magic, 4)), Field(1, Le(formatVersion, 2)),
                            Field(2, Le(claimedCount.value_or(channels.size()), 4)),
                            Field(3, Le(16, 1)), Field(5, information), Field(6, array)}));
}

// The header record padded with zeros to the 20,480-byte header region.
inline Bytes_t HeaderRegion(const Bytes_t& header)
{
    Bytes_t region = header;
    // The header has to fit into the region, as resize would cut off a longer one.
    region.resize(gcHeaderRegion, 0);
    return region;
}

inline void WriteFile(const std::string& path, const Bytes_t& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}
} // namespace snrtest
