// Junction-view images: the choice of an image level by day or night, language and stretch,
// the image data with its point list, and the resources.
#include "UNT/MDB/graph/mdb_Jcv.h"

#include "GLO/glo_Assert.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/tile/mdb_Headers.h"

#include <algorithm>
#include <cstdlib>

namespace
{
// The two low bits are clear, so a mismatch of 0 to 3 can be added without wrapping: the largest
// sum is 0xFFFFFFFF.
constexpr std::uint32_t gcJcvWorstScore = 0xFFFFFFFCu;
// Bits of an image-level entry below which the list is taken as ended.
constexpr std::uint64_t gcJcvMinEntryBits = 9;

// Gives 0 to 3, with language weighing more: a candidate in the right language but with the wrong
// day_night scores 1 and beats the reverse case, which scores 2.
std::uint32_t JcvMismatch(const MDB_jcv_img_cfg_tag_struct* wanted,
                          const mdb_jcv_img_cand_type* candidate)
{
    return (wanted->day_night != candidate->day_night ? 1u : 0u) +
           (wanted->language != candidate->language ? 2u : 0u);
}

// The score of a candidate of size (cx, cy) for the stretch (wx, wy): how far wy lies from the
// height that the candidate's aspect gives to wx.
std::uint32_t JcvStretchScore(std::uint32_t wx, std::uint32_t wy, std::uint32_t cx,
                              std::uint32_t cy, std::uint32_t mismatch)
{
    // A candidate whose size was not read has width and height 0. It lands here, behind every
    // measured candidate, and is still ordered by day_night and language. The test also keeps cx
    // from being a zero divisor.
    if (wx == 0 || wy == 0 || cx == 0 || cy == 0)
        return gcJcvWorstScore + mismatch;
    // Stretch 400 x 300 against a candidate of 800 x 480 gives e = 400 * 480 / 800 = 240 and d =
    // 60, so the score is 240 plus the mismatch.
    const std::uint32_t e = static_cast<std::uint32_t>(wx * cy) / cx;
    const std::uint32_t d = wy > e ? wy - e : e - wy;
    // Multiplying by 4 frees the two low bits for the mismatch, which therefore decides only
    // between equal distances. The bound on d keeps the product from overflowing and each measured
    // score at 0xFFFFFFFB or less, below the worst score.
    return d < 0x3FFFFFFFu ? 4 * d + mismatch : gcJcvWorstScore + mismatch;
}

// XOR with one byte is its own inverse, so calling this twice on the same buffer brings the masked
// bytes back.
void JcvUnmask(std::uint8_t* data, std::uint32_t size, std::uint8_t mask)
{
    if (mask == 0)
        return;
    for (std::uint32_t i = 0; i < size; ++i)
        data[i] ^= mask;
}

// The position of a resource, its byte count and where its bytes start.
int JcvResource(MDB_jcv_wa_type* work_area, std::uint32_t index, std::uint32_t* start,
                std::uint32_t* size)
{
    if (index >= work_area->rsrc_count)
        return MDB_STATUS_FAILURE;
    // Opening holds base + (count << shift) below 2^31.
    const std::uint64_t at = work_area->rsrc_base + (std::uint64_t{index} << work_area->rsrc_shift);
    // The reader counts in bits, hence the factor 8. Once the variable-size count is read, the
    // reader stands behind it, and that position in bytes is the start handed out. Start is
    // written on failure too, so callers must test the status first.
    mdb_jcv_reader_type reader;
    int status = mdb_jcv_reader_init(&reader, work_area->file, work_area->file_size, at * 8);
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_jcv_reader_var_sz(&reader, size);
    *start = static_cast<std::uint32_t>(reader.bit / 8);
    return status;
}

// The point list at offset in the table: its count and first point record.
int JcvPointList(MDB_jcv_wa_type* work_area, std::uint32_t offset,
                 mdb_jcv_img_lvl_info_tag_type* image)
{
    // One 32-bit word describes the whole point table: bits 0 to 4 hold the header size in bytes,
    // 5 to 9 the record size, 10 to 14 the bits to skip, 15 to 18 the count width, and from bit 19
    // on the widths of x, y and the flag. mdb_jcv_get_img_lvl uses the rest.
    const std::uint32_t layout = work_area->pnt_layout;
    const std::uint32_t headerSize = layout & 0x1F;
    const std::uint32_t skipWidth = layout >> 10 & 0x1F;
    const std::uint32_t countWidth = layout >> 15 & 0xF;
    // The skipped bits and the count must fit into the header: a 2-byte header has room for 4
    // skipped bits and a 12-bit count, but not for a 13-bit one.
    if (offset >= work_area->pnt_tbl_size || countWidth == 0 ||
        skipWidth + countWidth > headerSize * 8)
        return MDB_STATUS_FAILURE;
    const std::uint64_t at = std::uint64_t{work_area->pnt_tbl_pos} + offset;
    mdb_jcv_reader_type reader;
    std::uint32_t count = 0;
    int status = mdb_jcv_reader_init(&reader, work_area->file, work_area->file_size, at * 8);
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_jcv_reader_skip(&reader, skipWidth);
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_jcv_reader_get(&reader, &count, countWidth);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // The header can be longer than the bits read from it, so its full length is checked against
    // the file before the first record is placed behind it.
    if (at + headerSize > work_area->file_size)
        return MDB_STATUS_FAILURE;
    image->point_pos = static_cast<std::uint32_t>(at + headerSize);
    // The file stores the count less one: a stored 0 means one point. With at most 15 bits the sum
    // cannot overflow.
    image->point_count = count + 1;
    return MDB_STATUS_SUCCESS;
}

// The best entry of the next group of image levels.
int JcvNextGroup(MDB_jcv_wa_type* work_area, const mdb_jcv_path_info_type* path,
                 mdb_jcv_img_lvl_info_tag_type* image)
{
    // Two cursors run side by side: list over the image-level entries and secondary over a
    // parallel stream with one record for each entry. Both must move on by exactly one record per
    // turn, or sizes and variants would be paired with the wrong image.
    mdb_jcv_reader_type list{}, secondary{};
    int status = mdb_jcv_reader_init(&list, work_area->file, work_area->file_size, image->next_bit);
    if (status == MDB_STATUS_SUCCESS && image->use_secondary)
        status = mdb_jcv_reader_init(&secondary, work_area->file, work_area->file_size,
                                     image->next_secondary_bit);
    const std::uint32_t pointBits = work_area->flags2 >> 2 & 0x1F;
    const std::uint16_t desc = path->secondary_desc;
    // The descriptor holds the record length in bits 0 to 7, a mark for a leading dimension index
    // in bit 8 and the variant width in bits 9 and 10.
    const std::uint32_t variantWidth = path->has_secondary ? desc >> 9 & 3 : 0;
    bool kept = false;
    std::uint32_t best = 0, bestResource = 0, bestPoints = gcMdbJcvNone;
    mdb_jcv_img_cand_type bestCandidate{};
    for (bool last = false; status == MDB_STATUS_SUCCESS && !last;)
    {
        // Too few bits for another entry ends the whole walk, not just this group. An entry
        // already kept from this group is still returned, and the next call then reports that
        // nothing is left.
        if (path->levels_end_bit < list.bit + gcJcvMinEntryBits)
        {
            image->active = 0;
            break;
        }
        std::uint32_t resource = 0, byte = 0, extra = 0;
        status = mdb_jcv_reader_get(&list, &resource, work_area->rsrc_bits);
        if (status == MDB_STATUS_SUCCESS)
            status = mdb_jcv_reader_get(&list, &byte, 8);
        if (status == MDB_STATUS_SUCCESS)
            status = mdb_jcv_reader_get(&list, &extra, path->extra_width);
        // The reader was given the size of the file, not the end of this list, so an entry that
        // crosses the end can be noticed only after it has been read.
        if (status == MDB_STATUS_SUCCESS && list.bit > path->levels_end_bit)
            status = MDB_STATUS_FAILURE;
        mdb_jcv_img_cand_type candidate{};
        // Bit 0 is stored inverted, bits 1 to 6 are the language and bit 7 closes the group. A
        // byte of 0x85 gives day_night 0, language 2 and last true.
        candidate.day_night = static_cast<std::uint8_t>(~byte & 1);
        candidate.language = static_cast<std::uint8_t>(byte >> 1 & 0x3F);
        candidate.variant = path->list == 1 ? 1 : 0;
        last = byte >> 7 & 1;
        if (status == MDB_STATUS_SUCCESS && image->use_secondary)
        {
            std::uint32_t dimension = 0, variant = 0;
            const bool hasDimension = desc >> 8 & 1;
            const std::uint32_t secondaryBits = desc & 0xFF;
            // Taking the smaller width keeps the subtraction in the skip below from going under
            // zero. With a record length of 5 and a variant width of 2, two bits are read and
            // three skipped. The dimension index is not part of that length.
            const std::uint32_t readVariant = std::min(variantWidth, secondaryBits);
            if (hasDimension)
                status = mdb_jcv_reader_get(&secondary, &dimension, work_area->dim_bits);
            if (status == MDB_STATUS_SUCCESS)
                status = mdb_jcv_reader_get(&secondary, &variant, readVariant);
            if (status == MDB_STATUS_SUCCESS)
                status = mdb_jcv_reader_skip(&secondary, secondaryBits - readVariant);
            if (status == MDB_STATUS_SUCCESS && secondary.bit > path->secondary_end_bit)
                status = MDB_STATUS_FAILURE;
            if (status == MDB_STATUS_SUCCESS && readVariant > 0)
                candidate.variant = static_cast<std::uint8_t>(variant);
            // Without a dimension table the index is still read, to keep the cursor in step, but
            // width and height stay 0.
            if (status == MDB_STATUS_SUCCESS && hasDimension && work_area->dim_count > 0)
                status =
                    mdb_jcv_read_img_dim(work_area, dimension, &candidate.width, &candidate.height);
        }
        if (status != MDB_STATUS_SUCCESS)
            break;
        // Lower is better. The strict comparison keeps the earlier entry when two have equal
        // scores.
        const std::uint32_t score = image->cfg.compare(&image->cfg, &candidate);
        if (!kept || score < best)
        {
            kept = true;
            best = score;
            bestCandidate = candidate;
            bestResource = resource;
            // The low pointBits bits of extra hold the point-list offset plus one, with 0 for no
            // list. With 6 bits, an extra of 0x45 gives reference 5 and therefore offset 4.
            const std::uint32_t reference = pointBits > 0 && path->extra_width >= pointBits
                                                ? extra & ((1u << pointBits) - 1)
                                                : 0;
            bestPoints = reference ? reference - 1 : gcMdbJcvNone;
        }
    }
    // The cursors are saved behind the closing entry, so the next call starts with the following
    // group.
    image->next_bit = list.bit;
    if (image->use_secondary)
        image->next_secondary_bit = secondary.bit;
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (!kept)
        return MDB_STATUS_NOTHING;

    image->candidate = bestCandidate;
    // The resource is looked up for the winner alone; losing entries cost no further reads.
    status = JcvResource(work_area, bestResource, &image->data_pos, &image->data_size);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // The image object is reused from group to group, so the point list of an earlier one is
    // cleared first. mdb_jcv_get_img_lvl takes gcMdbJcvNone here to mean that there is no list.
    image->point_pos = gcMdbJcvNone;
    image->point_count = 0;
    return bestPoints == gcMdbJcvNone ? MDB_STATUS_SUCCESS
                                      : JcvPointList(work_area, bestPoints, image);
}
} // namespace

