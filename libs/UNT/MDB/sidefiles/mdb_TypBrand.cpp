// Brands of a TYP file: their images (bitmaps and compressed SVG), their labels by brand id
// and the search of brands by name.

#include "UNT/MDB/core/mdb_BinarySearch.h"
#include "UNT/MDB/core/mdb_LittleEndian.h"
#include "UNT/MDB/core/mdb_Seams.h"
#include "UNT/MDB/core/mdb_Srt.h"
#include "UNT/MDB/sidefiles/mdb_Typ.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{
// Longest brand label compared by the brand search, with its terminator.
constexpr std::uint32_t kTypBrandLabelMax = 153;

// A brand table record: first field, second field, trailing byte.
struct TypBrandTableRecord_t
{
    // The meaning depends on the table. The id table holds the brand id here and its label offset
    // in second, while the name table holds the label offset here and the brand id in second.
    std::uint32_t first;
    std::uint32_t second;
    // Zero when the layout has no such byte. In the id table the low 7 bits are a language and bit
    // 7 marks the fallback label.
    std::uint8_t trailing;
};

// Reads count consecutive records from index: count x record size must fit 256 bytes, or count
// be 1.
int TypBrandTableRead(const MDB_typ_wa_type* wa, std::uint32_t offset, std::uint32_t record_size,
                      std::uint32_t layout, std::uint32_t index, std::uint32_t count,
                      TypBrandTableRecord_t* records)
{
    // The layout word packs the field sizes: bits 0-2 for the first, bits 3-5 for the second, bit
    // 6 for the trailing byte. 0x53 gives 3, 2 and 1, so 6 bytes are used and the record size must
    // be at least 6. Bytes beyond the fields are skipped by the record stride.
    const std::uint32_t firstBytes = layout & 7;
    const std::uint32_t secondBytes = (layout >> 3) & 7;
    const std::uint32_t trailingBytes = (layout >> 6) & 1;
    const std::uint32_t fields = firstBytes + secondBytes + trailingBytes;
    if (firstBytes == 0 || firstBytes > 4 || secondBytes == 0 || secondBytes > 4 ||
        fields > record_size)
        return 1;
    // A single record is read without its padding, so its record size may exceed the buffer. A
    // block needs the whole stride of each record, because the decoding below steps by
    // record_size.
    const std::uint64_t bytes = count == 1 ? fields : std::uint64_t{count} * record_size;
    const std::uint64_t at = offset + std::uint64_t{index} * record_size;
    std::uint8_t raw[256];
    // mdb_fread takes a signed 32-bit position, so the end of the range is checked in 64 bits
    // before the cast.
    if (bytes > sizeof raw || at + bytes > 0x7FFFFFFFu)
        return 1;
    const int status = mdb_fread(wa->file, static_cast<std::int32_t>(at), raw,
                                 static_cast<std::uint32_t>(bytes), nullptr);
    for (std::uint32_t k = 0; k < count; ++k)
    {
        const std::uint8_t* field = raw + std::uint64_t{k} * record_size;
        TypBrandTableRecord_t& record = records[k];
        record = {};
        record.first = mdb_le(field, firstBytes);
        record.second = mdb_le(field + firstBytes, secondBytes);
        record.trailing = trailingBytes != 0 ? field[firstBytes + secondBytes] : 0;
    }
    return status;
}

int TypBrandIdRecord(const MDB_typ_wa_type* wa, std::uint32_t index, TypBrandTableRecord_t* record)
{
    return TypBrandTableRead(wa, wa->brand_id_offset, wa->brand_id_record_size, wa->brand_id_layout,
                             index, 1, record);
}

int TypBrandNameRecord(const MDB_typ_wa_type* wa, std::uint32_t index,
                       TypBrandTableRecord_t* record)
{
    return TypBrandTableRead(wa, wa->brand_name_offset, wa->brand_name_record_size,
                             wa->brand_name_layout, index, 1, record);
}

