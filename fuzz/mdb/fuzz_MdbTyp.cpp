// Opens arbitrary bytes as a TYP file: every area, line, extended line and point is iterated
// and expanded for day and night, every brand's images are chosen and read into fixed
// buffers, labels are read, the draw order is walked both ways and brands are searched by
// name. Nothing may crash, read outside its input, hang or leak.
#include "fuzz_Target.h"

#include "UNT/MDB/core/mdb_Seams.h"
#include "UNT/MDB/core/mdb_WorkArea.h"
#include "UNT/MDB/sidefiles/mdb_Typ.h"

#include "mapwriter/mdbw_TileHost.h"
#include "mapwriter/mdbw_Typ.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
// The capacity 1024 is written out again in the calls that use colours and out, so the arrays and
// those calls must change together. Nothing is cleared between items.
struct FuzzTypBuffers_t
{
    std::uint32_t colours[1024];
    std::uint8_t pixels[4096];
    std::uint32_t out[1024];
};

// Reads the symbol once for day and once for night, with a fresh image header each time over the
// same buffers. Expanding needs the colours and pixels that GetSymbol has just filled in, so it is
// skipped when that fails.
void FuzzTypImage(const MDB_typ_wa_type& wa, const MDB_typ_image_info_type& info,
                  FuzzTypBuffers_t& buffers)
{
    for (const std::uint8_t day : {1, 0})
    {
        MDB_typ_image_type image{buffers.colours, 1024, buffers.pixels, sizeof buffers.pixels};
        if (mdb_typ_detail::GetSymbol(wa.file, &info, &image, day) == 0)
            (void)MDB_typ_expand_cpnt_info(&info, &image, day, buffers.out, 1024);
    }
}

void FuzzTypIterate(MDB_typ_wa_type& wa, FuzzTypBuffers_t& buffers)
{
    char text[64];
    for (const std::uint8_t kind : {0, 2, 4, 8, 9})
    {
        MDB_typ_item_type item{};
        int status = MDB_typ_get_first(&wa, kind, &item);
        // Status 3 ends the walk. Any other non-zero status only skips the use of the item, and
        // the next one is still asked for, so one bad record does not hide those after it. The
        // count of 4096 bounds a walk that never returns 3.
        for (std::uint32_t n = 0; n < 4096 && status != 3; ++n)
        {
            if (status == 0 && kind == MDB_TYP_KIND_AREA)
            {
                (void)MDB_typ_expand_carea_info(&item.area, 0, buffers.out);
                (void)MDB_typ_get_desc(&wa, item.area.label_offset, 2, text, sizeof text);
            }
            else if (status == 0 && (kind == MDB_TYP_KIND_LINE || kind == MDB_TYP_KIND_EXT_LINE))
            {
                (void)MDB_typ_expand_cline_info(&item.line, 1, buffers.out, 1024);
                (void)MDB_typ_get_desc(&wa, item.line.label_offset, 0, text, sizeof text);
            }
            else if (status == 0 && kind == MDB_TYP_KIND_POINT)
            {
                FuzzTypImage(wa, item.point.image, buffers);
                (void)MDB_typ_get_desc(&wa, item.point.label_offset, 1, text, sizeof text);
            }
            else if (status == 0 && kind == MDB_TYP_KIND_BRAND)
            {
                // Starts with the default options and chooses an image for the symbol reader. The
                // same brand is then looked up again with vector images accepted.
                MDB_typ_cbrand_image_options_type options{};
                MDB_typ_init_cbrand_options(&options);
                MDB_typ_image_info_type info{};
                if (MDB_typ_get_cbrand_image_info_ex(item.brand.brand_id, &wa, &info, &options) ==
                    0)
                    FuzzTypImage(wa, info, buffers);
                // An image chosen with this option goes to the SVGZ reader instead, which uses out
                // as a plain buffer of 4096 bytes.
                options.accept_vector = 1;
                if (MDB_typ_get_cbrand_image_info_ex(item.brand.brand_id, &wa, &info, &options) ==
                    0)
                    (void)MDB_typ_get_cbrand_svgz_image(
                        wa.file, &info, reinterpret_cast<std::uint8_t*>(buffers.out),
                        sizeof buffers.out);
                (void)MDB_typ_find_brand_label_ex2(&wa, item.brand.brand_id, text, sizeof text,
                                                   false, 3);
            }
            status = MDB_typ_get_nxt(&wa, kind, &item);
        }
    }
}

// Stands in for the library's own text step: it leaves the text as it is and returns 0.
int FuzzTypAlphanum(MDB_srt_wa_tag_type*, char*, std::uint16_t)
{
    return 0;
}
} // namespace

// The sort work area is only zeroed and never opened, so the seam is replaced before any brand
// search can use it.
KELVANE_FUZZ_TARGET(MdbTyp, data, size)
{
    if (size > 0x100000)
        return 0;
    mdb_seams().substr_make_alphanum = FuzzTypAlphanum;
    mdbw::TileHost_t host({{"F.TYP", mdbw::Bytes_t(data, data + size)}}, false, 256);
    // Not used by name again. It is a named object so that it lasts from before the open until
    // after MDB_typ_close.
    const mdbw::TypFileHook_t plainOpener;
    MDB_srt_wa_tag_type srt{};
    MDB_typ_wa_type wa{};
    // The work area keeps a pointer to srt, which is declared before it and so outlives it.
    wa.srt = &srt;
    if (MDB_typ_open(&wa, "F.TYP", host.Handle()) == 0)
    {
        // Static, because its three arrays take 12288 bytes, which are better kept off the stack.
        // What one run leaves in them is still there in the next.
        static FuzzTypBuffers_t buffers;
        FuzzTypIterate(wa, buffers);
        for (const bool backwards : {false, true})
        {
            std::uint16_t types[16];
            std::uint32_t masks[16];
            std::uint32_t count = 0;
            // Each read continues from the position the last one stored. Both directions start at
            // 0, and the walk stops at the first failure or after 256 reads.
            std::uint32_t position = 0;
            for (int n = 0; n < 256; ++n)
                if (MDB_typ_read_area_lyrs(&wa, &position, types, masks, &count, 16, backwards) !=
                    0)
                    break;
        }
        std::uint32_t ids[8];
        std::uint32_t count = 0;
        (void)MDB_typ_find_brand_ids(&wa, "A", false, 8, ids, &count);
        (void)MDB_typ_find_brand_ids(&wa, "Fuel", true, 8, ids, &count);
    }
    // Called after a failed open too, so whatever the open had already taken is given back.
    MDB_typ_close(&wa);
    return 0;
}