// In a cleared configuration, language 0 and a null compare are requests for defaults, which
// mdb_jcv_get_first_img_lvl_info fills in.
void MDB_jcv_init_img_cfg(MDB_jcv_img_cfg_tag_struct* cfg)
{
    *cfg = {};
}

// Ignores sizes, so every result lies between 0xFFFFFFFC and 0xFFFFFFFF. Its address also serves
// as a mark: when it is the chosen comparison, the secondary records need not be read for sizes.
std::uint32_t compare_day_night_lang(const MDB_jcv_img_cfg_tag_struct* wanted,
                                     const mdb_jcv_img_cand_type* candidate)
{
    return gcJcvWorstScore + JcvMismatch(wanted, candidate);
}

std::uint32_t MDB_jcv_img_cfg_compare_xaxis_stretch(const MDB_jcv_img_cfg_tag_struct* wanted,
                                                    const mdb_jcv_img_cand_type* candidate)
{
    return JcvStretchScore(wanted->stretch_x, wanted->stretch_y, candidate->width,
                           candidate->height, JcvMismatch(wanted, candidate));
}

// Swaps the axes and so measures how far the width is off at the wanted height. For stretch 400 x
// 300 and a candidate of 800 x 480, e = 300 * 800 / 480 = 500, d = 100 and the score is 400 plus
// the mismatch.
std::uint32_t MDB_jcv_img_cfg_compare_yaxis_stretch(const MDB_jcv_img_cfg_tag_struct* wanted,
                                                    const mdb_jcv_img_cand_type* candidate)
{
    return JcvStretchScore(wanted->stretch_y, wanted->stretch_x, candidate->height,
                           candidate->width, JcvMismatch(wanted, candidate));
}