// Context handed through mdb_binary_search to the compare callbacks. Each callback reads only its
// own key, brandId or pattern, so the other may stay 0 or null.
struct TypBrandSearch_t
{
    const MDB_typ_wa_type* wa;
    std::uint32_t brandId;
    const char* pattern;
    // A callback can only return a placement, so a read error travels here. Callers must look at
    // it before the run length, or a failed read would pass for an absent brand.
    int status;
};

// Ends the search as not found; the status says why.
constexpr auto kTypBrandSearchFailed = static_cast<mdb_bscf_rslt_type>(3);

// Places the wanted id relative to the record at index, which needs the id table in ascending
// order of id. Each probe costs one file read.
mdb_bscf_rslt_type TypBrandCompareId(void* context, std::int32_t index)
{
    auto& search = *static_cast<TypBrandSearch_t*>(context);
    TypBrandTableRecord_t record{};
    if ((search.status = TypBrandIdRecord(search.wa, static_cast<std::uint32_t>(index), &record)) !=
        0)
        return kTypBrandSearchFailed;
    return search.brandId == record.first  ? MDB_BSCF_MATCH
           : search.brandId < record.first ? MDB_BSCF_BEFORE
                                           : MDB_BSCF_AFTER;
}

// Each probe reads a name record and then the label it points to. The comparison uses the caller's
// sort table, so the name table must be ordered by those same rules for the search to converge.
mdb_bscf_rslt_type TypBrandCompareName(void* context, std::int32_t index)
{
    auto& search = *static_cast<TypBrandSearch_t*>(context);
    TypBrandTableRecord_t record{};
    char label[kTypBrandLabelMax];
    search.status = TypBrandNameRecord(search.wa, static_cast<std::uint32_t>(index), &record);
    // The label is fetched only after its record was read, since record.first is its offset. Text
    // longer than 152 characters is compared by its beginning.
    if (search.status == 0)
        search.status = MDB_typ_get_lbl(search.wa, record.first, label, sizeof label);
    if (search.status != 0)
        return kTypBrandSearchFailed;
    const int order = mdb_chr_strncmp_lvls(search.wa->srt, search.pattern, label, 0xFFFFFFFFu, 0);
    return order == 0 ? MDB_BSCF_MATCH : order < 0 ? MDB_BSCF_BEFORE : MDB_BSCF_AFTER;
}

// Describes the image whose record (length bytes) starts at offset.
int TypBrandReadImageInfo(MDB_file_hndl_type file, std::uint64_t offset, std::uint32_t length,
                          MDB_typ_image_info_type* info)
{
    *info = {};
    // -1 marks a part as absent, because 0 is a valid-looking offset.
    // MDB_typ_get_cbrand_svgz_image relies on this to tell a missing day or night image from an
    // empty one.
    info->colour_table_offset = info->day_vector_offset = info->night_vector_offset = -1;
    const std::uint64_t end = offset + length;
    std::uint32_t header = 0;
    if (length < 3)
        return 1;
    // One read fetches the flags, width and height. Bytes 01 10 18 arrive as 0x181001: flags 1,
    // width 16, height 24.
    if (const int status = mdb_typ_detail::ReadNumber(file, offset, 3, &header))
        return status;
    const std::uint32_t flags = header & 0xFF;
    std::uint64_t at = offset + 3;
    // The bitmap bits win over the vector bits 2-3. Only this branch stores a width and height; a
    // vector image leaves both at 0.
    if ((flags & 3) != 0)
    {
        info->width = static_cast<std::uint8_t>(header >> 8);
        info->height = static_cast<std::uint8_t>(header >> 16);
        return mdb_typ_detail::ReadBitmap(file, &at, end, static_cast<std::uint8_t>(flags & 3),
                                          info);
    }
    if ((flags & 0x0C) == 0)
        return 1;
    info->vector = 1;
    std::uint32_t size = 0;
    if (const int status = mdb_typ_detail::ReadVarSize(file, &at, end, &size))
        return status;
    // The stated length must stay inside the image record, so a damaged size cannot reach into the
    // next image.
    if (at + size > end || at > 0x7FFFFFFFu)
        return 1;
    info->day_vector_offset = static_cast<std::int32_t>(at);
    info->day_vector_length = size;
    at += size;
    // Value 2 in bits 2-3 (flags 0x08) announces a second length-prefixed image for the night,
    // directly behind the day image. With values 1 and 3 only the day image is described.
    if (((flags >> 2) & 3) == 2)
    {
        if (const int status = mdb_typ_detail::ReadVarSize(file, &at, end, &size))
            return status;
        if (at + size > end || at > 0x7FFFFFFFu)
            return 1;
        info->night_vector_offset = static_cast<std::int32_t>(at);
        info->night_vector_length = size;
    }
    return 0;
}
} // namespace

