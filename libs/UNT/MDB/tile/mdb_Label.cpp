/*
 * Turns a label number into text. mdb_get_lbl_offset finds the label's first byte in the label
 * file or the region file, picks a decoder by the work area's label encoding, steps over extra
 * data announced by markers in the text, then applies the options or takes the phonetic path. The
 * 6-bit, 7-bit and 8-bit decoders pull the file page by page and keep their state between pages;
 * the huffman path gathers its input first, expands token bytes and then cleans the text in place.
 * Each decoder reports the offset after the bytes it consumed, since extra data follows there. The
 * huffman table and the token cache are loaded on first use and stay in the work area.
 */
#include "UNT/MDB/tile/mdb_Label.h"

#include "UNT/MDB/core/mdb_CodePage.h"
#include "UNT/MDB/core/mdb_Huffman.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/tile/mdb_LabelCodings.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
constexpr std::uint32_t gcLabelInvalid = 0xFFFFFFFF;
// In a label this byte is followed by a kind byte and, for some kinds, a length byte. The data it
// announces lies after the label's own bytes, so only the two or three marker bytes have to leave
// the text.
constexpr std::uint8_t gcLabelMarker = 0x07;
// Input gathered on the stack for a huffman label; longer inputs go to the heap.
constexpr std::uint32_t gcLabelStackInput = 1024;

// The host's pages from a file offset on.
struct LabelChunks_t
{
    MDB_file_hndl_type file;
    // Where the next page is read from; LabelNextChunk moves it on by the number of bytes it hands
    // out.
    std::uint32_t offset;
};

// Seeks before every page, so other reads of the same file between two calls do not disturb the
// sequence. The bytes belong to the host's buffer; the callers use or copy them before asking for
// the next page.
int LabelNextChunk(LabelChunks_t* chunks, const std::uint8_t** data, std::uint32_t* count)
{
    // The seek takes a signed 32-bit offset, so anything above 0x7FFFFFFF is refused before the
    // cast could turn it negative.
    if (chunks->offset > 0x7FFFFFFFu ||
        mdb_fseek(chunks->file, static_cast<std::int32_t>(chunks->offset), 0) != chunks->offset)
        return MDB_STATUS_FAILURE;
    *data = nullptr;
    *count = mdb_get_fbuf(chunks->file, data, nullptr);
    // An empty page counts as a failure; the decoding loops would otherwise never advance.
    if (*count == 0 || *data == nullptr)
        return MDB_STATUS_FAILURE;
    chunks->offset += *count;
    return MDB_STATUS_SUCCESS;
}

bool LabelIsControl(std::uint8_t byte)
{
    // 0x1B to 0x1F are left out on purpose of this range: they stay in the text, and
    // LabelExpandTokens looks at four of them to decide about spaces. 0x07 is left out because it
    // is the marker.
    return (byte >= 0x08 && byte <= 0x1A) || byte == 0x7F;
}

// The length of a marker's data given its kind byte: the top two bits, else a length byte.
bool LabelKindHoldsLength(std::uint8_t kind)
{
    // Example: kind 0x85 gives 0x85 >> 6 = 2, so two data bytes and no length byte; kind 0x05
    // gives 0, so the next byte is the length.
    return (kind >> 6) != 0;
}

// ---- 6-bit ----

int LabelDecode6(MDB_file_hndl_type file, std::uint32_t offset, char* text, std::uint32_t capacity,
                 std::uint32_t* next)
{
    // The bit remainder, a pending shift and the code count live in s, so a character split
    // between two pages is put together on the next call. The consumed size is the code count in
    // bits rounded up: 5 codes are 30 bits, hence 4 bytes.
    mdb_lbl_6b_ws_type s{};
    s.start = offset;
    s.output = text;
    s.room = capacity;
    LabelChunks_t chunks{file, offset};
    while (true)
    {
        s.input_count = 0;
        // With room for the terminator only, no page is read; mdb_unpack_6bit_lbl then returns 1
        // at once and the text is empty.
        if (s.room > 1)
        {
            const int status = LabelNextChunk(&chunks, &s.input, &s.input_count);
            if (status != MDB_STATUS_SUCCESS)
                return status;
        }
        if (mdb_unpack_6bit_lbl(&s))
            break;
    }
    *s.output = '\0';
    *next = offset + (s.codes * 6 + 7) / 8;
    return MDB_STATUS_SUCCESS;
}

// ---- 7-bit ----

