/*
 * Unpacks the address data of one link into an mdb_uadr_hdr_type, then hands out its list items
 * and label masks one range at a time. mdb_get_adr_hdr copies the link fields it needs, resets the
 * header and takes one of two decoding paths, chosen by the map and not by the link. Decoding is
 * one forward pass with a bit cursor: the place of a field depends on the sizes of those before
 * it, so the order of reads is the format itself. List and stream bodies are only noted by
 * position and byte count and skipped; the two reader functions walk them later through a file
 * buffer, keeping values, repeat count and bytes left in the state between calls.
 */
#include "UNT/MDB/search/mdb_AdrHeader.h"

#include "UNT/MDB/core/mdb_BinarySearch.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/core/mdb_WorkArea.h"
#include "UNT/MDB/search/mdb_AdrBits.h"
#include "UNT/MDB/search/mdb_StreetLabel.h"
#include "UNT/MDB/sidefiles/mdb_PointAddrTable.h"
#include "UNT/MDB/tile/mdb_LabelChoice.h"
#include "UNT/MDB/tile/mdb_NetLinks.h"

#include <algorithm>
#include <cstring>

namespace
{
// Cast to a signed 32-bit value this is -1, so a missing default city or postcode turns into
// gcAdrHdrNoValue without a separate test.
constexpr std::uint32_t gcAdrHdrNone = 0xFFFFFFFF;
constexpr std::int32_t gcAdrHdrNoValue = -1;
// Lists hold at most this many bytes, streams fewer than 65536.
constexpr std::uint32_t gcAdrHdrListLimit = 0x8000;
constexpr std::uint32_t gcAdrHdrStreamLimit = 0x10000;
// A single value repeats for every range of a format-2 link.
constexpr std::int16_t gcAdrHdrRepeatAll = 0x7FFF;

// What the reader takes from the link header before the address header is zeroed.
struct AdrHdrLink_t
{
    std::uint32_t link_id;
    std::uint32_t first_label;
    std::uint8_t label_count;
    bool has_data;
    bool reversed;
    bool flags_byte;
    std::uint8_t adr_byte;
    std::uint32_t offset;
    std::uint32_t reference;
};

AdrHdrLink_t AdrHdrTake(const MDB_ulnk_hdr_type* link)
{
    // Labels count only up to the first empty slot: slots 5, 9, 0, 7 give a count of 2.
    AdrHdrLink_t l{};
    l.link_id = link->link_id;
    l.first_label = link->labels[0].label;
    for (const MDB_ulnk_lbl_type& slot : link->labels)
    {
        if (slot.label == 0 || slot.label == gcAdrHdrNone || slot.label == 0x3FFFFF)
            break;
        ++l.label_count;
    }
    l.has_data = link->adr_flag != 0;
    l.reversed = link->adr_sides_reversed != 0;
    l.flags_byte = link->adr_flags_byte != 0;
    l.adr_byte = link->adr_byte;
    l.offset = link->adr_offset;
    l.reference = link->frmt2_ref;
    return l;
}

void AdrHdrNoValues(mdb_list_state_type* list)
{
    list->first = list->second = gcAdrHdrNoValue;
}

// Gives every field a usable default, so a link without address data still yields a valid header:
// no ranges, no values, no streams. The decoders overwrite only what the data holds.
void AdrHdrStart(mdb_uadr_hdr_type* h, const AdrHdrLink_t& l, bool frmt2)
{
    *h = mdb_uadr_hdr_type{};
    h->next_link = frmt2 ? l.reference : gcAdrHdrNone;
    AdrHdrNoValues(&h->postcodes);
    AdrHdrNoValues(&h->cities);
    for (mdb_extra_city_list_type& e : h->extra_cities)
    {
        // 255 marks a list that was not read; a decoded one has a kind from 0 to 3.
        e.kind = 255;
        AdrHdrNoValues(&e.list);
    }
    // AdrMatchPartial takes parity 2 as odd numbers and 1 as even. Side a starts with 2 and side b
    // with 1, unless the link has its sides reversed.
    const std::uint8_t a = l.reversed ? 1 : 2;
    const std::uint8_t b = l.reversed ? 2 : 1;
    for (mdb_strm_state_type* s : {&h->numbers, &h->alternates, &h->points, &h->points2})
    {
        s->default_parity_a = a;
        s->default_parity_b = b;
    }
    h->numbers.label_count = h->alternates.label_count = l.label_count;
    // The four low bits set let labels 0 to 3 through, the same value mdb_get_nxt_lbl_mask gives
    // once its data runs out.
    h->label_masks.mask = 15;
}

// Value width in bytes of a count of values.
std::int16_t AdrHdrWidth(std::uint64_t count)
{
    // The test is on the count and not on count - 1, so a value equal to the count still fits: 255
    // entries take one byte, 256 take two, 65536 take three.
    return count < 256 ? 1 : count < 65536 ? 2 : 3;
}

// A list body of length bytes at the cursor: kept and skipped.
int AdrHdrListBody(AdrBitCursor_t* c, mdb_list_state_type* list, std::uint32_t length)
{
    // bytes_left is a signed 16-bit field. A length of 32768 would turn negative there and the
    // list would look finished, so 32767 is the longest accepted.
    if (length >= gcAdrHdrListLimit)
        return MDB_STATUS_FAILURE;
    // The position has to be noted before Skip moves the cursor past the body.
    list->position = static_cast<std::int32_t>(c->Offset());
    list->bytes_left = static_cast<std::int16_t>(length);
    return c->Skip(length);
}

// A stream body of length bytes at the cursor.
int AdrHdrStream(AdrBitCursor_t* c, mdb_strm_state_type* stream, std::uint32_t length)
{
    // 65535 is the most the unsigned 16-bit bytes_left can hold; 65536 would be stored as 0.
    if (length >= gcAdrHdrStreamLimit)
        return MDB_STATUS_FAILURE;
    stream->position = static_cast<std::int32_t>(c->Offset());
    stream->bytes_left = static_cast<std::uint16_t>(length);
    return c->Skip(length);
}

// One extra city list: its descriptor byte and data. single_repeat is the repeat count of a
// single value.
int AdrHdrExtraList(AdrBitCursor_t* c, mdb_extra_city_list_type* e, std::uint64_t cities,
                    std::int16_t single_repeat)
{
    // Bits 0-1 of the descriptor are the kind. Bit 2 clear means a single value that starts in
    // bits 3-7; bit 2 set means a list body, with bit 3 choosing a short or a long length.
    std::uint32_t g = 0;
    int status = c->Le(1, &g);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    e->kind = static_cast<std::uint8_t>(g & 3);
    // Bits 2 to 4 all set mean that each value carries its own kind. This includes bits 2 and 3,
    // so such a list always has the long length form.
    e->self_kinded = (g >> 2 & 7) == 7 ? 1 : 0;
    // The width must cover what shares the bytes with the city number: two kind bits in a
    // self-kinded list, or the three low descriptor bits for a single value. With 32 cities a
    // single value spans 32 * 8 = 256 and fits the descriptor alone; with 33 it spans 264 and
    // needs a second byte.
    const unsigned shift = e->self_kinded ? 2 : (g & 4) ? 0 : 3;
    const std::uint64_t range = cities << shift;
    const std::int16_t width = range <= 256 ? 1 : range <= 65536 ? 2 : 3;
    e->list.width = width;
    if ((g & 4) == 0)
    {
        // Five bits come from the descriptor, the next byte counts from bit 5 and a third from bit
        // 13. Descriptor bits of 5 and a next byte of 3 give 5 + 3 * 32 = 101.
        std::uint32_t value = g >> 3 & 31;
        std::uint32_t more = 0;
        if (width >= 2 && (status = c->Le(1, &more)) == MDB_STATUS_SUCCESS)
            value += more * 32;
        if (status == MDB_STATUS_SUCCESS && width == 3 &&
            (status = c->Le(1, &more)) == MDB_STATUS_SUCCESS)
            value += more * 8192;
        // Stored one higher because mdb_adr_extra_city_ref takes 0 as no city: 101 is kept as 102.
        e->list.first = e->list.second = static_cast<std::int32_t>(value + 1);
        e->list.repeat = single_repeat;
        return status;
    }
    // The short form holds 1 to 16 bytes: descriptor 0x24 gives 2 + 1 = 3.
    std::uint32_t length = (g >> 4 & 15) + 1;
    if (g & 8)
    {
        std::uint32_t b = 0;
        if ((status = c->Le(1, &b)) != MDB_STATUS_SUCCESS)
            return status;
        // The long form adds a byte: descriptor 0x3C followed by 2 gives 1 + 8 * 2 + 1 = 18 bytes.
        length = (g >> 5 & 7) + 8 * b + 1;
    }
    return AdrHdrListBody(c, &e->list, length);
}

// Format 1: byte fields from the link's address data offset.
int AdrHdrFrmt1(MDB_work_area_tag_type* wa, const AdrHdrLink_t& l, mdb_uadr_hdr_type* h)
{
    const MDB_net_block_type& net = wa->net;
    // The cursor ends with the road section, so a length that is too large is measured against
    // that section and not against the file.
    AdrBitCursor_t c(net.net_file, l.offset, std::uint64_t{net.road_offset} + net.road_size);
    const std::uint64_t nc = wa->lbl.city_tbl.count;
    int status = MDB_STATUS_SUCCESS;
    if (l.has_data)
    {
        // Bits 0-9 hold the range count less one, 10-11 the postcode code, 12-13 the city code, 14
        // the size of the number stream's length, and 15 says there is no number stream. 0x4803
        // means 4 ranges, one postcode for all, a city list with a one-byte length and a number
        // stream with a two-byte length.
        std::uint32_t w = 0;
        if ((status = c.Le(2, &w)) != MDB_STATUS_SUCCESS)
            return status;
        h->range_count = static_cast<std::uint16_t>((w & 0x3FF) + 1);
        struct
        {
            mdb_list_state_type* list;
            std::uint32_t code;
            std::int16_t width;
        } lists[2] = {{&h->postcodes, w >> 10 & 3, AdrHdrWidth(wa->lbl.postcode_tbl.count)},
                      {&h->cities, w >> 12 & 3, AdrHdrWidth(nc)}};
        // Postcodes come before cities in the data, and each body follows its own length directly.
        // Code 3 reads nothing and leaves the values at none.
        for (const auto& list : lists)
        {
            list.list->width = list.width;
            std::uint32_t v = 0;
            if (list.code <= 1)
            {
                if ((status = c.Le(list.code + 1, &v)) != MDB_STATUS_SUCCESS ||
                    (status = AdrHdrListBody(&c, list.list, v)) != MDB_STATUS_SUCCESS)
                    return status;
            }
            else if (list.code == 2)
            {
                if ((status = c.Le(static_cast<std::uint32_t>(list.width), &v)) !=
                    MDB_STATUS_SUCCESS)
                    return status;
                list.list->first = list.list->second = static_cast<std::int32_t>(v);
                // mdb_get_nxt_list_item takes one off the repeat count per call, so with 4 ranges
                // the value is handed out four times and the fifth call ends the list.
                list.list->repeat = static_cast<std::int16_t>(h->range_count);
            }
        }
        if ((w & 0x8000) == 0)
        {
            std::uint32_t length = 0;
            if ((status = c.Le((w >> 14 & 1) + 1, &length)) != MDB_STATUS_SUCCESS ||
                (status = AdrHdrStream(&c, &h->numbers, length)) != MDB_STATUS_SUCCESS)
                return status;
        }
        // Covers only the part read under has_data; length, set at the end, covers everything.
        h->header_length = static_cast<std::uint16_t>(c.Offset() - l.offset);
    }
    // Stays 0 without a flags byte, and then the skip, the extra cities and the alternates below
    // are all passed over.
    std::uint32_t a = 0;
    if (l.flags_byte && (status = c.Le(1, &a)) != MDB_STATUS_SUCCESS)
        return status;
    // A nonzero code of 1, 2 or 3 stands for 2, 3 or 4 bytes to pass over.
    if ((a & 3) != 0 && (status = c.Skip((a & 3) + 1)) != MDB_STATUS_SUCCESS)
        return status;
    h->extra_city_count = static_cast<std::uint8_t>(a >> 5 & 3);
    for (std::uint8_t i = 0; i < h->extra_city_count; ++i)
        if ((status = AdrHdrExtraList(&c, &h->extra_cities[i], nc,
                                      static_cast<std::int16_t>(h->range_count))) !=
            MDB_STATUS_SUCCESS)
            return status;
    if (a & 0x80)
    {
        std::uint32_t size = 0;
        if ((status = c.VarSize(&size)) != MDB_STATUS_SUCCESS)
            return status;
        // The size counts the flag byte read next, so the end is worked out before that read. An
        // empty field has no flag byte and x stays 0.
        const std::uint64_t field = c.Offset();
        const std::uint64_t field_end = field + size;
        std::uint32_t x = 0;
        if (size > 0 && (status = c.Le(1, &x)) != MDB_STATUS_SUCCESS)
            return status;
        if (x & 1)
        {
            std::uint32_t length = 0;
            if ((status = c.Le((x & 2) ? 2 : 1, &length)) != MDB_STATUS_SUCCESS)
                return status;
            // The cursor's own limit is the whole section; this check keeps the stream from
            // running into the fields after this one.
            if (c.Offset() + length > field_end)
                return MDB_STATUS_FAILURE;
            if ((status = AdrHdrStream(&c, &h->alternates, length)) != MDB_STATUS_SUCCESS)
                return status;
        }
        // Moves past whatever the field holds beyond the stream, so the next read starts at the
        // right place.
        if (c.Offset() > field_end || (status = c.Seek(field_end)) != MDB_STATUS_SUCCESS)
            return MDB_STATUS_FAILURE;
        h->alternates.label_mask = 15;
    }
    // A nonzero high half of adr_byte is one label mask for all numbers: 0x30 gives 3, labels 0
    // and 1. When it is zero and the link has data, the masks vary by range and their list is
    // noted here for mdb_get_nxt_lbl_mask.
    if ((l.adr_byte & 0xF0) == 0 && l.has_data)
    {
        std::uint32_t size = 0;
        if ((status = c.VarSize(&size)) != MDB_STATUS_SUCCESS)
            return status;
        h->label_masks.position = static_cast<std::int32_t>(c.Offset());
        h->label_masks.bytes_left = static_cast<std::int32_t>(size);
        if ((status = c.Skip(size)) != MDB_STATUS_SUCCESS)
            return status;
    }
    else
        h->numbers.label_mask = static_cast<std::uint8_t>(l.adr_byte >> 4);
    // Without this bit next_link keeps the none value set by AdrHdrStart.
    if (l.adr_byte & 8)
    {
        std::uint32_t reference = 0;
        if ((status = c.Le(3, &reference)) != MDB_STATUS_SUCCESS)
            return status;
        h->next_link = reference;
    }
    h->length = static_cast<std::uint32_t>(c.Offset() - l.offset);
    return MDB_STATUS_SUCCESS;
}

// The first item of a format-2 list, coded in bits with the default value.
int get_defaulted_first_list_item(mdb_list_state_type* list, AdrBitCursor_t* c,
                                  std::int32_t default_value)
{
    // Kept so that the bytes this item takes can be charged to the list afterwards.
    const std::uint64_t start = c->Position();
    std::uint32_t r = 0;
    std::uint32_t k = 0;
    int status = c->Bits(5, &r);
    if (status == MDB_STATUS_SUCCESS)
        status = c->Bits(3, &k);
    std::uint32_t repeat = r + 1;
    // Code 7 extends the repeat count by five higher bits and gives the real code after them: r =
    // 4 and r2 = 2 make 5 + 64 = 69 ranges. A second 7 is refused by the switch.
    if (status == MDB_STATUS_SUCCESS && k == 7)
    {
        std::uint32_t r2 = 0;
        if ((status = c->Bits(5, &r2)) == MDB_STATUS_SUCCESS)
            status = c->Bits(3, &k);
        repeat = r + 1 + 32 * r2;
    }
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::int32_t none = gcAdrHdrNoValue;
    // These codes differ from those of mdb_get_nxt_list_item. There is no earlier item to keep a
    // side from, so each case sets both sides, to the default, to none, or for code 3 to the
    // default and a value from the data.
    switch (k)
    {
    case 0:
        list->first = list->second = default_value;
        break;
    case 1:
        list->first = default_value;
        list->second = none;
        break;
    case 2:
        list->first = none;
        list->second = default_value;
        break;
    case 3:
    {
        std::uint32_t v = 0;
        if ((status = c->Bits(static_cast<std::uint32_t>(list->width) * 8, &v)) !=
            MDB_STATUS_SUCCESS)
            return status;
        list->first = default_value;
        list->second = static_cast<std::int32_t>(v);
        break;
    }
    case 4:
        list->first = list->second = none;
        break;
    default:
        return MDB_STATUS_FAILURE;
    }
    // The items after this one are read as whole bytes, so the cursor must be on a byte boundary
    // before its position is stored.
    c->Align();
    const std::uint64_t used = c->Position() - start;
    // The item was read against the cursor's limit, not the list's, so its size is checked against
    // the list's length here.
    if (used > static_cast<std::uint64_t>(list->bytes_left))
        return MDB_STATUS_FAILURE;
    list->bytes_left = static_cast<std::int16_t>(list->bytes_left - used);
    list->position = static_cast<std::int32_t>(c->Position());
    // The item just read is the list's first; the repeat count covers the later ones.
    list->repeat = static_cast<std::int16_t>(repeat - 1);
    return MDB_STATUS_SUCCESS;
}

// A format-2 postcode or city list, or its default for every range.
int AdrHdrFrmt2List(AdrBitCursor_t* c, bool present, mdb_list_state_type* list, std::uint64_t count,
                    std::uint32_t default_value)
{
    // Counts the bits of the table count and rounds up to whole bytes: 300 needs 9 bits and so 2
    // bytes. An empty table still gets a width of 1.
    std::uint32_t bits = 0;
    while (bits < 32 && (count >> bits) != 0)
        ++bits;
    list->width = static_cast<std::int16_t>(std::max<std::uint32_t>((bits + 7) / 8, 1));
    const auto fallback = static_cast<std::int32_t>(default_value);
    if (!present)
    {
        list->first = list->second = fallback;
        list->repeat = gcAdrHdrRepeatAll;
        return MDB_STATUS_SUCCESS;
    }
    std::uint32_t length = 0;
    int status = c->VarSize(&length);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (length >= gcAdrHdrListLimit)
        return MDB_STATUS_FAILURE;
    // The end is fixed before the first item is decoded, so the final Seek lands behind the list
    // however many bytes that item took.
    const std::uint64_t end = c->Offset() + length;
    if (end > c->Limit())
        return MDB_STATUS_FAILURE;
    // Must be set before the first item is read, which checks its own size against it and
    // subtracts it.
    list->bytes_left = static_cast<std::int16_t>(length);
    if ((status = get_defaulted_first_list_item(list, c, fallback)) != MDB_STATUS_SUCCESS)
        return status;
    // The first item is handed out by the list reader like the others.
    ++list->repeat;
    return c->Seek(end);
}

// The default city and postcode of a format-2 link: its street-index entry.
int AdrHdrLocation(MDB_work_area_tag_type* wa, const AdrHdrLink_t& l, mdb_lnk_loc_type* found)
{
    // Set first because a link that is not found is no error: the function then still succeeds and
    // the ranges simply have no default place.
    found->city = found->postcode = gcAdrHdrNone;
    const std::uint32_t count = wa->net.road_index_count;
    // An empty index would make the upper bound of the search -1, and a link without labels has no
    // name to look up.
    if (count == 0 || l.label_count == 0)
        return MDB_STATUS_SUCCESS;
    std::uint32_t label = l.first_label;
    char body[151] = {};
    char full[151] = {};
    int status =
        MDB_get_lbl_id_ex(wa, &label, MDB_LBL_KIND_LABEL, body, sizeof body, 0x800006, nullptr);
    if (status == MDB_STATUS_SUCCESS)
        status =
            MDB_get_lbl_id_ex(wa, &label, MDB_LBL_KIND_LABEL, full, sizeof full, 0x800000, nullptr);
    // A name that cannot be read costs the link its defaults, not its whole address header.
    if (status != MDB_STATUS_SUCCESS)
        return MDB_STATUS_SUCCESS;
    int read_status = MDB_STATUS_SUCCESS;
    mdb_street_srch_key_type key{
        wa, body, full, label, 0, static_cast<std::uint32_t>(std::strlen(body) + 1), &read_status};
    std::int32_t first = 0;
    const std::uint32_t matches = mdb_binary_search(mdb_street_lbl_bscf, &key, 0,
                                                    static_cast<std::int32_t>(count - 1), &first);
    // One street name can stand for many links, so the run of equal names is walked until the
    // entry with this link's id turns up.
    for (std::uint32_t i = 0; i < matches; ++i)
    {
        mdb_lnk_loc_type loc{};
        if (mdb_get_lnk_loc(wa, wa->net.net_file, static_cast<std::uint32_t>(first) + i, &loc) !=
            MDB_STATUS_SUCCESS)
            break;
        if (loc.link_id == l.link_id)
        {
            *found = loc;
            break;
        }
    }
    return MDB_STATUS_SUCCESS;
}

// The point-address part of a format-2 link (after the byte R0).
int AdrHdrPoints(MDB_work_area_tag_type* wa, const AdrHdrLink_t& l, AdrBitCursor_t* c,
                 mdb_uadr_hdr_type* h, mdb_apt_adr_srch_wa_type* points)
{
    // Bit 0 set means the point data follows here, led by its size. Otherwise bits 1-3 give the
    // byte count of an index into the side file, where 0 means no points: 0x06 announces a
    // three-byte index.
    std::uint32_t r0 = 0;
    int status = c->Le(1, &r0);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    std::uint32_t s = 0;
    // Everything after the branch reads through this pointer, so data in the link and data in the
    // side file share one decoder.
    AdrBitCursor_t* at = c;
    AdrBitCursor_t side(nullptr, 0, 0);
    if (r0 & 1)
    {
        if ((status = c->VarSize(&s)) != MDB_STATUS_SUCCESS)
            return status;
    }
    else
    {
        const std::uint32_t n = r0 >> 1 & 7;
        if (n == 0)
            return MDB_STATUS_SUCCESS;
        std::uint32_t index = 0;
        std::uint32_t high = 0;
        // The index is read even when no side file is open, because c must end up behind it for
        // the size check in AdrHdrFrmt2. Counts above 4 put the excess in high, which has to be
        // zero for a 32-bit index.
        if ((status = c->Le(std::min<std::uint32_t>(n, 4), &index)) != MDB_STATUS_SUCCESS ||
            (n > 4 && (status = c->Le(n - 4, &high)) != MDB_STATUS_SUCCESS))
            return status;
        if (!points || !points->sid.sid_file)
            return MDB_STATUS_SUCCESS;
        if (high != 0)
            return MDB_STATUS_FAILURE;
        std::uint32_t offset = 0;
        if ((status = mdb_apt_get_link_address_data_offset(points, index, &offset)) !=
            MDB_STATUS_SUCCESS)
            return status;
        // header[6] bounds the offsets and header[7] says where their data starts; offset 0 means
        // that the link has no points.
        if (offset >= points->header[6])
            return MDB_STATUS_FAILURE;
        if (offset == 0)
            return MDB_STATUS_SUCCESS;
        const std::uint64_t data =
            std::uint64_t{points->sid.content_header_offset} + points->header[7];
        side = AdrBitCursor_t(points->sid.sid_file, data + offset, data + points->header[6]);
        at = &side;
        std::uint32_t block = 0;
        std::uint32_t q = 0;
        // The block size is read only to get past it. Bit 0 of q tells whether a size for the
        // point part follows; without it s stays 0.
        if ((status = side.VarSize(&block)) != MDB_STATUS_SUCCESS ||
            (status = side.Le(1, &q)) != MDB_STATUS_SUCCESS)
            return status;
        if ((q & 1) && (status = side.VarSize(&s)) != MDB_STATUS_SUCCESS)
            return status;
        // From here on the stored positions are offsets in the side file, so whoever reads them
        // must use that file and not the map.
        h->points_in_side_file = 1;
    }
    if (s == 0)
        return MDB_STATUS_SUCCESS;
    const std::uint64_t start = at->Offset();
    std::uint32_t r = 0;
    if ((status = at->Le(1, &r)) != MDB_STATUS_SUCCESS)
        return status;
    if (r & 1)
    {
        std::uint32_t length = 0;
        if ((status = at->VarSize(&length)) != MDB_STATUS_SUCCESS ||
            (status = AdrHdrStream(at, &h->points, length)) != MDB_STATUS_SUCCESS)
            return status;
        h->points.label_mask = 255;
        h->points.label_count = l.label_count;
        // A second, independent read state over the same bytes. The copy has to come after the
        // mask and label count are set, or the two states would differ.
        h->points2 = h->points;
        // Noted before the size is read, so the position is that of the size field and not of the
        // data behind it.
        h->point_geo_position = static_cast<std::int32_t>(at->Offset());
        std::uint32_t geo = 0;
        if ((status = at->VarSize(&geo)) != MDB_STATUS_SUCCESS ||
            (status = at->Skip(geo)) != MDB_STATUS_SUCCESS)
            return status;
    }
    if (r & 2)
    {
        std::uint32_t size = 0;
        if ((status = at->VarSize(&size)) != MDB_STATUS_SUCCESS)
            return status;
        if (size != 0)
        {
            const std::uint64_t end = at->Offset() + size;
            // The end is kept in a signed 32-bit field, hence the second bound.
            if (end > at->Limit() || end > 0x7FFFFFFFu)
                return MDB_STATUS_FAILURE;
            mdb_addr_pnt_lbl_state_type& labels = h->point_labels;
            labels.end = static_cast<std::int32_t>(end);
            std::uint32_t m = 0;
            // The top bit switches the language field on and the other three give the code width,
            // from 8 to 22 in steps of 2: 11 means 6 language bits and 3 * 2 + 8 = 14 code bits.
            if ((status = at->Bits(4, &m)) != MDB_STATUS_SUCCESS)
                return status;
            labels.language_width = (m & 8) ? 6 : 0;
            labels.code_width = static_cast<std::uint8_t>((m & 7) * 2 + 8);
            // The entries start right after these four bits, in the middle of a byte, so a bit
            // offset is kept along with the byte position.
            labels.position = static_cast<std::int32_t>(at->Position());
            labels.bit_offset = at->BitOffset();
            labels.reader.file = at->File();
            if ((status = at->Seek(end)) != MDB_STATUS_SUCCESS)
                return status;
        }
    }
    // The parts were bounded only by the section; together they must also fit the size given for
    // them.
    if (at->Offset() - start > s)
        return MDB_STATUS_FAILURE;
    (void)wa;
    return MDB_STATUS_SUCCESS;
}

// Format 2: variable-size fields from the link's address data offset.
int AdrHdrFrmt2(MDB_work_area_tag_type* wa, const AdrHdrLink_t& l, mdb_uadr_hdr_type* h,
                const mdb_lnk_loc_type* location, mdb_apt_adr_srch_wa_type* points)
{
    mdb_lnk_loc_type found{};
    int status = MDB_STATUS_SUCCESS;
    // A location from the caller saves the name lookups and the search of the street index.
    if (!location)
    {
        if ((status = AdrHdrLocation(wa, l, &found)) != MDB_STATUS_SUCCESS)
            return status;
        location = &found;
    }
    const MDB_net_block_type& net = wa->net;
    AdrBitCursor_t c(net.net_file, l.offset, std::uint64_t{net.value67_offset} + net.value67_size);
    std::uint32_t t = 0;
    std::uint32_t f = 0;
    if ((status = c.VarSize(&t)) != MDB_STATUS_SUCCESS)
        return status;
    // t counts from behind its own field, while the stored length includes that field: a one-byte
    // size of 40 gives 41.
    const std::uint64_t start = c.Offset();
    h->length =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(start - l.offset + t, 0xFFFFFFFFu));
    // Bit 0 announces a postcode list, bit 1 a city list, bit 2 numbers, bit 3 alternates, bits
    // 4-6 the count of extra city lists and bit 7 points. 0x95 means postcodes, numbers, one extra
    // list and points, with the default city throughout.
    if ((status = c.Le(1, &f)) != MDB_STATUS_SUCCESS)
        return status;
    const std::uint64_t nc = wa->lbl.city_tbl.count;
    // Called for absent lists too, since that is where the defaults are filled in.
    if ((status = AdrHdrFrmt2List(&c, (f & 1) != 0, &h->postcodes, wa->lbl.postcode_tbl.count,
                                  location->postcode)) != MDB_STATUS_SUCCESS ||
        (status = AdrHdrFrmt2List(&c, (f & 2) != 0, &h->cities, nc, location->city)) !=
            MDB_STATUS_SUCCESS)
        return status;
    for (const auto& [bit, stream] : {std::pair{4u, &h->numbers}, std::pair{8u, &h->alternates}})
    {
        std::uint32_t length = 0;
        if ((f & bit) && ((status = c.VarSize(&length)) != MDB_STATUS_SUCCESS ||
                          (status = AdrHdrStream(&c, stream, length)) != MDB_STATUS_SUCCESS))
            return status;
    }
    h->extra_city_count = static_cast<std::uint8_t>(f >> 4 & 7);
    // No range count is read in this format, so a single value repeats without a real end.
    for (std::uint8_t i = 0; i < h->extra_city_count; ++i)
        if ((status = AdrHdrExtraList(&c, &h->extra_cities[i], nc, gcAdrHdrRepeatAll)) !=
            MDB_STATUS_SUCCESS)
            return status;
    if ((f & 0x80) && (status = AdrHdrPoints(wa, l, &c, h, points)) != MDB_STATUS_SUCCESS)
        return status;
    // Spare bytes at the end are accepted; parts that reach past the stated size are not.
    if (c.Offset() - start > t)
        return MDB_STATUS_FAILURE;
    return MDB_STATUS_SUCCESS;
}
} // namespace

