#include "UNT/MDB/tile/mdb_TextEntities.h"

#include "UNT/MDB/core/mdb_CodePage.h"
#include "UNT/MDB/core/mdb_FileBuffer.h"
#include "UNT/MDB/core/mdb_Huffman.h"
#include "UNT/MDB/core/mdb_Status.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace
{
constexpr std::uint32_t gcTextMaxListEntries = 7;
constexpr std::uint16_t gcTextHasTableId = 0x8000;

struct TextFree_t
{
    void operator()(void* block) const { std::free(block); }
};
using TextBuffer_t = std::unique_ptr<std::uint8_t, TextFree_t>;

// The end of the text table in its file: nothing of a text lies beyond it.
std::uint64_t TextTableEnd(const MDB_work_area_tag_type* work_area)
{
    return std::uint64_t{work_area->lbl.text_tbl.offset} + work_area->lbl.text_tbl.size;
}

bool TextFits(const MDB_work_area_tag_type* work_area, std::uint64_t position, std::uint64_t count)
{
    return position >= work_area->lbl.text_tbl.offset &&
           position + count <= TextTableEnd(work_area) && position + count <= 0x7FFFFFFFu;
}

// Reads count bytes (1 to 4) at the position as a little-endian number and moves past them.
int TextReadNumber(MDB_work_area_tag_type* work_area, std::uint32_t* position, std::uint8_t count,
                   std::uint32_t* value)
{
    if (!TextFits(work_area, *position, count))
        return MDB_STATUS_FAILURE;
    std::uint8_t bytes[4] = {};
    const int status = mdb_fread(work_area->lbl.lbl_file, static_cast<std::int32_t>(*position),
                                 bytes, count, nullptr);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    *value = std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 |
             std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[3]} << 24;
    *position += count;
    return MDB_STATUS_SUCCESS;
}

// Reads count text bytes at the position into a new heap block.
int TextReadBytes(MDB_work_area_tag_type* work_area, std::uint32_t position, std::uint32_t count,
                  TextBuffer_t* bytes)
{
    if (!TextFits(work_area, position, count))
        return MDB_STATUS_FAILURE;
    bytes->reset(static_cast<std::uint8_t*>(std::malloc(std::max<std::uint32_t>(count, 1))));
    if (*bytes == nullptr)
        return MDB_STATUS_LIMIT;
    if (count == 0)
        return MDB_STATUS_SUCCESS;
    return mdb_fread(work_area->lbl.lbl_file, static_cast<std::int32_t>(position), bytes->get(),
                     count, nullptr);
}

// Decodes length bytes of the table's code from input into a new heap block.
int TextDecode(MDB_work_area_tag_type* work_area, std::uint8_t table_id, const std::uint8_t* input,
               std::uint32_t input_length, std::uint32_t length, TextBuffer_t* output)
{
    // A code is at least one bit long: more symbols than input bits is malformed.
    if (std::uint64_t{length} > std::uint64_t{input_length} * 8 || length > 0x7FFFFFFFu)
        return MDB_STATUS_FAILURE;
    MDB_huffman_tbl_type table{};
    int status = mdb_get_huffman_tbl(work_area, table_id, &table);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    output->reset(static_cast<std::uint8_t*>(std::malloc(std::max<std::uint32_t>(length, 1))));
    if (*output == nullptr)
        status = MDB_STATUS_LIMIT;
    else if (length != 0 && mdb_unpack_huffman(output->get(), static_cast<std::int32_t>(length),
                                               &table, input, input_length, nullptr, nullptr,
                                               nullptr) != static_cast<std::int32_t>(length))
        status = MDB_STATUS_FAILURE;
    mdb_release_huffman_tbl(&table);
    return status;
}

// How many of the bytes, at most limit, can be delivered without splitting a character of the
// code page.
std::uint32_t TextWholeCharacters(const std::uint8_t* bytes, std::uint32_t count,
                                  std::uint32_t limit, std::uint16_t code_page)
{
    if (count <= limit)
        return count;
    if (code_page == 65001)
    {
        std::uint32_t n = limit;
        while (n > 0 && (bytes[n] & 0xC0) == 0x80)
            --n;
        return n;
    }
    std::uint32_t n = 0;
    while (n < count)
    {
        const std::uint32_t step = mdb_is_lead_byte(code_page, bytes[n]) ? 2 : 1;
        if (n + step > limit)
            break;
        n += step;
    }
    return n;
}