int LabelDecode7(MDB_file_hndl_type file, std::uint32_t offset, char* text, std::uint32_t capacity,
                 std::uint32_t* next)
{
    // The last character carries the top bit, so there is no terminator byte: 41 C2 gives "AB" and
    // next is offset + 2. If the text fills first, next is the byte after the last one taken.
    LabelChunks_t chunks{file, offset};
    std::uint32_t length = 0, read = 0;
    bool done = capacity <= 1;
    while (!done)
    {
        const std::uint8_t* data = nullptr;
        std::uint32_t count = 0;
        const int status = LabelNextChunk(&chunks, &data, &count);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        for (std::uint32_t i = 0; i < count && !done; ++i)
        {
            ++read;
            auto c = static_cast<std::uint8_t>(data[i] & 0x7F);
            if (LabelIsControl(c) || c == gcLabelMarker)
                c = ' ';
            text[length++] = static_cast<char>(c);
            // The end bit is tested on the raw byte because c has already lost it. One byte of
            // capacity is kept for the NUL.
            done = (data[i] & 0x80) != 0 || length >= capacity - 1;
        }
    }
    text[length] = '\0';
    *next = offset + read;
    return MDB_STATUS_SUCCESS;
}

// ---- huffman with tokens ----

// Gathers at most need bytes from offset on: the page itself when it holds them, else a copy.
int LabelGather(MDB_file_hndl_type file, std::uint32_t offset, std::uint32_t need,
                std::uint8_t* stack, std::vector<std::uint8_t>* heap, const std::uint8_t** input,
                std::uint32_t* length)
{
    // The caller passes an empty heap vector and a stack buffer of gcLabelStackInput bytes. On
    // return the input points into the host's page, the stack buffer or the vector, so it must be
    // used before either buffer goes away or the file is read again.
    LabelChunks_t chunks{file, offset};
    const std::uint8_t* data = nullptr;
    std::uint32_t count = 0;
    int status = LabelNextChunk(&chunks, &data, &count);
    // Failing on the first page is an error, unlike failing on a later one, because then there is
    // no input at all.
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (count >= need)
    {
        *input = data;
        *length = need;
        return MDB_STATUS_SUCCESS;
    }
    // On the stack while it fits; else on the heap, grown only by bytes the file holds.
    std::uint32_t have = 0;
    while (true)
    {
        // Never takes more than is still needed, so the length handed back cannot exceed need.
        const std::uint32_t take = std::min(count, need - have);
        if (have + take <= gcLabelStackInput && heap->empty())
            std::memcpy(stack + have, data, take);
        else
        {
            // The first byte run that would overflow the stack buffer moves everything gathered so
            // far to the heap; from then on the vector is not empty and all further bytes go
            // there.
            if (heap->empty())
                heap->assign(stack, stack + have);
            heap->insert(heap->end(), data, data + take);
        }
        have += take;
        // The end of the file ends the input; the decoder pads it with zero bits.
        if (have >= need || LabelNextChunk(&chunks, &data, &count) != MDB_STATUS_SUCCESS)
            break;
    }
    // The vector's address is taken only after the last insert, since growing it may move its
    // storage.
    const std::uint8_t* buffer = heap->empty() ? stack : heap->data();
    *input = buffer;
    *length = have;
    return MDB_STATUS_SUCCESS;
}

// The label token table in the work area: the texts of the tokens met so far (those that
// fit a slot), then the table's bytes.
constexpr std::uint32_t gcLabelTokenSlot = 32;
// Sits at the front of one raw malloc block, so nothing is initialised by a constructor.
// LabelTokenTable fills the records and states; a text and its length are meaningful only once the
// state of that byte is 1.
struct LabelTokenCache_t
{
    // The record of each byte value (0 beyond the table).
    std::uint32_t record[256];
    // 0 not decoded yet, 1 text held, 2 too long to hold (decoded each time).
    std::uint8_t state[256];
    // Fits one byte because a held text has at most 31 characters plus its NUL.
    std::uint8_t length[256];
    char text[256][gcLabelTokenSlot];
};

// Usable only after LabelTokenTable has succeeded for this work area; before that the pointer may
// be null.
LabelTokenCache_t* LabelTokens(const MDB_work_area_tag_type* wa)
{
    return static_cast<LabelTokenCache_t*>(wa->lbl.token_cache);
}