bool mdb_adr_is_frmt2(const MDB_work_area_tag_type* wa)
{
    return wa->net.value67_size != 0;
}

int mdb_get_adr_hdr(MDB_work_area_tag_type* wa, const MDB_ulnk_hdr_type* link,
                    mdb_uadr_hdr_type* address, const mdb_lnk_loc_type* location,
                    mdb_apt_adr_srch_wa_type* points)
{
    // A refusal here leaves the address header untouched; a later failure leaves it reset and
    // partly filled.
    if (!wa || !link || !address || !wa->net.net_file)
        return MDB_STATUS_FAILURE;
    // link may lie in the same memory as address, so it must not be read again once AdrHdrStart
    // has run.
    const AdrHdrLink_t l = AdrHdrTake(link);
    const bool frmt2 = mdb_adr_is_frmt2(wa);
    AdrHdrStart(address, l, frmt2);
    // Without data, format 2 has only the reference already placed in next_link. Format 1 is
    // decoded even then, because extra cities, alternates and the next link do not depend on
    // has_data.
    if (frmt2)
        return l.has_data ? AdrHdrFrmt2(wa, l, address, location, points) : MDB_STATUS_SUCCESS;
    return AdrHdrFrmt1(wa, l, address);
}

int mdb_get_nxt_list_item(mdb_list_state_type* list, mdb_fbuf_type* reader)
{
    // A negative count ends the list at once, whatever bytes are left.
    if (list->repeat < 0)
    {
        list->end = 1;
        AdrHdrNoValues(list);
        return MDB_STATUS_SUCCESS;
    }
    // The current pair stays in place and only the count changes.
    if (list->repeat != 0)
    {
        --list->repeat;
        return MDB_STATUS_SUCCESS;
    }
    // After the end each further call comes back here and gives none again, so a caller may go on
    // asking.
    if (list->bytes_left <= 0)
    {
        list->end = 1;
        AdrHdrNoValues(list);
        return MDB_STATUS_SUCCESS;
    }
    // Charges the list before reading, so an item cut off by the end of the list fails without
    // touching the bytes behind it.
    const auto take = [&](void* out, std::uint16_t n)
    {
        if (list->bytes_left < n)
            return static_cast<int>(MDB_STATUS_FAILURE);
        list->bytes_left = static_cast<std::int16_t>(list->bytes_left - n);
        return mdb_fbuf_fetch(reader, out, n, nullptr);
    };
    std::uint8_t e = 0;
    int status = take(&e, 1);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // The low five bits are the repeat count less one and the top three the code. 0x45 is code 2
    // for 6 ranges; 0xE3 followed by 0x21 is code 1 for 4 + 32 = 36 ranges.
    std::int32_t repeat = (e & 31) + 1;
    std::uint32_t code = e >> 5;
    if (code == 7)
    {
        std::uint8_t e2 = 0;
        if ((status = take(&e2, 1)) != MDB_STATUS_SUCCESS)
            return status;
        repeat += (e2 & 31) * 32;
        code = e2 >> 5;
    }
    // The fetch below writes this many bytes into a four-byte variable, so the width has to be
    // checked first.
    if (list->width < 1 || list->width > 3)
        return MDB_STATUS_FAILURE;
    const auto width = static_cast<std::uint16_t>(list->width);
    // Zeroed because the fetch fills only width bytes; the low bytes come first, as on a
    // little-endian host.
    std::uint32_t v = 0;
    std::uint32_t w = 0;
    if (code <= 3 && (status = take(&v, width)) != MDB_STATUS_SUCCESS)
        return status;
    if (code == 3 && (status = take(&w, width)) != MDB_STATUS_SUCCESS)
        return status;
    const std::int32_t none = gcAdrHdrNoValue;
    // Codes 1 and 5 change only the first side and 2 and 6 only the second. The other side keeps
    // the previous item's value, so items must be read in order and none left out.
    switch (code)
    {
    case 0:
        list->first = list->second = static_cast<std::int32_t>(v);
        break;
    case 1:
        list->first = static_cast<std::int32_t>(v);
        break;
    case 2:
        list->second = static_cast<std::int32_t>(v);
        break;
    case 3:
        list->first = static_cast<std::int32_t>(v);
        list->second = static_cast<std::int32_t>(w);
        break;
    case 4:
        list->first = list->second = none;
        break;
    case 5:
        list->first = none;
        break;
    case 6:
        list->second = none;
        break;
    default:
        break;
    }
    // This call already hands out the first of the repeats.
    list->repeat = static_cast<std::int16_t>(repeat - 1);
    return MDB_STATUS_SUCCESS;
}