// Reads the next entity's header: its size prefix, type word, decoded length and table id.
int TextReadEntityHeader(MDB_work_area_tag_type* work_area, MDB_txt_unpck_ws_type* state)
{
    std::uint32_t size = 0;
    if (!TextFits(work_area, state->position, 1))
        return MDB_STATUS_FAILURE;
    int status = mdb_get_var_fld_size(work_area->lbl.lbl_file, &state->position, &size);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    std::uint32_t type = 0;
    if (size < 2 || (status = TextReadNumber(work_area, &state->position, 2, &type)) != 0)
        return status != MDB_STATUS_SUCCESS ? status : MDB_STATUS_FAILURE;
    size -= 2;
    state->type = static_cast<std::uint16_t>(type);
    state->coding = static_cast<std::uint8_t>(type >> 10 & 7);
    state->decoded_length = 0;
    if (state->coding != 0)
    {
        const auto width = static_cast<std::uint8_t>((type >> 13 & 3) + 1);
        if (size < width)
            return MDB_STATUS_FAILURE;
        status = TextReadNumber(work_area, &state->position, width, &state->decoded_length);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        size -= width;
    }
    state->table_id = work_area->lbl.text_huffman & 7;
    if ((type & gcTextHasTableId) != 0)
    {
        std::uint32_t id = 0;
        if (size < 1 || (status = TextReadNumber(work_area, &state->position, 1, &id)) != 0)
            return status != MDB_STATUS_SUCCESS ? status : MDB_STATUS_FAILURE;
        state->table_id = static_cast<std::uint8_t>(id);
        size -= 1;
    }
    if (!TextFits(work_area, state->position, size))
        return MDB_STATUS_FAILURE;
    state->remaining = size;
    state->delivered = 0;
    ++state->entities_read;
    return MDB_STATUS_SUCCESS;
}

void TextTerminate(MDB_txt_unpck_ws_type* state, std::uint32_t count)
{
    state->buffer[count] = '\0';
}

int TextDeliverPlain(MDB_work_area_tag_type* work_area, MDB_txt_unpck_ws_type* state)
{
    const std::uint32_t count =
        std::min<std::uint32_t>(state->remaining - state->delivered, state->capacity - 1u);
    if (count != 0)
    {
        const int status =
            mdb_fread(work_area->lbl.lbl_file, static_cast<std::int32_t>(state->position),
                      state->buffer, count, nullptr);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    TextTerminate(state, count);
    state->position += count;
    state->delivered += count;
    state->pending = state->delivered < state->remaining ? 1 : 0;
    return MDB_STATUS_SUCCESS;
}

int TextDeliverCoded(MDB_work_area_tag_type* work_area, MDB_txt_unpck_ws_type* state)
{
    TextBuffer_t input;
    int status = TextReadBytes(work_area, state->position, state->remaining, &input);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    TextBuffer_t decoded;
    status = TextDecode(work_area, state->table_id, input.get(), state->remaining,
                        state->decoded_length, &decoded);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint8_t* from = decoded.get() + state->delivered;
    const std::uint32_t left = state->decoded_length - state->delivered;
    const std::uint32_t count =
        TextWholeCharacters(from, left, state->capacity - 1u, work_area->lbl.code_page);
    // A buffer that holds not even one character would never get further.
    if (count == 0 && left != 0)
        return MDB_STATUS_LIMIT;
    std::memcpy(state->buffer, from, count);
    TextTerminate(state, count);
    state->delivered += count;
    state->pending = state->delivered < state->decoded_length ? 1 : 0;
    if (state->pending == 0)
        state->position += state->remaining;
    return MDB_STATUS_SUCCESS;
}
} // namespace

int MDB_get_1st_txt_entity(MDB_work_area_tag_type* work_area, MDB_txt_unpck_ws_type* state)
{
    if (work_area == nullptr || state == nullptr)
        return MDB_STATUS_FAILURE;
    state->position = 0;
    state->entity_count = 0;
    state->remaining = 0;
    state->type = 0;
    state->coding = 0;
    state->table_id = 0;
    state->decoded_length = 0;
    state->delivered = 0;
    state->entities_read = 0;
    state->pending = 0;
    const std::uint64_t start = std::uint64_t{work_area->lbl.text_tbl.offset} +
                                (std::uint64_t{state->list_index} << work_area->lbl.text_shift);
    if (start > 0x7FFFFFFFu)
        return MDB_STATUS_FAILURE;
    state->position = static_cast<std::uint32_t>(start);
    std::uint32_t head = 0;
    int status = TextReadNumber(work_area, &state->position, 1, &head);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    status = TextReadNumber(work_area, &state->position, static_cast<std::uint8_t>((head & 3) + 1),
                            &state->entity_count);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    return MDB_get_nxt_txt_entity(work_area, state);
}