// Defaults: day colours, bitmaps only, 16 x 16 pixels.
void MDB_typ_init_cbrand_options(MDB_typ_cbrand_image_options_type* options)
{
    if (options)
        *options = {1, 0, 16, 16};
}

int mdb_typ_read_cbrand_info(const MDB_typ_wa_type* wa, std::uint32_t brand_id,
                             MDB_typ_cbrand_info_type* brand)
{
    if (!wa || !brand)
        return 1;
    std::int32_t offset = -1;
    mdb_typ_loc_wa_type key{};
    key.kind = MDB_TYP_KIND_BRAND;
    key.brand_id = brand_id;
    if (const int status = mdb_typ_find_feature(wa, &key, &offset))
        return status;
    // The lookup reports an absent key as success with offset -1; callers here get it as status 3.
    if (offset < 0)
        return 3;
    if (static_cast<std::uint32_t>(offset) >= wa->brand_data_size)
        return 1;
    std::uint32_t count = 0;
    const std::uint64_t at = std::uint64_t{wa->brand_data_offset} + offset;
    if (at > 0x7FFFFFFFu)
        return 1;
    if (const int status = mdb_typ_detail::ReadNumber(wa->file, at, 1, &count))
        return status;
    brand->brand_id = brand_id;
    // The low 6 bits of the record's first byte hold the number of images, 63 at most. The two
    // upper bits are dropped.
    brand->image_count = static_cast<std::uint8_t>(count & 0x3F);
    // This is the position of the count byte itself, so the image walk starts one byte further on.
    brand->offset = static_cast<std::uint32_t>(at);
    return brand->image_count == 0 ? 3 : 0;
}

int MDB_typ_get_cbrand_image_info(std::uint32_t brand_id, const MDB_typ_wa_type* wa,
                                  MDB_typ_image_info_type* info, std::uint8_t day,
                                  std::uint8_t width, std::uint8_t height)
{
    MDB_typ_cbrand_image_options_type options{};
    MDB_typ_init_cbrand_options(&options);
    options.day = day;
    // A zero size means the default of 16. Vector images stay refused on this path, because the
    // options keep accept_vector at 0.
    options.width = width != 0 ? width : 16;
    options.height = height != 0 ? height : 16;
    return MDB_typ_get_cbrand_image_info_ex(brand_id, wa, info, &options);
}