int LabelTokenTable(MDB_work_area_tag_type* wa)
{
    const MDB_tbl_desc_type& t = wa->lbl.token_tbl;
    // A record is assembled into 32 bits, so more than 4 bytes per record cannot be held.
    if (t.rec_size == 0 || t.rec_size > 4)
        return MDB_STATUS_FAILURE;
    if (wa->lbl.token_cache)
        return MDB_STATUS_SUCCESS;
    // Only the records of the 256 byte values are ever read.
    const std::uint32_t size = std::min<std::uint32_t>(t.size, 256 * t.rec_size);
    std::uint8_t* block = nullptr;
    // One allocation holds the cache followed by the table bytes, which is why the cache size is
    // passed as the space to leave in front.
    const int status =
        mdb_lbl_load_table(wa->lbl.lbl_file, t.offset, size, sizeof(LabelTokenCache_t), &block);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    auto* cache = reinterpret_cast<LabelTokenCache_t*>(block);
    std::memset(cache->state, 0, sizeof cache->state);
    const std::uint8_t* table = block + sizeof(LabelTokenCache_t);
    // Records are little-endian: 34 12 80 becomes 0x801234, the space flag plus label 0x1234. A
    // record that does not fit completely stays 0, so its byte is a plain literal; with 3-byte
    // records and 30 table bytes only byte values 0 to 9 have records.
    for (std::uint32_t b = 0; b < 256; ++b)
    {
        const std::uint64_t at = std::uint64_t{b} * t.rec_size;
        cache->record[b] = 0;
        for (std::uint32_t i = 0; at + t.rec_size <= size && i < t.rec_size; ++i)
            cache->record[b] |= std::uint32_t{table[at + i]} << (8 * i);
    }
    // Stored last, so a failed load leaves the pointer null and the next label tries again.
    wa->lbl.token_cache = cache;
    return MDB_STATUS_SUCCESS;
}

// Puts the text of token byte b (record `token`) at text, in room bytes, and its length in
// *length; 2 when it does not fit.
int LabelTokenText(MDB_work_area_tag_type* wa, const MDB_huffman_tbl_type* table, std::uint8_t byte,
                   std::uint32_t token, char* text, std::uint32_t room, std::uint32_t* length)
{
    // The low 23 bits of the token are the label number; bit 23 only concerns spacing and is
    // masked off. The token's label is decoded without expanding tokens in it, so tokens cannot
    // nest or recurse.
    LabelTokenCache_t* cache = LabelTokens(wa);
    std::uint32_t offset = 0;
    std::uint32_t next = 0;
    if (cache->state[byte] == 0)
    {
        int status = mdb_lbl_data_offset(wa, token & 0x7FFFFF, &offset);
        if (status == MDB_STATUS_SUCCESS)
            status = mdb_lbl_decode_huffman(table, wa->lbl.lbl_file, offset, cache->text[byte],
                                            gcLabelTokenSlot, &next);
        if (status == MDB_STATUS_SUCCESS)
        {
            // Only success and a text too long for the slot are remembered. Other failures leave
            // the state at 0, so the next use of this byte tries again.
            cache->state[byte] = 1;
            cache->length[byte] = static_cast<std::uint8_t>(std::strlen(cache->text[byte]));
        }
        else if (status == MDB_STATUS_LIMIT)
            cache->state[byte] = 2;
        else
            return status;
    }
    if (cache->state[byte] == 1)
    {
        if (cache->length[byte] + 1u > room)
            return MDB_STATUS_LIMIT;
        std::memcpy(text, cache->text[byte], cache->length[byte] + 1u);
        *length = cache->length[byte];
        return MDB_STATUS_SUCCESS;
    }
    // State 2: the text is longer than 31 characters, so it is decoded straight into the caller's
    // buffer, where the limit is the real remaining room.
    int status = mdb_lbl_data_offset(wa, token & 0x7FFFFF, &offset);
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_lbl_decode_huffman(table, wa->lbl.lbl_file, offset, text, room, &next);
    *length = static_cast<std::uint32_t>(std::strlen(text));
    return status;
}

