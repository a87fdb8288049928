// The trimmer's input and output, map ids and record numbers, accelerator and feature-list
// tables.
#include "MIC/MDR/mdr_Trimmer.h"

#include "UNT/MDB/core/mdb_LittleEndian.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UTL/utl_bit_buffer.h"

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace mdr
{
namespace
{
// A record-number block has room for this many bytes, its length field included.
constexpr std::uint32_t kMdrRnmBlockRoom = 70;
// The room follows from the last field: a 2-byte length, a 4-byte list offset at 2 and a 4-byte
// count at 6 make 10 bytes. In the first block the last count stands at 66, which makes 70.
constexpr std::uint32_t kMdrRnm2BlockRoom = 10;
// Offsets in a record-number block of each kind's list offset and count (kinds 0-8; 1 shares
// the count of 0).
constexpr std::uint32_t kMdrKindListAt[9] = {2, 10, 14, 22, 30, 38, 46, 54, 62};
// From kind 2 on, offset and count take 8 bytes together, so kind 3 has its list offset at 22 and
// its count at 26. Both arrays are indexed by kind and must stay in step with kMdrKindTable.
constexpr std::uint32_t kMdrKindCountAt[9] = {6, 6, 18, 26, 34, 42, 50, 58, 66};
// Source table descriptor of each kind.
constexpr std::uint32_t kMdrKindTable[9] = {hdr::kFeat,      hdr::kFeat,      hdr::kStreet,
                                            hdr::kCity,      hdr::kPcode,     hdr::kCityLloc,
                                            hdr::kStateLloc, hdr::kCntryLloc, hdr::kPcodeFndr};

// Width index of a kind: kinds 0 and 1 share the first.
unsigned MdrWidthSlot(unsigned kind)
{
    // Kinds 0 and 1 both number feature records and therefore have one width. Kind 2 gets slot 1
    // and kind 8 slot 7, eight slots in all.
    return kind == 0 ? 0 : kind - 1;
}

// Sorts a list of distinct record numbers, none far beyond the list's length, by marking them
// in a bit set; false, the list unchanged, where a number comes twice or lies far beyond.
bool MarkSort(std::vector<std::uint32_t>& list)
{
    // The list must not be empty, as the result of max_element is read at once. MergeRuns calls
    // this with two runs or more.
    const std::uint32_t top = *std::max_element(list.begin(), list.end());
    // This bounds the bit set by the length of the list. For 100 numbers a top of 6463 is accepted
    // (6463 / 64 = 100), while 6464 is refused.
    if (top / 64 > list.size())
        return false;
    std::vector<std::uint64_t> marks(top / 64 + 1, 0);
    for (const std::uint32_t v : list)
    {
        std::uint64_t& word = marks[v / 64];
        const std::uint64_t bit = std::uint64_t{1} << (v % 64);
        if ((word & bit) != 0)
            return false;
        word |= bit;
    }
    // The list is overwritten only after each number has been marked, so the early return above
    // leaves it as it was. The numbers being distinct, there are as many marks as entries and the
    // output fills the list exactly.
    auto out = list.begin();
    // The lowest set bit is turned into a number and then cleared by word & (word - 1). Bits 1 and
    // 3 in the second word give 64 + 1 = 65 and 64 + 3 = 67.
    for (std::size_t i = 0; i < marks.size(); ++i)
        for (std::uint64_t word = marks[i]; word != 0; word &= word - 1)
            *out++ = static_cast<std::uint32_t>(i * 64 + std::countr_zero(word));
    return true;
}

// Sorts a list made of runs that begin at the given positions (rising): a run not sorted yet
// is sorted, runs already in order with the one before join it; then, unless marking sorts
// the list, neighbouring runs are merged pass by pass into a second list until one is left.
void MergeRuns(std::vector<std::uint32_t>& list, const std::vector<std::size_t>& starts)
{
    std::vector<std::size_t> runs;
    runs.reserve(starts.size() + 1);
    for (std::size_t i = 0; i < starts.size(); ++i)
    {
        const std::size_t begin = starts[i];
        const std::size_t end = i + 1 < starts.size() ? starts[i + 1] : list.size();
        // An empty run has no first number to compare. Passing over it also keeps list[begin]
        // below within the list.
        if (begin == end)
            continue;
        if (!std::is_sorted(list.begin() + begin, list.begin() + end))
            std::sort(list.begin() + begin, list.begin() + end);
        // Runs 1 4, then 4 9, then 2 3: the second joins the first because 4 is not above 4, the
        // third opens a new run because 9 is above 2. A recorded run means that begin is at least
        // 1, so list[begin - 1] exists.
        if (runs.empty() || list[begin - 1] > list[begin])
            runs.push_back(begin);
    }
    // The list's length closes the last run. An empty list thus leaves one entry and a list in
    // order two, and neither needs merging.
    runs.push_back(list.size());
    if (runs.size() <= 2 || MarkSort(list))
        return;
    std::vector<std::uint32_t> merged_list(list.size());
    // Each pass about halves the number of runs: five become three, then two, then one. Numbers
    // that occur in several runs are all kept.
    while (runs.size() > 2)
    {
        std::vector<std::size_t> merged;
        merged.reserve(runs.size() / 2 + 2);
        std::size_t i = 0;
        for (; i + 2 < runs.size(); i += 2)
        {
            std::merge(list.begin() + runs[i], list.begin() + runs[i + 1],
                       list.begin() + runs[i + 1], list.begin() + runs[i + 2],
                       merged_list.begin() + runs[i]);
            merged.push_back(runs[i]);
        }
        // With an odd number of runs the last has no partner. It still has to be copied, because
        // the swap below makes the second list the current one.
        if (i + 1 < runs.size())
        {
            std::copy(list.begin() + runs[i], list.end(), merged_list.begin() + runs[i]);
            merged.push_back(runs[i]);
        }
        merged.push_back(list.size());
        list.swap(merged_list);
        runs = std::move(merged);
    }
}
} // namespace

// Gives 0 for 0, 1 for 255 and 2 for 256. A width of 0 therefore stands for an empty table, which
// fetch_rnums answers with an empty list.
std::uint32_t BytesNeeded(std::uint32_t n)
{
    std::uint32_t bytes = 0;
    for (; n != 0; n >>= 8)
        ++bytes;
    return bytes;
}

// A negative position means reading on where the last read ended. Being signed, the position
// cannot name bytes from 2^31 on, so callers with larger offsets must refuse them beforehand or
// use ReadSource.
void Trimmer_t::ReadFileBytes(std::int32_t pos, void* buf, std::uint32_t len)
{
    ReadSource(pos < 0 ? mSrcPos : static_cast<std::uint32_t>(pos), buf, len);
}

void Trimmer_t::ReadSource(std::uint64_t at, void* buf, std::uint32_t len)
{
    if (!mSrcFile)
        throw Assert_t(__FILE__, __LINE__, "source index: no file open");
    // The engine's reader refuses bytes outside the file and offsets from 2^31 on.
    if (at > 0x7FFFFFFF)
        throw Exception_t(__FILE__, __LINE__,
                          "source index: a read at byte " + std::to_string(at) + " beyond 2 GiB");
    if (const int status =
            mdb_mdr_read(&mSrcWa, mSrcFile, static_cast<std::uint32_t>(at), buf, len);
        status != MDB_STATUS_SUCCESS)
        throw StatusError_t(__FILE__, __LINE__, "mdb_mdr_read", static_cast<std::uint32_t>(at),
                            status, "byte");
    // The position moves only after a successful read and also after reads at an explicit offset.
    // A run of reads with -1 must therefore not be interrupted by another read.
    mSrcPos = static_cast<std::uint32_t>(at + len);
}

// Writes to the feature-by-name file while mWritingFbn is set and to the index otherwise. Both
// share mOutPos, the place where a write with a negative position goes on.
void Trimmer_t::WriteFileBytes(std::int32_t pos, const void* buf, std::uint32_t len)
{
    const int fd = mWritingFbn ? mFbnFd : mOutFd;
    if (fd < 0)
        throw Assert_t(__FILE__, __LINE__, "output index: no file open");
    std::uint32_t at = pos < 0 ? mOutPos : static_cast<std::uint32_t>(pos);
    const auto* bytes = static_cast<const std::uint8_t*>(buf);
    // pwrite may take fewer bytes than it was given, so the loop goes on with the rest. A call
    // interrupted by a signal is repeated.
    for (std::uint32_t left = len; left > 0;)
    {
        const ssize_t n = ::pwrite(fd, bytes, left, static_cast<off_t>(at));
        if (n < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes counts as a failure too, since the loop would otherwise make no
        // headway. errno is quoted only for a negative result, where it has a meaning.
        if (n <= 0)
            throw Exception_t(
                __FILE__, __LINE__,
                "output index: cannot write " + std::to_string(left) + " bytes at byte " +
                    std::to_string(at) +
                    (n < 0 ? std::string(": ") + std::strerror(errno) : std::string()));
        bytes += n;
        at += static_cast<std::uint32_t>(n);
        left -= static_cast<std::uint32_t>(n);
    }
    mOutPos = at;
}

// Only the first block uses the given positions. The following ones go on from mSrcPos and
// mOutPos, so 2500 bytes are moved as 1024, 1024 and 452. A size of 0 or less copies nothing and
// returns 0.
std::uint32_t Trimmer_t::copy_tbl(std::int32_t src_pos, std::int32_t size, std::int32_t dst_pos)
{
    std::uint8_t block[1024];
    std::uint32_t copied = 0;
    for (std::int32_t left = size; left > 0;)
    {
        const auto n = static_cast<std::uint32_t>(std::min<std::int32_t>(left, 1024));
        ReadFileBytes(copied == 0 ? src_pos : -1, block, n);
        WriteFileBytes(copied == 0 ? dst_pos : -1, block, n);
        copied += n;
        left -= static_cast<std::int32_t>(n);
        // Progress is reported when the percentage differs from the last one, not for each block.
        // Without an estimate the test is skipped, because GetCompletionPercentage would throw.
        if (mEstSize != 0 && GetCompletionPercentage(mOutPos) != mLastPercent)
            UpdateCallback(mOutPos);
    }
    return copied;
}

// Changes a few bits of a byte that has already been written: the byte is read back, the bits from
// shift upwards are replaced and the byte is written again.
void Trimmer_t::UpdateFilePartialByte(std::uint32_t byte_pos, std::uint32_t shift,
                                      std::uint8_t value, std::uint8_t nbits)
{
    if (mOutFd < 0 || nbits > 8 || shift >= 8)
        throw Assert_t(__FILE__, __LINE__,
                       "output index: a patch of " + std::to_string(nbits) + " bits at bit " +
                           std::to_string(shift) + " leaves its byte");
    if (nbits == 0)
        return;
    std::uint8_t byte = 0;
    if (::pread(mOutFd, &byte, 1, static_cast<off_t>(byte_pos)) != 1)
        throw Exception_t(__FILE__, __LINE__,
                          "output index: cannot read back byte " + std::to_string(byte_pos));
    // Three bits of value 5 at shift 2 in a byte 0xFF: the mask is 7, the cleared byte is 0xE3 and
    // 5 << 2 = 0x14 goes in, which gives 0xF7.
    const std::uint32_t mask = (1u << nbits) - 1;
    byte = static_cast<std::uint8_t>((byte & ~(mask << shift)) | (value & mask) << shift);
    // A patch goes back to an earlier byte. Without restoring the position, the next write with -1
    // would land behind the patched byte and overwrite finished data.
    const std::uint32_t keep = mOutPos;
    WriteFileBytes(static_cast<std::int32_t>(byte_pos), &byte, 1);
    mOutPos = keep;
}

// Splits the update at the byte border. Ten bits at bit 3 become five bits in the upper part of
// the first byte and five in the lower part of the next.
void Trimmer_t::UpdateFileBits(BitQueue_t::BitAddr_t addr, const void* src, std::uint32_t nbits)
{
    // The bit offset is tested first, so the unsigned subtraction cannot wrap. At bit 3 up to 13
    // bits are allowed.
    if (addr.bit_ofs >= 8 || nbits > 16u - addr.bit_ofs)
        throw Assert_t(__FILE__, __LINE__,
                       "output index: an update of " + std::to_string(nbits) + " bits at bit " +
                           std::to_string(addr.bit_ofs) + " spans more than two bytes");
    BitQueue_t queue(src, nbits / 8, static_cast<std::uint8_t>(nbits % 8));
    std::uint8_t got = 0;
    const std::uint32_t first = queue.pop_uintx(static_cast<std::uint8_t>(8 - addr.bit_ofs), got);
    // The count handed back by the queue is used, not the room in the byte: an update of 4 bits at
    // bit 2 has room for 6 but must change 4.
    UpdateFilePartialByte(addr.byte_ofs, addr.bit_ofs, static_cast<std::uint8_t>(first), got);
    if (addr.bit_ofs + nbits > 8)
    {
        std::uint8_t got2 = 0;
        const std::uint32_t second = queue.pop_uintx(static_cast<std::uint8_t>(nbits - got), got2);
        UpdateFilePartialByte(addr.byte_ofs + 1, 0, static_cast<std::uint8_t>(second), got2);
    }
}

// Besides writing the kept ids, this loads the record-number blocks of each kept map and numbers
// the maps anew. With estimate_only set, all of that still happens, but nothing is written and 0
// is returned.
std::uint32_t Trimmer_t::pack_map_id_tbl(const std::vector<unsigned>& map_ids, std::uint32_t pos,
                                         bool estimate_only)
{
    const std::uint32_t rec = mSrcHdr.RecSize(hdr::kMapIds);
    const std::uint32_t count = mSrcHdr.Count(hdr::kMapIds);
    // A record needs 4 bytes for the id and 4 for the offset of its record-number block. The
    // offset of a second block follows at byte 8 and is read from records of 12 bytes or more.
    if (rec < 8)
        throw Exception_t(__FILE__, __LINE__,
                          "map id table: record size " + std::to_string(rec) + " is below 8");
    CheckInside(hdr::kMapIds, mSrcHdr.Size(hdr::kMapIds));
    // This width belongs to map numbers in the source. The one set at the end, mMapRnumSz, belongs
    // to those in the trimmed file and may be smaller: 300 maps need 2 bytes, 20 kept ones need 1.
    mSrcMapRnumSz = static_cast<std::uint8_t>(BytesNeeded(count));
    // The trimmed table holds bare 4-byte ids without block offsets, whatever the source's record
    // size, and flag bit 0 is cleared to go with that.
    mNewHdr.Set16(hdr::kMapIds + 8, 4);
    mNewHdr.Set32(hdr::kMapIds + 10, mNewHdr.Flags(hdr::kMapIds) & ~1u);
    mMapRnmBlocks.clear();
    mMapRnm2Blocks.clear();
    mMapRnumMap.clear();
    // Each requested id must be found exactly once; a repeat in the request or the table
    // leaves the kept count unequal to the request.
    const std::uint32_t table = mSrcHdr.Offset(hdr::kMapIds);
    std::vector<unsigned> wanted(map_ids);
    std::sort(wanted.begin(), wanted.end());
    // The table is read a block of records at a time.
    const std::uint32_t per_block = std::max<std::uint32_t>(4096 / rec, 1);
    std::vector<std::uint8_t> records;
    std::vector<std::uint8_t> ids;
    // Tables list their ids rising, mostly: the requested ids are then walked beside them.
    std::size_t cursor = 0;
    unsigned previous_id = 0;
    for (std::uint32_t i = 1; i <= count; ++i)
    {
        const std::uint32_t in_block = (i - 1) % per_block;
        if (in_block == 0)
        {
            const std::uint32_t n = std::min(per_block, count - (i - 1));
            records.resize(std::size_t{n} * rec);
            ReadSource(table + std::uint64_t{i - 1} * rec, records.data(), n * rec);
        }
        const std::uint8_t* record = records.data() + std::size_t{in_block} * rec;
        const std::uint32_t id = mdb_le(record, 4);
        // When an id is lower than the one before, the cursor has gone too far and is set anew by
        // binary search. A table that is out of order costs time but misses no id for that reason.
        if (id < previous_id)
            cursor = static_cast<std::size_t>(std::lower_bound(wanted.begin(), wanted.end(), id) -
                                              wanted.begin());
        previous_id = id;
        while (cursor < wanted.size() && wanted[cursor] < id)
            ++cursor;
        if (cursor == wanted.size() || wanted[cursor] != id)
            continue;
        if (mMapRnmBlocks.size() >= map_ids.size())
            throw InstallationError_t(__FILE__, __LINE__,
                                      "map id table: a requested map id stands in the table twice");
        // Both numbers count from 1. If the table's seventh record is the second one kept, entry 7
        // gets 2. New numbers thus follow the order of the table, not that of the request.
        mMapRnumMap[i] = static_cast<std::uint32_t>(mMapRnmBlocks.size() + 1);
        rnm_info_type info;
        info.map_num = i;
        info.offset = mdb_le(record + 4, 4);
        // One read of the block's room (or of what the file holds), then its length word:
        // what lies beyond the length is not the block's.
        const auto read_block = [this](std::uint32_t offset, std::uint8_t* room,
                                       std::uint32_t room_size, bool refuse_longer)
        {
            // A block near the end of the file is read only as far as the file goes. At least 2
            // bytes are asked for, so an offset at or beyond the end fails in the reader instead
            // of leaving the length word unset.
            const std::uint32_t in_file = offset < mSrcWa.file_size ? mSrcWa.file_size - offset : 0;
            ReadSource(offset, room, std::max<std::uint32_t>(std::min(room_size, in_file), 2));
            std::uint32_t length = mdb_le(room, 2);
            if (length > room_size && refuse_longer)
                throw InstallationError_t(
                    __FILE__, __LINE__,
                    "map id table: the record-number block at byte " + std::to_string(offset) +
                        " claims " + std::to_string(length) + " bytes, more than its room of " +
                        std::to_string(room_size));
            // Gets here with too great a length only for a second block, which is cut to its room.
            // An oversized first block has been refused above.
            length = std::min(length, room_size);
            if (length > in_file)
                throw Exception_t(__FILE__, __LINE__,
                                  "map id table: the record-number block at byte " +
                                      std::to_string(offset) + " runs past the end of the file");
            // A short block lacks the later kinds, and zeroes make their counts 0. A block of 54
            // bytes ends with kind 6, so fetch_rnums finds empty lists for kinds 7 and 8.
            std::fill(room + length, room + room_size, 0);
        };
        read_block(info.offset, info.block.data(), kMdrRnmBlockRoom, true);
        mMapRnmBlocks.push_back(info);
        rnm2_info_type info2;
        if (rec >= 12)
        {
            info2.offset = mdb_le(record + 8, 4);
            read_block(info2.offset, info2.block.data(), kMdrRnm2BlockRoom, false);
        }
        // An entry is added even when the record has no second block, because fetch_rnums uses one
        // index for both lists of blocks.
        mMapRnm2Blocks.push_back(info2);
        ids.insert(ids.end(), record, record + 4);
    }
    if (mMapRnmBlocks.size() != map_ids.size())
        throw InstallationError_t(__FILE__, __LINE__,
                                  "map id table: " + std::to_string(mMapRnmBlocks.size()) +
                                      " of the " + std::to_string(map_ids.size()) +
                                      " requested maps found");
    if (!estimate_only && !ids.empty())
        WriteFileBytes(static_cast<std::int32_t>(pos), ids.data(),
                       static_cast<std::uint32_t>(ids.size()));
    mMapRnumSz = static_cast<std::uint8_t>(BytesNeeded(static_cast<std::uint32_t>(map_ids.size())));
    return estimate_only ? 0 : 4 * static_cast<std::uint32_t>(mMapRnmBlocks.size());
}

// Stores how many bytes a record number of each kind takes in the source: a table of 70000 records
// needs 3. The source header must have been read before, since the widths are worked out once and
// then kept.
void Trimmer_t::set_rnum_sizes()
{
    for (unsigned kind = 1; kind < 9; ++kind)
        mSrcRnumSz[MdrWidthSlot(kind)] = BytesNeeded(mSrcHdr.Count(kMdrKindTable[kind]));
    mRnumSizesSet = true;
}

// Map 0 gathers the numbers of all kept maps, another value those of that one map, counted from 1.
// The list comes back sorted, and a record that several maps share appears once for each of them.
void Trimmer_t::fetch_rnums(std::vector<std::uint32_t>& list, std::uint8_t kind, std::uint32_t map)
{
    if (!mRnumSizesSet)
        set_rnum_sizes();
    if (map > mMapRnmBlocks.size() || kind > 8)
        throw Assert_t(__FILE__, __LINE__,
                       "record-number lists: map " + std::to_string(map) + " or kind " +
                           std::to_string(kind) + " out of range");
    const std::uint32_t width = mSrcRnumSz[MdrWidthSlot(kind)];
    list.clear();
    if (width == 0)
        return;
    // A list read in pieces of whole numbers of at most 4096 bytes. The lists of the maps
    // are parts of the file, so together they hold no more numbers than it has bytes.
    const auto read_list = [&](std::uint32_t start, std::uint32_t n)
    {
        // The limit also keeps n * width within 32 bits for the byte count below, as the file size
        // itself is a 32-bit value.
        if ((std::uint64_t{list.size()} + n) * width > mSrcWa.file_size)
            throw Exception_t(__FILE__, __LINE__,
                              "record-number lists: the lists of kind " + std::to_string(kind) +
                                  " hold more numbers than the file has bytes");
        // Pieces end on a whole number: with a width of 3 a piece is 4095 bytes, so no number is
        // split between two reads.
        const std::uint32_t piece_max = 4096 - 4096 % width;
        std::uint8_t piece[4096];
        std::uint32_t bytes = n * width;
        for (bool first = true; bytes > 0; first = false)
        {
            const std::uint32_t piece_len = std::min(bytes, piece_max);
            ReadFileBytes(first ? static_cast<std::int32_t>(start) : -1, piece, piece_len);
            for (std::uint32_t k = 0; k < piece_len; k += width)
                list.push_back(mdb_le(piece + k, width));
            bytes -= piece_len;
        }
    };
    const std::size_t first = map == 0 ? 0 : map - 1;
    const std::size_t last = map == 0 ? mMapRnmBlocks.size() : map;
    // Where each list read begins: the lists are sorted each, and merged rather than sorted.
    std::vector<std::size_t> runs;
    const auto read_run = [&](std::uint32_t start, std::uint32_t n)
    {
        // The start is noted before the list grows. An empty list leaves the same start twice,
        // which MergeRuns passes over.
        runs.push_back(list.size());
        read_list(start, n);
    };
    for (std::size_t m = first; m < last; ++m)
    {
        const std::uint8_t* block = mMapRnmBlocks[m].block.data();
        // The offset in the block counts from the block's own start, not from that of the file.
        // The 64-bit sum lets the next check see a start beyond what the signed position of
        // ReadFileBytes can hold.
        const std::uint64_t start =
            std::uint64_t{mMapRnmBlocks[m].offset} + mdb_le(block + kMdrKindListAt[kind], 4);
        if (start > 0x7FFFFFFF)
            throw Exception_t(__FILE__, __LINE__,
                              "record-number lists: the kind " + std::to_string(kind) +
                                  " list of map " + std::to_string(m + 1) + " starts beyond 2 GiB");
        read_run(static_cast<std::uint32_t>(start), mdb_le(block + kMdrKindCountAt[kind], 4));
        // Country locations may have a second list, described by the map's second block. It is
        // added as a run of its own, since its numbers need not follow on from those of the first.
        if (kind == 7)
        {
            const std::uint8_t* block2 = mMapRnm2Blocks[m].block.data();
            const std::uint64_t start2 =
                std::uint64_t{mMapRnm2Blocks[m].offset} + mdb_le(block2 + 2, 4);
            const std::uint32_t n2 = mdb_le(block2 + 6, 4);
            if (n2 != 0 && start2 > 0x7FFFFFFF)
                throw Exception_t(__FILE__, __LINE__,
                                  "record-number lists: the second country list of map " +
                                      std::to_string(m + 1) + " starts beyond 2 GiB");
            if (n2 != 0)
                read_run(static_cast<std::uint32_t>(start2), n2);
        }
    }
    MergeRuns(list, runs);
}

// Turns a source record number into its number in the trimmed table, which is its place in the
// list counted from 1. In 3, 8, 20 the number 8 gives 2, while 9 gives false and leaves new_number
// alone. The list must be sorted, and a repeated entry counts as a place of its own.
bool Trimmer_t::find_old_rnum_idx(const std::vector<std::uint32_t>& sorted, std::uint32_t old,
                                  std::uint32_t& new_number)
{
    if (sorted.empty())
        throw Assert_t(__FILE__, __LINE__,
                       "record-number lists: a number looked up in an empty list");
    const auto it = std::lower_bound(sorted.begin(), sorted.end(), old);
    if (it == sorted.end() || *it != old)
        return false;
    new_number = static_cast<std::uint32_t>(it - sorted.begin() + 1);
    return true;
}

// The lowest set bit tells a reader the length: bit 0 for one byte, bit 1 for two, bit 2 for
// three, none of them for four. The value 5 becomes 11 in one byte, and 300 becomes 4 * 300 + 2 =
// 1202 in two.
void Trimmer_t::form_var_sz_fld(std::uint32_t v, std::uint32_t& field, std::uint16_t& nbytes)
{
    if (v < 0x80)
    {
        field = 2 * v + 1;
        nbytes = 1;
    }
    else if (v < 0x4000)
    {
        field = 4 * v + 2;
        nbytes = 2;
    }
    else if (v < 0x200000)
    {
        field = 8 * v + 4;
        nbytes = 3;
    }
    else
    {
        // Three bits are lost to the shift, so values must stay below 2^29. Both callers in this
        // file refuse anything above 0x1FFFFFFF first.
        field = 8 * v;
        nbytes = 4;
    }
}

// The limits fall between 69999 (2) and 70000 (3), 124999 (3) and 125000 (4), and 1999999 (4) and
// 2000000 (5).
std::uint16_t Trimmer_t::get_acc_elem_cnt_needed(std::uint32_t count)
{
    if (count < 70000)
        return 2;
    if (count < 125000)
        return 3;
    return count <= 1999999 ? 4 : 5;
}

// Packs the element layout into one word, which pack_accel_tbls takes apart again: bit 0 marks
// fixed-size elements, then come index width, element size, prefix length and significant length.
// For 70000 records and prefix and significant length 4, the width is 3 and the element 7 bytes: 1
// + 4 + 40 + 768 = 0x32D.
std::uint16_t Trimmer_t::get_acc_flags(std::uint32_t count, std::uint16_t prefix_len,
                                       std::uint16_t sig_len)
{
    if (prefix_len == 0 || prefix_len >= 16)
        throw Assert_t(__FILE__, __LINE__,
                       "accelerator flags: prefix length " + std::to_string(prefix_len) +
                           " out of range");
    std::uint32_t sig = 0;
    // A significant length of 0 stands for the whole prefix. A shorter one must fit its three
    // bits, hence the range 1 to 7.
    if (sig_len != prefix_len)
    {
        if (sig_len < 1 || sig_len > 7)
            throw Assert_t(__FILE__, __LINE__,
                           "accelerator flags: significant length " + std::to_string(sig_len) +
                               " out of range");
        sig = sig_len;
    }
    // The width is stored less one, so a count of 0 is given one byte rather than none.
    const std::uint32_t width = std::max<std::uint32_t>(BytesNeeded(count), 1);
    const std::uint32_t element = prefix_len + width;
    return static_cast<std::uint16_t>(1 | (width - 1) << 1 | (element - 2) << 3 |
                                      (prefix_len - 1u) << 8 | sig << 12);
}

std::uint32_t Trimmer_t::pack_accel_tbls(std::uint32_t pos)
{
    const std::vector<pckd_acc_tbl_t>& tables = mWritingFbn ? mFbnAccelTbls : mAccelTbls;
    std::uint32_t at = pos;
    for (std::uint32_t t = 0; t < tables.size(); ++t)
    {
        const pckd_acc_tbl_t& table = tables[t];
        // A clear bit 0 marks a table whose element size changes from spelling to spelling. It has
        // another head and goes through pack_var_sz_accel_tbl, which reads mAccelTbls and so does
        // not serve the feature-by-name index.
        if ((table.flags & 1) == 0)
        {
            if (mWritingFbn)
                throw Assert_t(__FILE__, __LINE__,
                               "accelerator table " + std::to_string(t + 1) +
                                   ": a variable-size table in the feature-by-name index");
            at += pack_var_sz_accel_tbl(at, t);
            continue;
        }
        const std::uint32_t width = ((table.flags >> 1) & 3) + 1u;
        const std::uint32_t prefix = ((table.flags >> 8) & 0xF) + 1u;
        const std::uint32_t sig = (table.flags >> 12) & 7;
        if (sig != 0 && (mTwoByteLabels || sig > prefix))
            throw Assert_t(__FILE__, __LINE__,
                           "accelerator table " + std::to_string(t + 1) + ": significant length " +
                               std::to_string(sig) + " not allowed here");
        // The stored size covers the elements and the 2-byte flags, but not the size field itself.
        // A hundred elements of 4 + 3 bytes give 702. That needs a 2-byte field, so the table
        // takes 704 bytes in all.
        const std::uint64_t body = std::uint64_t{table.elements.size()} * (prefix + width) + 2;
        if (body > 0x1FFFFFFF)
            throw Exception_t(__FILE__, __LINE__,
                              "accelerator table " + std::to_string(t + 1) + ": " +
                                  std::to_string(table.elements.size()) + " elements are too many");
        std::uint32_t field = 0;
        std::uint16_t nbytes = 0;
        form_var_sz_fld(static_cast<std::uint32_t>(body), field, nbytes);
        std::vector<std::uint8_t> bytes;
        for (unsigned i = 0; i < nbytes; ++i)
            bytes.push_back(static_cast<std::uint8_t>(field >> (8 * i)));
        bytes.push_back(static_cast<std::uint8_t>(table.flags));
        bytes.push_back(static_cast<std::uint8_t>(table.flags >> 8));
        WriteFileBytes(static_cast<std::int32_t>(at), bytes.data(),
                       static_cast<std::uint32_t>(bytes.size()));
        at += static_cast<std::uint32_t>(bytes.size());
        for (const pckd_acc_type& element : table.elements)
        {
            // Twenty bytes suffice: the flags allow a prefix of at most 16 and an index of at most
            // 4. Prefix places beyond the significant length stay 0.
            std::uint8_t out[20] = {};
            for (std::uint32_t k = 0; k < prefix && (sig == 0 || k < sig); ++k)
                out[k] = static_cast<std::uint8_t>(element.prefix[k]);
            for (std::uint32_t k = 0; k < width; ++k)
                out[prefix + k] = static_cast<std::uint8_t>(element.index >> (8 * k));
            // Goes on right behind the previous write, so no other write may come between a
            // table's head and its elements.
            WriteFileBytes(-1, out, prefix + width);
            at += prefix + width;
            if (mEstSize != 0 && GetCompletionPercentage(at) != mLastPercent)
                UpdateCallback(at);
        }
    }
    return at - pos;
}

std::uint32_t Trimmer_t::pack_var_sz_accel_tbl(std::uint32_t pos, std::uint32_t table_index)
{
    const pckd_acc_tbl_t& table = mAccelTbls.at(table_index);
    if ((table.kind != 6 && table.kind != 7) || (table.second & 1) == 0)
        throw Exception_t(__FILE__, __LINE__,
                          "accelerator table " + std::to_string(table_index + 1) +
                              ": not a blocked spelling table");
    // Leaves space for the 4 bytes added below, so that the size still fits the 29 bits of its
    // field.
    if (mBlockedScAccelSz > 0x1FFFFFFF - 4)
        throw Exception_t(__FILE__, __LINE__,
                          "accelerator table " + std::to_string(table_index + 1) +
                              ": blocked spelling accelerators of " +
                              std::to_string(mBlockedScAccelSz) + " bytes are too large");
    std::uint32_t field = 0;
    std::uint16_t nbytes = 0;
    // The 4 bytes are the two 2-byte words, flags and second, that stand between the size field
    // and the blocks.
    form_var_sz_fld(mBlockedScAccelSz + 4, field, nbytes);
    std::vector<std::uint8_t> out;
    TrimPutLe(out, field, nbytes);
    TrimPutLe(out, table.flags, 2);
    TrimPutLe(out, table.second, 2);
    WriteFileBytes(static_cast<std::int32_t>(pos), out.data(),
                   static_cast<std::uint32_t>(out.size()));
    std::uint32_t written = static_cast<std::uint32_t>(out.size());

    // Each spelling's elements make its block, in spell list order.
    std::size_t next = 0;
    for (std::size_t i = 0; i < mV2ScSpellList.size(); ++i)
    {
        const v2_sc_spell_type& e = mV2ScSpellList[i];
        const std::uint32_t size = std::uint32_t{e.acc_prefix_len} + e.acc_idx_sz;
        // A spelling without an element size has no block of its own, but its offset still marks
        // where the block before it ends.
        if (size == 0)
            continue;
        // A block runs to the next spelling's offset, the last one to the total size. With offsets
        // 0 and 30, a total of 50 and elements of 5 bytes, the blocks hold 6 and 4 elements. The
        // offsets must therefore not fall along the list.
        const std::uint32_t end = i + 1 < mV2ScSpellList.size()
                                      ? mV2ScSpellList[i + 1].acc_blk_offset
                                      : mBlockedScAccelSz;
        if (end < e.acc_blk_offset || (end - e.acc_blk_offset) % size != 0 ||
            e.acc_prefix_len > 16 || e.acc_idx_sz > 4)
            throw Exception_t(__FILE__, __LINE__,
                              "accelerator table " + std::to_string(table_index + 1) +
                                  ", spelling " + std::to_string(i + 1) +
                                  ": its block does not hold whole elements");
        const std::uint32_t count = (end - e.acc_blk_offset) / size;
        if (count > table.elements.size() - next)
            throw Exception_t(__FILE__, __LINE__,
                              "accelerator table " + std::to_string(table_index + 1) +
                                  ", spelling " + std::to_string(i + 1) +
                                  ": more elements than the table holds");
        out.clear();
        // The counter runs on from spelling to spelling, so the table's elements must stand in the
        // order of the spelling list.
        for (std::uint32_t k = 0; k < count; ++k, ++next)
        {
            const pckd_acc_type& element = table.elements[next];
            out.insert(out.end(), element.prefix.begin(),
                       element.prefix.begin() + e.acc_prefix_len);
            TrimPutLe(out, element.index, e.acc_idx_sz);
        }
        if (!out.empty())
            WriteFileBytes(-1, out.data(), static_cast<std::uint32_t>(out.size()));
        written += static_cast<std::uint32_t>(out.size());
    }
    // Catches what the check of each block cannot: elements left over at the end, or bytes claimed
    // by a spelling without an element size.
    if (next != table.elements.size() || written != mBlockedScAccelSz + nbytes + 4)
        throw Exception_t(__FILE__, __LINE__,
                          "accelerator table " + std::to_string(table_index + 1) +
                              ": the spellings' blocks do not add up to its elements");
    return written;
}

// Keeps the source records whose type, and for kinds 2 and 3 also sub-type, is among the collected
// keys. It enters the table's place in the new header itself, so the caller has only to move its
// position by the returned size.
std::uint32_t Trimmer_t::pack_feat_list_tbl(std::uint32_t pos, std::uint8_t list_kind)
{
    std::uint32_t descriptor = 0;
    bool keyed_by_last = false;
    switch (list_kind)
    {
    case 0:
        descriptor = hdr::kFlist0;
        break;
    case 4:
        descriptor = hdr::kFlist4;
        break;
    case 2:
        descriptor = hdr::kFlist2;
        keyed_by_last = true;
        break;
    case 3:
        descriptor = hdr::kFlist3;
        keyed_by_last = true;
        break;
    case 5:
        descriptor = hdr::kFlist5;
        break;
    default:
        throw Assert_t(__FILE__, __LINE__,
                       "feature list kind " + std::to_string(list_kind) + " unknown");
    }
    const std::uint32_t size = mSrcHdr.Size(descriptor);
    const std::uint32_t rec = mSrcHdr.RecSize(descriptor);
    // An absent table, with size 0, may have a record size of 0 and ends up as an empty table.
    // Otherwise the size must be whole records of 1 to 16 bytes.
    if (size != 0 && (rec == 0 || rec > 16 || size % rec != 0))
        throw Exception_t(__FILE__, __LINE__,
                          "feature list " + std::to_string(list_kind) + " table: record size " +
                              std::to_string(rec) + " does not fit its size " +
                              std::to_string(size));
    CheckInside(descriptor, size);
    const std::set<flist_info_type>& keys = mWritingFbn ? mFbnFlistSet : mFlistSet;
    const std::uint32_t count = rec == 0 ? 0 : size / rec;
    // Records are read a block at a time and the kept ones of a block written together.
    const std::uint32_t per_block = rec == 0 ? 0 : 4096 / rec;
    // The keys of this list kind as a table of type and sub-type.
    std::vector<bool> wanted(65536);
    // The set is ordered by list kind first, so the keys of this kind lie together. Type 0x2A with
    // sub-type 3 marks entry 0x2A03, which spares a search in the set for each record.
    for (auto it = keys.lower_bound({list_kind, 0, 0, 0});
         it != keys.end() && it->list_kind == list_kind; ++it)
        wanted[std::size_t{it->type} << 8 | it->sub_type] = true;
    std::vector<std::uint8_t> block;
    std::vector<std::uint8_t> kept;
    std::uint32_t written = 0;
    for (std::uint32_t first = 0; first < count; first += per_block)
    {
        const std::uint32_t n = std::min(per_block, count - first);
        block.resize(std::size_t{n} * rec);
        ReadSource(mSrcHdr.Offset(descriptor) + std::uint64_t{first} * rec, block.data(), n * rec);
        kept.clear();
        for (std::uint32_t i = 0; i < n; ++i)
        {
            const std::uint8_t* record = block.data() + std::size_t{i} * rec;
            // The last byte of a record is the sub-type in kinds 2 and 3. In the other kinds it is
            // ordinary data, and the record is looked up under sub-type 0.
            const std::uint8_t sub_type = keyed_by_last ? record[rec - 1] : 0;
            if (wanted[std::size_t{record[0]} << 8 | sub_type])
                kept.insert(kept.end(), record, record + rec);
        }
        // Each block is written at an explicit position, so reads and writes elsewhere do not
        // matter. A block with nothing kept writes nothing.
        if (!kept.empty())
            WriteFileBytes(static_cast<std::int32_t>(pos + written), kept.data(),
                           static_cast<std::uint32_t>(kept.size()));
        written += static_cast<std::uint32_t>(kept.size());
    }
    mNewHdr.SetPlace(descriptor, pos, written);
    return written;
}

// Builds the key under which a feature group is looked for in the lists. With alt 0 it names a
// record of list 2 or 4, otherwise one of list 3 or 5. Group type 5 with type 7 gives list 2, type
// 0x2D, sub-type 7, and with alt set list 3, type 0x0E, sub-type 7.
void Trimmer_t::set_flist_entry(std::uint8_t group_type, std::uint8_t type, flist_info_type& key,
                                std::uint8_t alt)
{
    key.zero = 0;
    key.type = type;
    key.sub_type = 0;
    const auto put = [&key](std::uint8_t kind, std::uint8_t t, std::uint8_t sub)
    {
        key.list_kind = kind;
        key.type = t;
        key.sub_type = sub;
    };
    if (alt == 0)
    {
        if (group_type == 1 || group_type == 9)
            put(2, type, 0);
        else if (group_type >= 2 && group_type <= 8)
            put(2, static_cast<std::uint8_t>(0x2A + group_type - 2), type);
        else if (group_type == 10)
            put(2, 0x59, type);
        else if (group_type >= 11 && group_type <= 13)
            put(2, static_cast<std::uint8_t>(0x64 + group_type - 11), type);
        else if (group_type == 14)
            put(2, 0x12, type);
        else if (group_type == 15 || group_type == 16)
            put(2, static_cast<std::uint8_t>(0x31 + group_type - 15), type);
        else if (group_type >= 64 && group_type <= 66)
            put(4, type, 0);
        else
            key.list_kind = 0xFF;
        // A list kind of 0xFF tells the caller that the group type has no list here. It matches
        // none of the kinds that pack_feat_list_tbl accepts.
        return;
    }
    // The two halves do not cover the same group types: 9 and 11 to 16 have no entry in this one,
    // while 20 has one only here.
    if (group_type == 1)
        put(3, 0x14, type);
    else if (group_type >= 2 && group_type <= 8)
        put(3, static_cast<std::uint8_t>(0x0B + group_type - 2), type);
    else if (group_type == 10)
        put(3, 0x10, type);
    else if (group_type == 20)
        put(3, 0x3E, type);
    else if (group_type == 64)
        put(5, 0x0A, type);
    else if (group_type == 65 || group_type == 66)
        put(5, 0x0B, type);
    else
        key.list_kind = 0xFF;
}
} // namespace mdr
