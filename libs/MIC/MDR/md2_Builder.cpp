// The builder's frame: the output, the header, the map ids, the tables written from the lists
// the walks collect, the feature names and their index, and progress.
#include "MIC/MDR/md2_Builder.h"

#include "UNT/MDB/core/mdb_Fuzzy.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/index/mdb_MdrLabels.h"
#include "UNT/MDB/index/mdb_MdrRecords.h"
#include "WIN/win_FileException.h"
#include "WIN/win_SafeReplace.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace
{
// Where the header's fields lie.
constexpr std::uint32_t gcMd2AtMapIds = 11;
// A full descriptor takes 16 bytes (offset, size, record size, flags), so the one at 75 ends where
// the part number begins and the one at 220 ends at 236, the header's size.
constexpr std::uint32_t gcMd2AtCityTbl = 75;
constexpr std::uint32_t gcMd2AtPartNumber = 91;
constexpr std::uint32_t gcMd2AtVersion = 104;
constexpr std::uint32_t gcMd2AtCityLlocAccel = 108;
constexpr std::uint32_t gcMd2AtStateTbl = 124;
constexpr std::uint32_t gcMd2AtCntryTbl = 140;
constexpr std::uint32_t gcMd2AtStateLlocAccel = 156;
constexpr std::uint32_t gcMd2AtCntryLlocAccel = 172;
constexpr std::uint32_t gcMd2AtCityAccel = 188;
constexpr std::uint32_t gcMd2AtFeatNames = 204;
constexpr std::uint32_t gcMd2AtFeatNdx = 220;
constexpr char gcMd2PartNumber[] = "000-00000-00";
// Label options: the map's own encoding, base characters.
constexpr std::uint32_t gcMd2NameOptions = 0x900000;
// Bytes gathered before they go to the file.
constexpr std::size_t gcMd2WriteBlock = 64 * 1024;

// localtime_r fills the caller's struct, so no static buffer is shared; a false answer makes
// init_hdr() throw rather than write a header without a date.
bool Md2SystemLocalTime(std::tm* now)
{
    const std::time_t seconds = std::time(nullptr);
    return seconds != static_cast<std::time_t>(-1) && localtime_r(&seconds, now) != nullptr;
}
} // namespace