int MDB_typ_get_cbrand_image_info_ex(std::uint32_t brand_id, const MDB_typ_wa_type* wa,
                                     MDB_typ_image_info_type* info,
                                     const MDB_typ_cbrand_image_options_type* options)
{
    if (!wa || !info || !options)
        return 1;
    MDB_typ_cbrand_info_type brand{};
    if (const int status = mdb_typ_read_cbrand_info(wa, brand_id, &brand))
        return status;
    const std::uint64_t end = std::uint64_t{wa->brand_data_offset} + wa->brand_data_size;
    // The images follow the count byte one after another, each with a var-size length in front.
    // There is no table of positions, so reaching an image means stepping over the ones before it.
    std::uint64_t at = brand.offset + 1;
    std::uint64_t chosen = 0;
    std::uint32_t chosenLength = 0;
    std::uint32_t bestWidth = 255;
    std::uint32_t bestHeight = 255;
    for (std::uint32_t i = 0; i < brand.image_count; ++i)
    {
        std::uint32_t length = 0;
        if (const int status = mdb_typ_detail::ReadVarSize(wa->file, &at, end, &length))
            return status;
        if (at + length > end || length < 3)
            return 1;
        std::uint32_t header = 0;
        if (const int status = mdb_typ_detail::ReadNumber(wa->file, at, 3, &header))
            return status;
        const std::uint32_t flags = header & 0xFF;
        // An accepted vector image ends the walk at once and replaces any bitmap chosen earlier,
        // whatever its size.
        if ((flags & 0x0C) != 0 && options->accept_vector)
        {
            chosen = at;
            chosenLength = length;
            break;
        }
        if ((flags & 3) != 0)
        {
            const auto distance = [](std::uint32_t a, std::uint32_t b)
            { return a > b ? a - b : b - a; };
            const std::uint32_t dw = distance(options->width, (header >> 8) & 0xFF);
            const std::uint32_t dh = distance(options->height, header >> 16);
            // A candidate must be nearer in both dimensions; a tie in either keeps the earlier
            // image. For a wanted 16 x 16, a 24 x 24 image gives distances 8 and 8, and a later 20
            // x 20 with 4 and 4 replaces it.
            if (dw < bestWidth && dh < bestHeight)
            {
                bestWidth = dw;
                bestHeight = dh;
                chosen = at;
                chosenLength = length;
            }
        }
        // An exact size cannot be improved, so the walk stops. When vectors are accepted it goes
        // on, since one may still follow.
        if (bestWidth == 0 && bestHeight == 0 && !options->accept_vector)
            break;
        at += length;
    }
    // Zero can stand for "nothing chosen" because an image always lies behind at least the count
    // byte.
    if (chosen == 0)
        return 1;
    const int status = TypBrandReadImageInfo(wa->file, chosen, chosenLength, info);
    // Set after the call, which clears the whole description. MDB_typ_get_cbrand_svgz_image later
    // picks the day or night part by it.
    info->day = options->day;
    return status;
}

int MDB_typ_get_cbrand_image(const MDB_typ_wa_type* wa, const MDB_typ_image_info_type* info,
                             MDB_typ_image_type* image, std::uint8_t day_only)
{
    if (!wa)
        return 1;
    return mdb_typ_detail::GetSymbol(wa->file, info, image, day_only);
}

int MDB_typ_get_cbrand_svgz_image(MDB_file_hndl_type file, const MDB_typ_image_info_type* info,
                                  std::uint8_t* destination, std::uint32_t capacity)
{
    if (!info || !destination || !info->vector)
        return 1;
    // A day request without a day part falls back to the night part. A night request has no such
    // fallback and ends with status 3 when the night part is missing.
    const bool day = info->day != 0 && info->day_vector_offset >= 0;
    const std::int32_t offset = day ? info->day_vector_offset : info->night_vector_offset;
    const std::uint32_t length = day ? info->day_vector_length : info->night_vector_length;
    if (offset < 0)
        return 3;
    if (capacity < length)
        return 2;
    if (length == 0)
        return 0;
    return mdb_fread(file, offset, destination, length, nullptr);
}