// Rebuilds text (length bytes in scratch) with every token replaced by its label.
int LabelExpandTokens(MDB_work_area_tag_type* wa, const MDB_huffman_tbl_type* table,
                      const char* scratch, std::uint32_t length, char* text, std::uint32_t capacity)
{
    // A token with bit 23 set is a word that wants a space on both sides. "A", a flagged token for
    // "ROAD" and "5" give "A ROAD 5": the first space is written before the token, the second is
    // only noted and written when "5" arrives. A noted space is never written at the end of the
    // text.
    std::uint32_t out = 0;
    bool space_after = false;
    const auto previous = [&]() { return out == 0 ? 0 : static_cast<std::uint8_t>(text[out - 1]); };
    // A space that would take the last byte ends the text.
    const auto put_space = [&]()
    {
        // Running out of room for a space ends the text with success, whereas a character or token
        // that does not fit returns the limit status.
        if (out + 1 >= capacity)
            return false;
        text[out++] = ' ';
        return true;
    };
    const std::uint32_t* records = LabelTokens(wa)->record;
    for (std::uint32_t i = 0; i < length; ++i)
    {
        const auto byte = static_cast<std::uint8_t>(scratch[i]);
        // The marker byte is never looked up as a token, whatever its record holds.
        const std::uint32_t token = byte == gcLabelMarker ? 0 : records[byte];
        // Plain literals first: no marker, no pending space.
        if (token == 0 && byte != gcLabelMarker && !space_after)
        {
            if (out + 1 >= capacity)
                return MDB_STATUS_LIMIT;
            text[out++] = static_cast<char>(byte);
            continue;
        }
        if (token == 0)
        {
            // A marker is copied together with its kind byte and, if present, its length byte,
            // because those could otherwise be mistaken for tokens. 07 85 is a run of 2, 07 05 04
            // a run of 3; a run cut off by the end of the text is shortened.
            std::uint32_t run = 1;
            if (byte == gcLabelMarker && i + 1 < length)
                run = LabelKindHoldsLength(static_cast<std::uint8_t>(scratch[i + 1])) ? 2 : 3;
            run = std::min(run, length - i);
            if (space_after && byte != ' ' && byte != 0x1C && byte != 0x1F && previous() != 0x1B &&
                previous() != 0x1E && !put_space())
                break;
            space_after = false;
            if (out + run >= capacity)
                return MDB_STATUS_LIMIT;
            for (std::uint32_t k = 0; k < run; ++k)
                text[out++] = scratch[i + k];
            // The loop's own increment accounts for the remaining byte of the run.
            i += run - 1;
            continue;
        }
        const std::uint8_t before = previous();
        if ((token & 0x800000) && out != 0 && before != ' ' && before != 0x1B && before != 0x1E &&
            !put_space())
            break;
        // Replaces the noted space of the token before. Two flagged tokens in a row therefore get
        // one space, from the check above, and an unflagged token directly after a flagged one
        // gets none.
        space_after = (token & 0x800000) != 0;
        std::uint32_t added = 0;
        // The token's NUL lands inside the remaining room and is overwritten by whatever follows.
        const int status =
            LabelTokenText(wa, table, byte, token, text + out, capacity - out, &added);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        out += added;
    }
    text[out] = '\0';
    return MDB_STATUS_SUCCESS;
}

// Takes the markers out of a huffman label, checks its double-byte characters (encoding 12)
// and turns control bytes into spaces.
int LabelHuffmanPostPass(char* text, std::uint16_t code_page, bool check_double_byte,
                         mdb_lbl_markers_type* markers)
{
    // Nothing to do for a text of plain bytes.
    std::uint32_t out = 0;
    // This prefix stays where it is; out then becomes both the first byte to examine and the first
    // place to write.
    while (
        static_cast<std::uint8_t>(text[out]) >= 0x20 && text[out] != 0x7F &&
        (!check_double_byte || !mdb_is_lead_byte(code_page, static_cast<std::uint8_t>(text[out]))))
        ++out;
    if (text[out] == '\0')
        return MDB_STATUS_SUCCESS;
    const std::uint32_t length = out + static_cast<std::uint32_t>(std::strlen(text + out));
    // Compacts in place: out never passes i, so no unread byte is overwritten and the NUL at
    // text[length] stays readable as a sentinel.
    for (std::uint32_t i = out; i < length; ++i)
    {
        const auto byte = static_cast<std::uint8_t>(text[i]);
        if (check_double_byte && mdb_is_lead_byte(code_page, byte))
        {
            // A trail byte is never NUL, a control byte or ASCII below 0x40 (trail bytes in the
            // lead-byte range are common: the first character of Tokyo in 932 is 93 8C).
            const auto trail = static_cast<std::uint8_t>(text[i + 1]);
            // A lead byte at the very end meets the terminating NUL here and fails, so the read of
            // i + 1 never goes beyond the text.
            if (trail < 0x40 || trail == 0x7F || trail == 0xFF)
                return MDB_STATUS_FAILURE;
            text[out++] = static_cast<char>(byte);
            text[out++] = static_cast<char>(trail);
            ++i;
            continue;
        }
        if (byte == gcLabelMarker)
        {
            if (markers->count == 4)
                return MDB_STATUS_LIMIT;
            // Kind and length read as 0 when the text ends inside the marker. 07 45 has kind 0x45
            // >> 6 = 1, so it records one data byte and two bytes are dropped from the text.
            const auto kind = static_cast<std::uint8_t>(i + 1 < length ? text[i + 1] : 0);
            const bool short_form = LabelKindHoldsLength(kind);
            const auto size = static_cast<std::uint8_t>(
                short_form ? kind >> 6 : (i + 2 < length ? text[i + 2] : 0));
            markers->kind[markers->count] = kind;
            markers->length[markers->count++] = size;
            // Stops on the last marker byte because the loop adds one, and never runs past the end
            // of the text.
            i = std::min(length, i + (short_form ? 2u : 3u)) - 1;
            continue;
        }
        text[out++] = static_cast<char>(LabelIsControl(byte) ? ' ' : byte);
    }
    text[out] = '\0';
    return MDB_STATUS_SUCCESS;
}