namespace md2
{
builder_t::builder_t(const MDB_mdr_work_area_type& wa) : m_wa(wa), m_clock(Md2SystemLocalTime)
{
    // With an empty string table the walks gather no city or area prefixes, and build() stops
    // after the country bits.
    m_no_label_section = m_wa.str_tbl.size == 0;
    // Summed in 64 bits because four 32-bit counts can overflow 32; the result is clamped when it
    // is stored.
    std::uint64_t total = std::uint64_t{m_wa.street_tbl.count} + m_wa.city_lloc_tbl.count +
                          m_wa.state_lloc_tbl.count + m_wa.cntry_lloc_tbl.count;
    if ((m_wa.city_lloc_tbl.flags & 0x40000) != 0)
        total += m_wa.state_lloc_tbl.count != 0 ? 3 * std::uint64_t{m_wa.state_lloc_tbl.count}
                                                : 5 * std::uint64_t{m_wa.cntry_lloc_tbl.count};
    m_progress_total = static_cast<std::uint32_t>(std::min<std::uint64_t>(total, 0xFFFFFFFF));
}

// Each table is appended at m_position while its offset goes into the header in memory, so the
// header is complete only at the end. The walks must run before the tables made from the lists
// they fill.
void builder_t::build(const std::wstring& path, Progress_t progress, void* context)
{
    m_progress = progress;
    m_context = context;
    m_progress_count = 0;
    const auto steps = [this](int fd)
    {
        m_fd = fd;
        m_position = 0;
        m_pending.clear();
        // Resets m_fd however the steps end, by return or by exception, so the descriptor is not
        // kept beyond the callback it was lent to.
        struct Closed_t
        {
            int& fd;
            ~Closed_t() { fd = -1; }
        } closed{m_fd};
        // Zero percent is reported before any work, which lets the caller cancel at once;
        // add_progress() then speaks up only from 1 percent on.
        if (m_progress != nullptr && !m_progress(0, m_context))
            throw mdr::Exception_t(__FILE__, __LINE__, "User Cancellation");
        m_last_percent = 0;
        init_hdr();
        // Holds the header's place, so the first table starts at byte 236; the offsets in it are
        // still zero here.
        write(m_header.data(), m_header.size());
        pack_map_id_tbl();
        pack_city_lloc_body_ndx_tbl();
        pack_city_tbl();
        pack_accel_tbl(m_city_lloc_accel_list, gcMd2AtCityLlocAccel);
        pack_area_lloc_body_ndx_tbl(false);
        pack_area_lloc_body_ndx_tbl(true);
        if (!m_no_label_section)
        {
            pack_area_tbl(false);
            pack_accel_tbl(m_state_lloc_accel_list, gcMd2AtStateLlocAccel);
            pack_area_tbl(true);
            pack_accel_tbl(m_cntry_lloc_accel_list, gcMd2AtCntryLlocAccel);
            pack_accel_tbl(m_city_accel_list, gcMd2AtCityAccel);
            pack_feat_ndx_tbl();
        }
        // Must come before the header is rewritten: in a file below 64 KiB the provisional header
        // is still in the buffer, and flushing it later would overwrite the final one.
        flush();
        rewrite_header();
    };
    try
    {
        win::SafeReplace(path, steps);
    }
    catch (const win::FileError_t& e)
    {
        // flush() already turns its own write failures into mdr::Exception_t, so a FileError_t
        // that gets here comes from the replacing itself.
        throw mdr::Assert_t(__FILE__, __LINE__, std::string("MD2 index: ") + e.what());
    }
}

void builder_t::init_hdr()
{
    m_header.fill(0);
    m_header[0] = gcMd2HeaderSize & 0xFF;
    m_header[1] = gcMd2HeaderSize >> 8;
    std::tm now{};
    if (m_clock == nullptr || !m_clock(&now))
        throw mdr::Assert_t(__FILE__, __LINE__, "MD2 index: no clock for the header's date");
    // tm_year counts from 1900 and tm_mon from 0. The year is stored low byte first: 2024 is
    // 0x07E8 and becomes E8 07.
    const auto year = static_cast<std::uint32_t>(now.tm_year + 1900);
    m_header[4] = year & 0xFF;
    m_header[5] = (year >> 8) & 0xFF;
    m_header[6] = static_cast<std::uint8_t>(now.tm_mon + 1);
    m_header[7] = static_cast<std::uint8_t>(now.tm_mday);
    m_header[8] = static_cast<std::uint8_t>(now.tm_hour);
    m_header[9] = static_cast<std::uint8_t>(now.tm_min);
    m_header[10] = static_cast<std::uint8_t>(now.tm_sec);
    // sizeof takes the terminating zero along: 13 bytes from 91 to 103, ending just before the
    // version byte.
    std::memcpy(m_header.data() + gcMd2AtPartNumber, gcMd2PartNumber, sizeof gcMd2PartNumber);
    m_header[gcMd2AtVersion] = 2;
}

void builder_t::pack_map_id_tbl()
{
    const MDB_mdr_tbl_type& maps = m_wa.map_tbl;
    // Flag bit 0: no label section, so no tables after the country body-change bits.
    put_descriptor(gcMd2AtMapIds, 4 * maps.count, 4, m_no_label_section ? 1 : 0);
    // Only the first four bytes of each map record are copied, but the step between records is the
    // table's own record size, which may be larger. A size below four is refused before anything
    // is read.
    for (std::uint32_t n = 0; n < maps.count; ++n)
    {
        std::uint8_t id[4];
        if (maps.rec_size < sizeof id ||
            mdb_mdr_read(&m_wa, m_wa.mdr_file, maps.offset + n * std::uint32_t{maps.rec_size}, id,
                         sizeof id) != 0)
            throw mdr::Exception_t(__FILE__, __LINE__, "Error reading map record");
        write(id, sizeof id);
    }
}

void builder_t::pack_city_tbl()
{
    put_descriptor(gcMd2AtCityTbl, 8 * static_cast<std::uint32_t>(m_city_list.size()), 8, 3);
    // Entries carry no city number; city n is simply the nth entry. A list of another length would
    // shift cities onto wrong entries, so the build fails instead.
    if (m_city_list.size() != m_wa.city_tbl.count)
        throw mdr::Exception_t(__FILE__, __LINE__,
                               "The number of MD2 cities does not match the number of MDR cities");
    for (const MDB_md2_city_type& city : m_city_list)
    {
        write_u32(city.first_bit);
        write_u32(city.accel);
    }
    m_city_list.clear();
}

void builder_t::pack_area_tbl(bool country)
{
    std::vector<MDB_md2_state_type>& list = country ? m_cntry_list : m_state_list;
    // The walk leaves the list empty when there are no spell records or no street-location
    // records; the descriptor then stays all zero.
    if (list.empty())
        return;
    put_descriptor(country ? gcMd2AtCntryTbl : gcMd2AtStateTbl,
                   4 * static_cast<std::uint32_t>(list.size()), 4, 2);
    const std::uint32_t count = country ? m_wa.cntry_spell_tbl.count : m_wa.state_spell_tbl.count;
    if (list.size() != count)
        throw mdr::Exception_t(
            __FILE__, __LINE__,
            country ? "The number of MD2 countries does not match the number of MDR countries"
                    : "The number of MD2 states does not match the number of MDR states");
    for (const MDB_md2_state_type& area : list)
        write_u32(area.accel);
    list.clear();
}

// Entries are 7 bytes: three of prefix, padded with zeros, then the index. Prefix "AB" with index
// 5 becomes 41 42 00 05 00 00 00. An empty list leaves its descriptor zero.
void builder_t::pack_accel_tbl(std::vector<md2_accel_type>& list, std::uint32_t at)
{
    if (!list.empty())
    {
        put_descriptor(at, 7 * static_cast<std::uint32_t>(list.size()), 7, 3);
        for (const md2_accel_type& entry : list)
        {
            std::uint8_t prefix[3] = {};
            std::memcpy(prefix, entry.prefix.data(), std::min<std::size_t>(entry.prefix.size(), 3));
            write(prefix, sizeof prefix);
            write_u32(entry.index);
        }
    }
    list.clear();
}

// Bits have no record size or flags, so the header gets only an offset and a size. The size is in
// bytes, padding included: 10 bits give 2.
void builder_t::pack_bit_tbl(std::vector<std::uint8_t>& bytes, std::uint32_t at)
{
    put_u32(at, static_cast<std::uint32_t>(m_position));
    put_u32(at + 4, static_cast<std::uint32_t>(bytes.size()));
    write(bytes.data(), bytes.size());
}

// Names are written back to back without terminators, and the index follows them, so it is held in
// memory until the last name is out. "Park" from record 1 and "Zoo" from record 3 give the entries
// (0, 1) and (4, 3) and a names size of 7.
void builder_t::pack_feat_ndx_tbl()
{
    put_u32(gcMd2AtFeatNames, static_cast<std::uint32_t>(m_position));
    std::vector<std::pair<std::uint32_t, std::uint32_t>> index;
    std::uint32_t names_size = 0;
    // Optional rather than 0, so that a first feature whose string offset is 0 is not taken for a
    // repeat.
    std::optional<std::uint32_t> previous;
    for (std::uint32_t n = 1; n <= m_wa.feat_tbl.count; ++n)
    {
        MDB_mdr_ufeat_type feature;
        if (MDB_mdr_get_feat(&m_wa, &feature, n) != MDB_STATUS_SUCCESS)
            throw mdr::Exception_t(__FILE__, __LINE__, "Error reading feature record");
        // Only neighbours are compared: string offsets 10, 10, 20, 10 keep records 1, 3 and 4.
        if (previous == feature.str_offset)
            continue;
        previous = feature.str_offset;
        char name[152];
        std::uint32_t offset = feature.str_offset;
        if (MDB_mdr_get_lbl(&m_wa, &offset, MDB_MDR_LBL_STRING, name, sizeof name,
                            gcMd2NameOptions) != 0)
            throw mdr::Exception_t(__FILE__, __LINE__, "Error reading feature name");
        (void)mdb_fzy_strip_whitespace(name);
        const std::size_t length = std::strlen(name);
        // A name with nothing left after stripping gets no index entry, since it would share its
        // offset with the next name.
        if (length == 0)
            continue;
        index.emplace_back(names_size, n);
        write(name, length);
        names_size += static_cast<std::uint32_t>(length);
    }
    put_u32(gcMd2AtFeatNames + 4, names_size);
    if (index.empty())
        return;
    put_descriptor(gcMd2AtFeatNdx, 8 * static_cast<std::uint32_t>(index.size()), 8, 0);
    for (const auto& [offset, feature] : index)
    {
        write_u32(offset);
        write_u32(feature);
    }
}

std::string builder_t::name_prefix(const char* name)
{
    // Stripping works on a copy because the caller still needs the full name to compare with the
    // next street. The array starts zeroed and at most 151 bytes are copied, so it stays
    // terminated.
    std::array<char, 152> stripped{};
    std::strncpy(stripped.data(), name, stripped.size() - 1);
    (void)mdb_fzy_strip_whitespace(stripped.data());
    return std::string(stripped.data(), strnlen(stripped.data(), 3));
}

void builder_t::write(const void* bytes, std::size_t count)
{
    // Every offset of the file is 32 bits wide.
    if (m_position + count > 0xFFFFFFFF)
        throw mdr::Exception_t(__FILE__, __LINE__,
                               "MD2 index: the file would pass 4 GiB at byte " +
                                   std::to_string(m_position));
    const auto* b = static_cast<const std::uint8_t*>(bytes);
    m_pending.insert(m_pending.end(), b, b + count);
    // Counts buffered bytes too, so an offset taken from m_position is right even before the bytes
    // reach the file.
    m_position += count;
    if (m_pending.size() >= gcMd2WriteBlock)
        flush();
}

void builder_t::write_u32(std::uint32_t value)
{
    // Low byte first whatever the host's byte order: 0x12345678 is written as 78 56 34 12.
    const std::uint8_t bytes[4] = {
        static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
        static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
    write(bytes, sizeof bytes);
}

void builder_t::flush()
{
    try
    {
        win::WriteAll(
            m_fd,
            std::string_view(reinterpret_cast<const char*>(m_pending.data()), m_pending.size()),
            L"MD2");
    }
    catch (const win::FileError_t& e)
    {
        throw mdr::Exception_t(__FILE__, __LINE__, std::string("MD2 index: ") + e.what());
    }
    m_pending.clear();
}

void builder_t::rewrite_header()
{
    std::size_t done = 0;
    while (done < m_header.size())
    {
        // pwrite may write less than asked, so the loop goes on from `done`. An interrupted call
        // is repeated; a result of 0 counts as failure, as it could otherwise loop forever.
        const ssize_t n = ::pwrite(m_fd, m_header.data() + done, m_header.size() - done,
                                   static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw mdr::Exception_t(__FILE__, __LINE__,
                                   "MD2 index: cannot write the header at byte " +
                                       std::to_string(done));
        done += static_cast<std::size_t>(n);
    }
}

// Call it just before writing the table's first byte: it takes the current position as the table's
// start.
void builder_t::put_descriptor(std::uint32_t at, std::uint32_t size, std::uint32_t rec_size,
                               std::uint32_t flags)
{
    put_u32(at, static_cast<std::uint32_t>(m_position));
    put_u32(at + 4, size);
    put_u32(at + 8, rec_size);
    put_u32(at + 12, flags);
}

// Changes only the header in memory; rewrite_header() brings it to the file.
void builder_t::put_u32(std::uint32_t at, std::uint32_t value)
{
    for (std::uint32_t i = 0; i < 4; ++i)
        m_header[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void builder_t::add_progress()
{
    ++m_progress_count;
    if (m_progress == nullptr || m_progress_total == 0)
        return;
    // Past the total (block references counted more than estimated) it stays at 100.
    const float share = static_cast<float>(m_progress_count) / static_cast<float>(m_progress_total);
    // The cap comes before the cast because a percentage above 255 would not fit the byte. The
    // cast cuts off fractions: 199 of 200 units is still 99.
    const auto percent = static_cast<std::uint8_t>(std::min(share * 100.0f, 100.0f));
    if (percent != m_last_percent)
        report(percent);
}

void builder_t::report(std::uint8_t percent)
{
    m_last_percent = percent;
    // The exception unwinds through the walk and build(). m_progress is not null here, since
    // add_progress() returns early without a callback.
    if (!m_progress(percent, m_context))
        throw mdr::Exception_t(__FILE__, __LINE__, "User Cancellation");
}
} // namespace md2