int MDB_typ_get_lbl(const MDB_typ_wa_type* wa, std::uint32_t label_offset, char* buffer,
                    std::uint32_t size)
{
    if (!wa || !buffer || size == 0)
        return 1;
    // Emptied before the other checks, so a failure from here on leaves the caller an empty
    // string.
    buffer[0] = 0;
    if ((wa->brand_label_flags & 7) != 0)
        return 1;
    if (label_offset >= wa->brand_label_size)
        return 3;
    const std::uint64_t at = std::uint64_t{wa->brand_label_offset} + label_offset;
    // Reads as much as fits, without looking for the text's end. With size 153 and an offset 100
    // bytes before the section's end, 100 bytes are read. The zero added behind them terminates a
    // label that is cut by the buffer or the section.
    const auto count = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(size - 1, wa->brand_label_size - label_offset));
    if (at + count > 0x7FFFFFFFu)
        return 1;
    if (count != 0)
        if (const int status =
                mdb_fread(wa->file, static_cast<std::int32_t>(at), buffer, count, nullptr))
        {
            buffer[0] = 0;
            return status;
        }
    buffer[count] = 0;
    return 0;
}

int MDB_typ_find_brand_label_id(const MDB_typ_wa_type* wa, std::uint32_t brand_id,
                                std::uint32_t* label_offset, bool require_newer)
{
    return MDB_typ_find_brand_label_id_ex(wa, brand_id, label_offset, require_newer, 0);
}

int MDB_typ_find_brand_label_id_ex(const MDB_typ_wa_type* wa, std::uint32_t brand_id,
                                   std::uint32_t* label_offset, bool require_newer,
                                   std::uint8_t language)
{
    if (!wa || !label_offset || !wa->file)
        return 1;
    // Lets a caller insist on an id table flagged as newer; otherwise the brand counts as not
    // found before any read.
    if (require_newer && !wa->brand_id_table_newer)
        return 3;
    if (wa->brand_id_count == 0)
        return 3;
    TypBrandSearch_t search{wa, brand_id, nullptr, 0};
    std::int32_t first = 0;
    // The result is the number of consecutive records with this id, and first receives the index
    // of the earliest. A brand has several records when its label exists in several languages.
    const std::uint32_t run = mdb_binary_search(
        TypBrandCompareId, &search, 0,
        static_cast<std::int32_t>(std::min<std::uint32_t>(wa->brand_id_count - 1, 0x7FFFFFFE)),
        &first);
    if (search.status != 0)
        return search.status;
    if (run == 0)
        return 3;
    TypBrandTableRecord_t record{};
    if (const int status = TypBrandIdRecord(wa, static_cast<std::uint32_t>(first), &record))
        return status;
    *label_offset = record.second;
    // Without a choice of records, or without language bytes to choose by, the first record's
    // label stands.
    if (run == 1 || ((wa->brand_id_layout >> 6) & 1) == 0)
        return 0;
    // Wider than an offset, so that -1 differs from every 32-bit label offset.
    std::int64_t fallback = -1;
    for (std::uint32_t i = 0; i < run; ++i)
    {
        TypBrandTableRecord_t entry{};
        if (const int status = TypBrandIdRecord(wa, static_cast<std::uint32_t>(first) + i, &entry))
            return status;
        // A trailing byte of 0x85 matches language 5 and also marks the fallback. An exact
        // language returns immediately; otherwise the last marked record is used, and with none
        // marked the first record's label remains.
        if ((entry.trailing & 0x7F) == language)
        {
            *label_offset = entry.second;
            return 0;
        }
        if ((entry.trailing & 0x80) != 0)
            fallback = entry.second;
    }
    if (fallback >= 0)
        *label_offset = static_cast<std::uint32_t>(fallback);
    return 0;
}

int MDB_typ_find_brand_label(const MDB_typ_wa_type* wa, std::uint32_t brand_id, char* buffer,
                             std::uint32_t size)
{
    return MDB_typ_find_brand_label_ex2(wa, brand_id, buffer, size, true, 0);
}

int MDB_typ_find_brand_label_ex(const MDB_typ_wa_type* wa, std::uint32_t brand_id, char* buffer,
                                std::uint32_t size, bool require_newer)
{
    return MDB_typ_find_brand_label_ex2(wa, brand_id, buffer, size, require_newer, 0);
}