int LabelDecodeHuffman(MDB_work_area_tag_type* wa, MDB_file_hndl_type file, std::uint32_t offset,
                       char* text, std::uint32_t capacity, bool check_double_byte,
                       mdb_lbl_markers_type* markers, std::uint32_t* next)
{
    // The order matters: tokens must be expanded before the post-pass, which would turn control
    // bytes that stand for tokens into spaces. Only the first step sets next, as the later ones
    // rework text already in memory.
    const MDB_huffman_tbl_type* table = nullptr;
    int status = mdb_lbl_huffman_tbl0(wa, &table);
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_lbl_decode_huffman(table, file, offset, text, capacity, next);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (wa->lbl.token_tbl.size != 0)
    {
        status = LabelTokenTable(wa);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        // Expansion writes into text, and a token's label can be longer than the one byte it
        // replaces, so the source has to be a separate copy. The copy has no NUL; its length is
        // passed along.
        const std::uint32_t length = static_cast<std::uint32_t>(std::strlen(text));
        char stack[gcLabelStackInput];
        std::vector<char> heap;
        char* scratch = stack;
        if (length > sizeof stack)
        {
            heap.assign(text, text + length);
            scratch = heap.data();
        }
        else
            std::memcpy(stack, text, length);
        status = LabelExpandTokens(wa, table, scratch, length, text, capacity);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    return LabelHuffmanPostPass(text, wa->lbl.code_page, check_double_byte, markers);
}

// Step 9: the extra-data list from the markers; returns the offset past the extra data.
std::uint32_t LabelExtraData(const mdb_lbl_markers_type& markers, MDB_file_hndl_type file,
                             std::uint32_t next, MDB_lbl_extra_data_list_type* extra)
{
    // Extra data lies back to back after the label in marker order. With next at 100 and lengths 3
    // and 2 the entries start at 100 and 103 and the result is 105.
    if (extra)
        extra->count = 0;
    for (std::uint8_t i = 0; i < markers.count; ++i)
    {
        if (markers.length[i] == 0)
            continue;
        // At most two entries are stored, but next still moves over the data of every marker, so
        // the result does not depend on whether a list was passed.
        if (extra && extra->count < 2)
            extra->entries[extra->count++] = {markers.kind[i], markers.length[i], file, next};
        next += markers.length[i];
    }
    return next;
}

// Does no check of its own; mdb_unpack_6bit_lbl calls it only while room is above 1, which keeps
// the last byte for the NUL.
void LabelPutSixBit(mdb_lbl_6b_ws_type* s, char byte)
{
    *s->output++ = byte;
    --s->room;
}

// Table 1 is selected by code 27 and holds the lower-case letters; table 2 is selected by code 28
// and holds punctuation. Code 1 is 'a' in the first and '!' in the second. Codes without an entry
// become a space.
char LabelSixBitShifted(std::uint32_t code, std::uint8_t table)
{
    if (table == 1)
    {
        if (code == 0)
            return 0x60;
        if (code <= 26)
            return static_cast<char>('a' + code - 1);
        if (code >= 27 && code <= 30)
            return static_cast<char>("{|}~"[code - 27]);
        if (code == 43 || code == 44)
            return static_cast<char>(0x1B + code - 43);
        return ' ';
    }
    if (code == 0)
        return '@';
    if (code <= 15)
        return static_cast<char>('!' + code - 1);
    if (code >= 26 && code <= 31)
        return static_cast<char>(':' + code - 26);
    if (code == 32)
        return static_cast<char>(0xB0);
    if (code >= 43 && code <= 47)
        return static_cast<char>('[' + code - 43);
    return ' ';
}
} // namespace

// The unshifted alphabet: code 1 is 'A', code 33 is '1'. Codes 27 and 28 and those from 48 on have
// no character and give byte 0 with status 0, so the caller must handle shifts and end codes
// itself. Above 63 the byte is left untouched.
int mdb_lbl_get_6bit_prim(std::uint32_t code, char* byte)
{
    if (code > 63)
        return 1;
    char c = 0;
    if (code == 0)
        c = ' ';
    else if (code <= 26)
        c = static_cast<char>('A' + code - 1);
    else if (code >= 29 && code <= 31)
        c = static_cast<char>(0x1D + code - 29);
    else if (code >= 32 && code <= 41)
        c = static_cast<char>('0' + code - 32);
    else if (code >= 42 && code <= 47)
        c = static_cast<char>(0x01 + code - 42);
    *byte = c;
    return 0;
}