int MDB_get_nxt_txt_entity(MDB_work_area_tag_type* work_area, MDB_txt_unpck_ws_type* state)
{
    if (work_area == nullptr || state == nullptr)
        return MDB_STATUS_FAILURE;
    if (state->pending == 0)
    {
        if (state->entities_read >= state->entity_count)
            return MDB_STATUS_NOTHING;
        const int status = TextReadEntityHeader(work_area, state);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    if (state->buffer == nullptr || state->capacity == 0)
    {
        state->position += state->remaining;
        state->pending = 0;
        return MDB_STATUS_SUCCESS;
    }
    return state->coding == 0 ? TextDeliverPlain(work_area, state)
                              : TextDeliverCoded(work_area, state);
}

int MDB_get_txtlist_sz(MDB_work_area_tag_type* work_area, std::uint32_t offset,
                       std::uint8_t language, std::uint16_t* value, std::uint16_t* coded_length,
                       std::uint32_t* text_index)
{
    if (work_area == nullptr || value == nullptr || coded_length == nullptr ||
        text_index == nullptr)
        return MDB_STATUS_FAILURE;
    std::uint32_t position = offset;
    std::uint32_t length = 0;
    if (mdb_get_var_fld_size(work_area->lbl.lbl_file, &position, &length) != MDB_STATUS_SUCCESS ||
        length < 3)
        return MDB_STATUS_FAILURE;
    // The whole record at once: it is small (at most 3 + 7 * 9 bytes are used).
    std::uint8_t record[3 + gcTextMaxListEntries * 9] = {};
    const std::uint32_t count = std::min<std::uint32_t>(length, sizeof record);
    if (position > 0x7FFFFFFFu ||
        mdb_fread(work_area->lbl.lbl_file, static_cast<std::int32_t>(position), record, count,
                  nullptr) != MDB_STATUS_SUCCESS)
        return MDB_STATUS_FAILURE;
    const std::uint32_t entries = record[0];
    const bool withCodedLength = (record[1] & 1) != 0;
    const std::uint32_t entrySize = withCodedLength ? 9 : 7;
    if (entries > gcTextMaxListEntries || 3 + entries * entrySize > count)
        return MDB_STATUS_FAILURE;
    *value = 0;
    *coded_length = 0;
    *text_index = 0;
    if (entries == 0)
        return MDB_STATUS_SUCCESS;
    // The first entry of the language, or the first entry when none has it.
    std::uint32_t chosen = 0;
    for (std::uint32_t i = 0; i < entries; ++i)
    {
        if (record[3 + i * entrySize] == language)
        {
            chosen = i;
            break;
        }
    }
    const std::uint8_t* entry = record + 3 + chosen * entrySize;
    *value = static_cast<std::uint16_t>(entry[1] | entry[2] << 8);
    *text_index = std::uint32_t{entry[3]} | std::uint32_t{entry[4]} << 8 |
                  std::uint32_t{entry[5]} << 16 | std::uint32_t{entry[6]} << 24;
    *coded_length = withCodedLength ? static_cast<std::uint16_t>(entry[7] | entry[8] << 8) : 0;
    return MDB_STATUS_SUCCESS;
}

int MDB_get_txtlist_text(MDB_work_area_tag_type* work_area, std::uint32_t text_index, char* text,
                         std::uint32_t capacity, std::uint16_t coded_length)
{
    if (work_area == nullptr || text == nullptr || capacity == 0)
        return MDB_STATUS_FAILURE;
    text[0] = '\0';
    const std::uint64_t start = std::uint64_t{work_area->lbl.text_tbl.offset} +
                                (std::uint64_t{text_index} << work_area->lbl.text_shift);
    if (start > TextTableEnd(work_area) || start > 0x7FFFFFFFu)
        return MDB_STATUS_FAILURE;
    const auto position = static_cast<std::uint32_t>(start);
    if (coded_length == 0)
    {
        const auto count = static_cast<std::uint32_t>(
            std::min<std::uint64_t>(capacity - 1u, TextTableEnd(work_area) - start));
        if (count != 0)
        {
            const int status = mdb_fread(work_area->lbl.lbl_file,
                                         static_cast<std::int32_t>(position), text, count, nullptr);
            if (status != MDB_STATUS_SUCCESS)
                return status;
        }
        text[count] = '\0';
        return MDB_STATUS_SUCCESS;
    }
    TextBuffer_t input;
    int status = TextReadBytes(work_area, position, coded_length, &input);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    MDB_huffman_tbl_type table{};
    status = mdb_get_huffman_tbl(work_area, 0, &table);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::int32_t written =
        capacity < 2
            ? 0
            : mdb_unpack_huffman(
                  reinterpret_cast<std::uint8_t*>(text),
                  -static_cast<std::int32_t>(std::min<std::uint32_t>(capacity - 1, 0x7FFFFFFF)),
                  &table, input.get(), coded_length, nullptr, nullptr, nullptr);
    mdb_release_huffman_tbl(&table);
    text[std::max<std::int32_t>(written, 0)] = '\0';
    return MDB_STATUS_SUCCESS;
}