int mdb_jcv_read_img_dim(MDB_jcv_wa_type* work_area, std::uint32_t index, std::uint32_t* width,
                         std::uint32_t* height)
{
    if (index >= work_area->dim_count)
        return MDB_STATUS_FAILURE;
    const std::uint64_t at =
        std::uint64_t{work_area->dim_tbl_pos} + std::uint64_t{index} * work_area->dim_rec_size;
    // A record shorter than eight bytes leaves the rest of b zero; of a longer one the first eight
    // bytes are used, while the stride above stays the full record size.
    const std::uint32_t n = work_area->dim_rec_size < 8 ? work_area->dim_rec_size : 8;
    std::uint8_t b[8] = {};
    // mdb_fread takes a signed 32-bit position, so a larger one is refused before the cast could
    // turn it negative.
    if (at > 0x7FFFFFFFu)
        return MDB_STATUS_FAILURE;
    const int status = mdb_fread(work_area->file, static_cast<std::int32_t>(at), b, n, nullptr);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    *width = mdb_hdr_u32(b, 0);
    *height = mdb_hdr_u32(b, 4);
    return MDB_STATUS_SUCCESS;
}

int mdb_jcv_get_first_img_lvl_info(MDB_jcv_wa_type* work_area, const mdb_jcv_path_info_type* path,
                                   const MDB_jcv_img_cfg_tag_struct* cfg,
                                   mdb_jcv_img_lvl_info_tag_type* image)
{
    if (cfg)
        image->cfg = *cfg;
    else
        MDB_jcv_init_img_cfg(&image->cfg);
    if (image->cfg.language == 0)
        image->cfg.language = MDB_get_language();
    if (!image->cfg.compare)
        image->cfg.compare = compare_day_night_lang;
    const std::uint32_t variantWidth = path->has_secondary ? path->secondary_desc >> 9 & 3 : 0;
    // The secondary stream is followed only when it can change the outcome: when sizes are to be
    // compared and a dimension table exists, or when it stores variants.
    image->use_secondary =
        path->has_secondary &&
        ((work_area->dim_count > 0 && image->cfg.compare != compare_day_night_lang) ||
         variantWidth > 0);
    image->next_bit = path->levels_bit;
    image->next_secondary_bit = path->secondary_bit;
    image->active = 1;
    // The first group is read like any later one. The configuration used from here on is the copy
    // in image->cfg; the next function ignores its own cfg argument.
    return mdb_jcv_get_next_img_lvl_info(work_area, path, cfg, image);
}