int MDB_typ_find_brand_label_ex2(const MDB_typ_wa_type* wa, std::uint32_t brand_id, char* buffer,
                                 std::uint32_t size, bool require_newer, std::uint8_t language)
{
    std::uint32_t offset = 0;
    // When the lookup fails the buffer is left untouched, as only MDB_typ_get_lbl writes to it.
    if (const int status =
            MDB_typ_find_brand_label_id_ex(wa, brand_id, &offset, require_newer, language))
        return status;
    return MDB_typ_get_lbl(wa, offset, buffer, size);
}

int MDB_typ_find_brand_ids(const MDB_typ_wa_type* wa, const char* pattern, bool exact,
                           std::uint32_t capacity, std::uint32_t* ids, std::uint32_t* count)
{
    if (!wa || !pattern || !ids || !count || !wa->file)
        return 1;
    *count = 0;
    if (wa->brand_name_count == 0)
        return 3;
    // Both branches compare text through the sort table, and the substring branch also reads its
    // code page.
    if (!wa->srt)
        return 1;
    // The exact search relies on the name table's order and yields one id at most, the first of
    // equal names. The substring search below has to visit every record.
    if (exact)
    {
        TypBrandSearch_t search{wa, 0, pattern, 0};
        std::int32_t first = 0;
        const std::uint32_t run =
            mdb_binary_search(TypBrandCompareName, &search, 0,
                              static_cast<std::int32_t>(
                                  std::min<std::uint32_t>(wa->brand_name_count - 1, 0x7FFFFFFE)),
                              &first);
        if (search.status != 0)
            return search.status;
        if (run == 0)
            return 3;
        // Checked after the search, so status 2 tells the caller that a match exists but has no
        // room.
        if (capacity == 0)
            return 2;
        TypBrandTableRecord_t record{};
        if (const int status = TypBrandNameRecord(wa, static_cast<std::uint32_t>(first), &record))
            return status;
        ids[0] = record.second;
        *count = 1;
        return 0;
    }
    // The records are read in blocks of up to 256 bytes.
    const std::uint32_t perBlock =
        wa->brand_name_record_size <= 256 ? 256 / wa->brand_name_record_size : 1;
    TypBrandTableRecord_t block[256];
    for (std::uint32_t first = 0; first < wa->brand_name_count; first += perBlock)
    {
        // The last block may be shorter. With 6-byte records a block holds 42, so 100 records are
        // read as 42, 42 and 16.
        const std::uint32_t inBlock = std::min(perBlock, wa->brand_name_count - first);
        if (const int status =
                TypBrandTableRead(wa, wa->brand_name_offset, wa->brand_name_record_size,
                                  wa->brand_name_layout, first, inBlock, block))
            return status;
        for (std::uint32_t k = 0; k < inBlock; ++k)
        {
            char label[kTypBrandLabelMax];
            int status = MDB_typ_get_lbl(wa, block[k].first, label, sizeof label);
            // The label is rewritten in place before the comparison, while the pattern is used
            // exactly as passed.
            if (status == 0)
                status = mdb_seams().substr_make_alphanum(wa->srt, label, wa->srt->code_page);
            if (status != 0)
                return status;
            std::uint32_t position = 0;
            if (!mdb_chr_strstr(wa->srt, label, pattern, &position, nullptr))
                continue;
            // On this exit ids holds the first capacity matches in name table order, not yet
            // sorted by id.
            if (*count == capacity)
                return 2;
            ids[(*count)++] = block[k].second;
        }
    }
    // Ascending order is what MDB_typ_is_brand_in_array needs. Finding nothing is still status 0
    // here, with a count of 0, unlike the exact search.
    std::sort(ids, ids + *count);
    return 0;
}

int MDB_typ_is_brand_in_array(std::uint32_t brand_id, const std::uint32_t* ids, std::uint32_t count)
{
    // A binary search, so ids must be in ascending order, as a successful MDB_typ_find_brand_ids
    // leaves them. A null array contains nothing.
    return ids && std::binary_search(ids, ids + count, brand_id) ? 1 : 0;
}
