// Opens arbitrary bytes as a sort file: the first table it lists, then the first sub-tables by
// index. Each table, read through the file and through an attached image, measures, compares
// at every level, searches, weighs and takes the base string of fixed strings that step
// through single bytes, double-byte pairs, UTF-8 sequences, contractions and expansions.
// Nothing may crash, read outside its input, hang or leak.
#include "fuzz_Target.h"

#include "UNT/MDB/core/mdb_Srt.h"

#include "mapwriter/mdbw_TileHost.h"

#include <cstddef>
#include <cstdint>

namespace
{
const char* const gcFuzzSrtTexts[] = {
    "ach-\xE6Z",
    "\x88\x41\x61\xE0\x40\xA0\xFF",
    "\xC4\x81\xE4\xB8\x80\xF0\xA0\x80\x80\xE2\x80\x80\xE4",
    "",
    "ch",
};

void FuzzSrtUse(const MDB_srt_wa_tag_type* srt)
{
    for (const char* left : gcFuzzSrtTexts)
    {
        std::uint32_t elements = 0;
        mdb_chr_strlen(srt, left, &elements);
        mdb_move_prev_char(srt, mdb_skip_chars(srt, left, 3), left);
        for (const char* right : gcFuzzSrtTexts)
        {
            for (std::uint8_t level : {0, 1, 2, 3, 4, 255})
                mdb_chr_strncmp_lvls(srt, left, right, 0xFFFFFFFF, level);
            mdb_chr_strncmp_lvls(srt, left, right, 2, 255);
            std::uint32_t position = 0, length = 0;
            mdb_chr_strstr(srt, left, right, &position, &length);
        }
        MDB_chr_weights_str_type weights{};
        if (MDB_chr_weights_init(&weights, 2) == 0)
        {
            for (std::uint8_t level = 0; level < 6; ++level)
                (void)MDB_chr_weights_fetch(srt, left, level, &weights);
            MDB_chr_weights_destroy(&weights);
        }
        char base[8];
        MDB_chr_get_base_str(srt, left, base, sizeof base);
    }
    for (unsigned byte = 0; byte < 256; byte += 7)
        MDB_chr_get_base_char(srt, static_cast<std::uint8_t>(byte));
}

void FuzzSrtBoth(MDB_srt_wa_tag_type* srt, const std::uint8_t* data, std::size_t size)
{
    FuzzSrtUse(srt);
    MDB_srt_wa_tag_type image = *srt;
    image.image = data;
    image.image_size = static_cast<std::uint32_t>(size);
    FuzzSrtUse(&image);
}
} // namespace

KELVANE_FUZZ_TARGET(MdbSrt, data, size)
{
    if (size > 0x100000)
        return 0;
    MDB_srt_wa_tag_type srt{};
    srt.srt_file = mdbw::OpenMemoryFile(data, static_cast<std::uint32_t>(size), 256);
    mdb_srt_info_type info[2] = {};
    std::uint32_t count = 0;
    if (mdb_get_srt_file_info(srt.srt_file, info, 2, &count) == 0 && count > 0 &&
        MDB_open_srt_work_area(&srt, info[0].sort_id, info[0].sort_version) == 0)
        FuzzSrtBoth(&srt, data, size);
    for (std::uint32_t index = 0; index < 2; ++index)
    {
        MDB_srt_wa_tag_type sub{};
        sub.srt_file = srt.srt_file;
        if (mdb_open_srt_wa_by_ndx(&sub, index, 1) == 0)
            FuzzSrtBoth(&sub, data, size);
    }
    mdb_fclose(&srt.srt_file);
    return 0;
}