int mdb_jcv_get_next_img_lvl_info(MDB_jcv_wa_type* work_area, const mdb_jcv_path_info_type* path,
                                  const MDB_jcv_img_cfg_tag_struct*,
                                  mdb_jcv_img_lvl_info_tag_type* image)
{
    if (!image->active)
        return MDB_STATUS_NOTHING;
    const int status = JcvNextGroup(work_area, path, image);
    // Any status but success closes the walk, so a caller that goes on after a failure gets
    // MDB_STATUS_NOTHING and no second attempt at the same bits.
    if (status != MDB_STATUS_SUCCESS)
        image->active = 0;
    return status;
}

int mdb_jcv_get_img_lvl(MDB_jcv_wa_type* work_area, mdb_jcv_img_lvl_info_tag_type* image)
{
    // Everything that can refuse is checked before anything is written.
    if (image->data_size > 0 && (!image->data || image->data_size > image->data_capacity))
        return MDB_STATUS_LIMIT;
    const std::uint32_t layout = work_area->pnt_layout;
    const std::uint32_t recordSize = layout >> 5 & 0x1F;
    const std::uint32_t xWidth = layout >> 19 & 0xF, yWidth = layout >> 23 & 0xF;
    const bool pointList = image->point_pos != gcMdbJcvNone;
    if (pointList)
    {
        // A record holds x, y and one flag bit, rounded up to whole bytes: widths 10 and 9 need 20
        // bits, and (10 + 9 + 8) / 8 gives 3 bytes.
        if (xWidth == 0 || yWidth == 0 || (layout >> 27 & 0x1F) != 1 ||
            recordSize < (xWidth + yWidth + 8) / 8)
            return MDB_STATUS_FAILURE;
        if (image->points && image->point_count > image->point_capacity)
            return MDB_STATUS_LIMIT;
    }
    if (image->data_size > 0)
    {
        if (image->data_pos > 0x7FFFFFFFu)
            return MDB_STATUS_FAILURE;
        const int status = mdb_fread(work_area->file, static_cast<std::int32_t>(image->data_pos),
                                     image->data, image->data_size, nullptr);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        // The mask covers the image bytes; the point records below are used as they are read.
        JcvUnmask(image->data, image->data_size, work_area->mask);
    }
    if (!pointList)
        return MDB_STATUS_SUCCESS;
    // A caller may pass no point buffer. The image data has been delivered by then, so
    // MDB_STATUS_NOTHING refers to the points alone.
    if (!image->points || image->point_count == 0)
        return MDB_STATUS_NOTHING;
    // Each record is opened at its own byte position, which steps over padding bits at the end of
    // the one before. Both widths are at most 15, so x and y fit into 16 bits.
    for (std::uint32_t i = 0; i < image->point_count; ++i)
    {
        mdb_jcv_reader_type reader;
        const std::uint64_t at = std::uint64_t{image->point_pos} + std::uint64_t{i} * recordSize;
        std::uint32_t x = 0, y = 0, flag = 0;
        int status = mdb_jcv_reader_init(&reader, work_area->file, work_area->file_size, at * 8);
        if (status == MDB_STATUS_SUCCESS)
            status = mdb_jcv_reader_get(&reader, &x, xWidth);
        if (status == MDB_STATUS_SUCCESS)
            status = mdb_jcv_reader_get(&reader, &y, yWidth);
        if (status == MDB_STATUS_SUCCESS)
            status = mdb_jcv_reader_get(&reader, &flag, 1);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        image->points[i] = {static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y),
                            static_cast<std::uint8_t>(flag)};
    }
    return MDB_STATUS_SUCCESS;
}