// Returns 1 when the label has ended or the text is full, 0 when it needs another page. Codes are
// read from the high bits down: 04 2F gives codes 1 and 2, "AB", and the remaining bits 1111 end
// the label without reading a third byte. That partial end code is not counted, yet 12 bits still
// round up to the 2 bytes read.
int mdb_unpack_6bit_lbl(mdb_lbl_6b_ws_type* s)
{
    if (s->room <= 1)
        return 1;
    for (std::uint32_t i = 0; i < s->input_count; ++i)
    {
        s->pending = (s->pending << 8 | s->input[i]) & 0xFFFF;
        s->pending_bits = static_cast<std::uint8_t>(s->pending_bits + 8);
        while (s->pending_bits >= 6)
        {
            s->pending_bits = static_cast<std::uint8_t>(s->pending_bits - 6);
            const std::uint32_t code = s->pending >> s->pending_bits & 0x3F;
            ++s->codes;
            // Tested before the shift, so an end code ends the label even directly after a shift
            // code.
            if (code >= 48)
                return 1;
            if (s->shift != 0)
            {
                LabelPutSixBit(s, LabelSixBitShifted(code, s->shift));
                // A shift covers one character only.
                s->shift = 0;
            }
            else if (code == 27 || code == 28)
                s->shift = static_cast<std::uint8_t>(code - 26);
            else
            {
                char c = 0;
                static_cast<void>(mdb_lbl_get_6bit_prim(code, &c));
                LabelPutSixBit(s, c);
            }
            if (s->room <= 1)
                return 1;
        }
        // A remainder whose top two bits are set can only begin an end code.
        if (s->pending_bits >= 2 && (s->pending >> (s->pending_bits - 2) & 3) == 3)
            return 1;
    }
    return 0;
}

// Markers are appended to the list and never reach the text. The phase outlives a page, so a
// marker or double-byte character split between two pages is completed on the next one. With raw
// set, control bytes are kept as they are.
int mdb_lbl_decode_8bit(MDB_file_hndl_type file, std::uint32_t offset, char* text,
                        std::uint32_t capacity, bool raw, std::uint16_t code_page,
                        mdb_lbl_markers_type* markers, std::uint32_t* next)
{
    enum class Phase_t
    {
        Normal,
        Kind,
        Length,
        Trail
    } phase = Phase_t::Normal;
    LabelChunks_t chunks{file, offset};
    std::uint32_t length = 0, read = 0;
    bool done = capacity <= 1;
    while (!done)
    {
        const std::uint8_t* data = nullptr;
        std::uint32_t count = 0;
        const int status = LabelNextChunk(&chunks, &data, &count);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        for (std::uint32_t i = 0; i < count && !done; ++i)
        {
            // Plain bytes (no control, marker, NUL or lead byte) are copied in a run.
            if (phase == Phase_t::Normal && code_page == 0)
            {
                // One byte is held back for the NUL, so a run can fill the text but not pass it.
                const std::uint32_t room = capacity - 1 - length;
                std::uint32_t run = 0;
                const std::uint32_t most = std::min(count - i, room);
                for (; run < most && data[i + run] >= 0x20 && data[i + run] != 0x7F; ++run)
                    text[length + run] = static_cast<char>(data[i + run]);
                length += run;
                read += run;
                i += run;
                // The full text is tested before the end of the page: both may hold at once, and
                // then no further page should be requested.
                if (length >= capacity - 1)
                {
                    done = true;
                    break;
                }
                if (i >= count)
                    break;
            }
            std::uint8_t byte = data[i];
            ++read;
            switch (phase)
            {
            case Phase_t::Kind:
                // The count was already raised when the marker byte was met, so the entry being
                // filled is the last one.
                markers->kind[markers->count - 1] = byte;
                if (LabelKindHoldsLength(byte))
                {
                    markers->length[markers->count - 1] = byte >> 6;
                    phase = Phase_t::Normal;
                }
                else
                    phase = Phase_t::Length;
                continue;
            case Phase_t::Length:
                markers->length[markers->count - 1] = byte;
                phase = Phase_t::Normal;
                continue;
            case Phase_t::Trail:
                text[length++] = static_cast<char>(byte);
                phase = Phase_t::Normal;
                done = length >= capacity - 1;
                continue;
            case Phase_t::Normal:
                break;
            }
            if (byte == 0)
            {
                // The NUL has been counted in read, so next lies behind it, where extra data
                // begins.
                done = true;
                break;
            }
            if (byte == gcLabelMarker)
            {
                if (markers->count == 2)
                    return MDB_STATUS_LIMIT;
                markers->kind[markers->count] = 0;
                markers->length[markers->count++] = 0;
                phase = Phase_t::Kind;
                continue;
            }
            if (code_page != 0 && mdb_is_lead_byte(code_page, byte))
            {
                // A double-byte character that does not fit is cut whole.
                if (length + 2 > capacity - 1)
                {
                    done = true;
                    break;
                }
                text[length++] = static_cast<char>(byte);
                phase = Phase_t::Trail;
                continue;
            }
            if (!raw && LabelIsControl(byte))
                byte = ' ';
            text[length++] = static_cast<char>(byte);
            done = length >= capacity - 1;
        }
    }
    text[length] = '\0';
    *next = offset + read;
    return MDB_STATUS_SUCCESS;
}