int mdb_get_nxt_lbl_mask(mdb_lbl_amask_state_type* masks, mdb_fbuf_type* reader,
                         std::uint8_t label_count)
{
    // Counts down the ranges that share the mask already in place.
    if (masks->repeat != 0)
    {
        --masks->repeat;
        return MDB_STATUS_SUCCESS;
    }
    if (masks->bytes_left <= 0)
    {
        masks->mask = 15;
        return MDB_STATUS_SUCCESS;
    }
    std::uint8_t d = 0;
    int status = mdb_fbuf_fetch(reader, &d, 1, nullptr);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    --masks->bytes_left;
    // The low six bits say how many further ranges share the mask, the top two how many mask bytes
    // follow. 0x45 means one byte and 5 repeats.
    masks->repeat = static_cast<std::uint8_t>(d & 63);
    const std::uint32_t k = d >> 6;
    // No bytes follow: one earlier mask packs several ranges, label_count bits each. With 2
    // labels, 13 (binary 1101) gives labels 0 for this range and then 3 after the shift. Shifting
    // a 32-bit value by 32 or more is undefined, so such counts give 0.
    if (k == 0)
    {
        // The next range's bits of a packed mask.
        masks->mask = label_count >= 32 ? 0 : masks->mask >> label_count;
        return MDB_STATUS_SUCCESS;
    }
    if (masks->bytes_left < static_cast<std::int32_t>(k))
        return MDB_STATUS_FAILURE;
    std::uint32_t mask = 0;
    if ((status = mdb_fbuf_fetch(reader, &mask, static_cast<std::uint16_t>(k), nullptr)) !=
        MDB_STATUS_SUCCESS)
        return status;
    masks->bytes_left -= static_cast<std::int32_t>(k);
    masks->mask = mask;
    return MDB_STATUS_SUCCESS;
}

std::uint32_t mdb_adr_extra_city_ref(const mdb_extra_city_list_type& list, std::int32_t value)
{
    const auto v = static_cast<std::uint32_t>(value);
    if (value == gcAdrHdrNoValue)
        return gcAdrHdrNone;
    // The kind sits in the two low bits and is rotated to the top: 13 is city 3 of kind 1 and
    // gives 0x40000003. Values below 4 have city 0, which means none.
    if (list.self_kinded)
        return v < 4 ? gcAdrHdrNone : (v >> 2 | v << 30);
    if (v == 0)
        return gcAdrHdrNone;
    // The kind comes from the list's descriptor: value 102 in a list of kind 2 gives 0x80000066.
    return (v & 0x3FFFFFFF) | static_cast<std::uint32_t>(list.kind & 3) << 30;
}