// On success the caller owns the buffer and must release it with std::free. On failure *data is
// null and the size, if asked for, is 0. The last argument is ignored.
int MDB_jcv_get_svg_external_resource_data(MDB_jcv_wa_type* work_area, std::uint32_t index,
                                           std::uint8_t** data, std::uint32_t* size, std::uint8_t)
{
    glo::Assert(data != nullptr, __FILE__, __LINE__);
    *data = nullptr;
    if (size)
        *size = 0;
    std::uint32_t start = 0, count = 0;
    int status = JcvResource(work_area, index, &start, &count);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // The count comes from the file: its bytes must be there before anything is allocated.
    if (std::uint64_t{start} + count > work_area->file_size)
        return MDB_STATUS_FAILURE;
    // An empty resource still gets one byte, because malloc(0) may return null, which would look
    // like a lack of memory.
    auto* buffer = static_cast<std::uint8_t*>(std::malloc(count > 0 ? count : 1));
    if (!buffer)
        return MDB_STATUS_LIMIT;
    if (count > 0)
    {
        status =
            mdb_fread(work_area->file, static_cast<std::int32_t>(start), buffer, count, nullptr);
        if (status != MDB_STATUS_SUCCESS)
        {
            // The buffer has not been handed out yet, so it must be released here.
            std::free(buffer);
            return status;
        }
    }
    JcvUnmask(buffer, count, work_area->mask);
    *data = buffer;
    if (size)
        *size = count;
    return MDB_STATUS_SUCCESS;
}