int mdb_lbl_decode_huffman_mem(const MDB_huffman_tbl_type* table, const std::uint8_t* input,
                               std::uint32_t length, char* text, std::uint32_t capacity,
                               std::uint32_t* bits)
{
    *bits = 0;
    text[0] = '\0';
    // The capacity is passed on as a negated 32-bit integer, which limits it to 0x7FFFFFFF.
    if (capacity == 0 || capacity > 0x7FFFFFFFu)
        return MDB_STATUS_LIMIT;
    const std::int32_t written = mdb_unpack_huffman(reinterpret_cast<std::uint8_t*>(text),
                                                    -static_cast<std::int32_t>(capacity), table,
                                                    input, length, nullptr, nullptr, bits);
    // A label that decodes to nothing is reported as a failure, not as an empty text.
    if (written <= 0 || text[0] == '\0')
    {
        text[0] = '\0';
        return MDB_STATUS_FAILURE;
    }
    const auto end = static_cast<std::uint32_t>(written);
    // The last symbol written is not the end symbol. With capacity 32, 32 bytes without a NUL are
    // cut to 31 and give the limit status; 10 bytes get their NUL at text[10] and count as
    // success.
    if (text[end - 1] != '\0')
    {
        if (end >= capacity)
        {
            text[capacity - 1] = '\0';
            return MDB_STATUS_LIMIT;
        }
        // The input ended (or held a code outside the table) before the end symbol.
        text[end] = '\0';
    }
    return MDB_STATUS_SUCCESS;
}

int mdb_lbl_decode_huffman(const MDB_huffman_tbl_type* table, MDB_file_hndl_type file,
                           std::uint32_t offset, char* text, std::uint32_t capacity,
                           std::uint32_t* next)
{
    // No code is longer than the table's longest, and capacity symbols end any label.
    const std::uint32_t need = static_cast<std::uint32_t>(std::min<std::uint64_t>(
        (std::uint64_t{capacity} * std::max<std::uint8_t>(table->max_code_len, 1) + 7) / 8 + 4,
        0x7FFFFFFF));
    std::uint8_t stack[gcLabelStackInput];
    std::vector<std::uint8_t> heap;
    const std::uint8_t* input = nullptr;
    std::uint32_t length = 0;
    // Example of the amount requested: capacity 32 and a longest code of 12 bits give (384 + 7) /
    // 8 + 4 = 52 bytes. Stack buffer and vector live to the end of this function, so the input
    // stays valid while it is decoded.
    int status = LabelGather(file, offset, need, stack, &heap, &input, &length);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    std::uint32_t bits = 0;
    status = mdb_lbl_decode_huffman_mem(table, input, length, text, capacity, &bits);
    *next = offset + (bits + 7) / 8;
    return status;
}

// The table belongs to the work area and is shared by labels and tokens; the caller gets a pointer
// to it and does not free it. A null buffer means it has not been loaded.
int mdb_lbl_huffman_tbl0(MDB_work_area_tag_type* wa, const MDB_huffman_tbl_type** table)
{
    MDB_huffman_tbl_type& t = wa->rgn.huff_tbl[0];
    if (t.buffer == nullptr)
    {
        const int status = mdb_get_huffman_tbl(wa, 0, &t);
        if (status != MDB_STATUS_SUCCESS)
        {
            // Cleared so that a partly filled table is not taken for a loaded one on the next
            // call.
            t = {};
            return status;
        }
    }
    *table = &t;
    return MDB_STATUS_SUCCESS;
}

int mdb_lbl_data_offset(const MDB_work_area_tag_type* wa, std::uint32_t label,
                        std::uint32_t* offset)
{
    const MDB_lbl_block_type& lbl = wa->lbl;
    if (lbl.label_shift > 31)
        return MDB_STATUS_NOTHING;
    // Labels are counted in units of 1 << label_shift: offset 0x400, shift 1 and label 0x100 give
    // 0x600. The sum is formed in 64 bits, because a large label number shifted in 32 bits could
    // wrap back into the section.
    const std::uint64_t at = lbl.label_offset + (std::uint64_t{label} << lbl.label_shift);
    if (at >= std::uint64_t{lbl.label_offset} + lbl.label_size)
        return MDB_STATUS_NOTHING;
    *offset = static_cast<std::uint32_t>(at);
    return MDB_STATUS_SUCCESS;
}

int mdb_lbl_load_table(MDB_file_hndl_type file, std::uint32_t offset, std::uint32_t count,
                       std::uint32_t before, std::uint8_t** table)
{
    *table = nullptr;
    // Seeks to the end for the file size, so the range is checked before any memory is allocated.
    // This moves the file position, which LabelNextChunk does not depend on.
    const std::uint32_t size = mdb_fseek(file, 0, 2);
    if (size == 0xFFFFFFFF || std::uint64_t{offset} + count > size)
        return MDB_STATUS_FAILURE;
    // The caller owns the block and frees it with free; its first `before` bytes are left
    // uninitialised. At least one byte is requested because malloc may return null for 0, which
    // would look like a lack of memory.
    auto* block = static_cast<std::uint8_t*>(
        std::malloc(std::max<std::size_t>(std::size_t{before} + count, 1)));
    if (!block)
        return MDB_STATUS_LIMIT;
    const int status = count == 0 ? MDB_STATUS_SUCCESS
                                  : mdb_fread(file, static_cast<std::int32_t>(offset),
                                              block + before, count, nullptr);
    if (status != MDB_STATUS_SUCCESS)
    {
        std::free(block);
        return status;
    }
    *table = block;
    return MDB_STATUS_SUCCESS;
}

void mdb_lbl_clear_sys_text(char* text, std::uint32_t capacity)
{
    // The cap keeps a buffer shorter than two system characters from being overrun.
    std::memset(text, 0, std::min(capacity, 2 * mdb_get_sys_char_wdth()));
}

int mdb_get_lbl_offset(MDB_work_area_tag_type* wa, std::uint32_t label, char* text,
                       std::uint32_t capacity, std::uint32_t options, std::uint32_t* next_offset,
                       MDB_lbl_extra_data_list_type* extra)
{
    if (!wa || !text || capacity == 0)
        return MDB_STATUS_FAILURE;
    text[0] = '\0';
    if (extra)
        extra->count = 0;
    // Label 0 means no label: success with an empty text. *next_offset is not written here.
    if (label == 0)
        return MDB_STATUS_SUCCESS;
    // Must come before the test of the top bit, since all ones would otherwise be taken for a
    // label in the region file.
    if (label == gcLabelInvalid)
        return MDB_STATUS_NOTHING;
    MDB_file_hndl_type file = wa->lbl.lbl_file;
    std::uint32_t offset = 0;
    if (label & 0x80000000u)
    {
        // With the top bit set, the rest is a byte offset from the region base, without the label
        // shift: 0x80000010 is rgn_base + 0x10.
        file = wa->rgn.rgn_file;
        offset = wa->rgn.rgn_base + (label & 0x7FFFFFFF);
    }
    else if (const int status = mdb_lbl_data_offset(wa, label, &offset);
             status != MDB_STATUS_SUCCESS)
        return status;
    const bool phonetic = (options & MDB_LBL_PHONETIC) != 0;
    const std::uint32_t used = phonetic ? MDB_LBL_PHONETIC | MDB_LBL_KEEP_PARTS : options;

    mdb_lbl_markers_type markers{};
    std::uint32_t next = offset;
    int status = MDB_STATUS_SUCCESS;
    const std::uint8_t encoding = wa->lbl.label_encoding;
    switch (encoding)
    {
    case 6:
        status = LabelDecode6(file, offset, text, capacity, &next);
        break;
    case 7:
        status = LabelDecode7(file, offset, text, capacity, &next);
        break;
    case 9:
    case 10:
        // Only encoding 10 passes a code page. Encoding 9 passes 0, which turns off lead-byte
        // handling and allows plain bytes to be copied in runs.
        status = mdb_lbl_decode_8bit(file, offset, text, capacity, false,
                                     encoding == 10 ? wa->lbl.code_page : 0, &markers, &next);
        break;
    case 11:
    case 12:
        status =
            LabelDecodeHuffman(wa, file, offset, text, capacity, encoding == 12, &markers, &next);
        break;
    default:
        // An unknown encoding gives success with an empty text and leaves *next_offset alone.
        return MDB_STATUS_SUCCESS;
    }
    if (status != MDB_STATUS_SUCCESS)
    {
        // A decoder may have written part of the label before failing; callers get an empty text
        // instead.
        text[0] = '\0';
        return status;
    }
    // Has to run before the phonetic step, which is given the offset past the extra data as its
    // starting point.
    next = LabelExtraData(markers, file, next, extra);
    if (phonetic)
        status = mdb_lbl_phonetic(wa, file, next, text, capacity, options);
    else
        mdb_lbl_apply_options(&wa->srt_wa, text, capacity, used);
    // Written only on success, so a caller must not rely on *next_offset after an error.
    if (status == MDB_STATUS_SUCCESS && next_offset)
        *next_offset = next;
    return status;
}
