/*
 * Turns a File_t of plain values into the bytes of a complete TRF file. Encode builds the label,
 * info, location, map and country tables in that order, because field widths in later tables
 * depend on the sizes and positions of earlier ones, then puts a 73-byte header in front. The Enc
 * helpers each produce one info record or one part of it and share the label offsets and label
 * table size through EncContext_t. Optional fields are announced by flag bits and take no space
 * when absent. On request Encode also reports where each table and info record landed.
 */
#include "trfwriter/trfw_Encoder.h"

#include "UTL/utl_bit_buffer.h"

#include <algorithm>

namespace trfw
{
namespace
{
// Bits needed to hold v, at least 1: 0 and 1 give 1, 3 gives 2, 4 gives 3. Callers pass a count or
// the highest index, depending on the field.
std::uint32_t EncBits(std::uint32_t v)
{
    std::uint32_t n = 1;
    while (v >>= 1)
        ++n;
    return n;
}

// Whole bytes needed to hold v, from 1 to 4: 255 gives 1, 256 gives 2, 65536 gives 3.
std::uint32_t EncBytes(std::uint32_t v)
{
    return v < 0x100 ? 1 : v < 0x10000 ? 2 : v <= 0xFFFFFF ? 3 : 4;
}

// Overwrites bytes in place, lowest first, so the buffer must already reach at + bytes. With at
// most 4 bytes the shift stays below 32.
void EncPut(Bytes_t& b, std::size_t at, std::uint32_t value, unsigned bytes)
{
    for (unsigned i = 0; i < bytes; ++i)
        b[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// What every info record needs from the whole file. The labels must be laid out before the first
// record is encoded, since labelSize sets the width of each label id.
struct EncContext_t
{
    const File_t& file;
    // Byte offset of each label in the label table, indexed like File_t::labels.
    std::vector<std::uint32_t> labelIds;
    std::uint32_t labelSize = 0;
};

// Writes the 2-bit code, then per entry the language in twice that many bits, the label's offset
// and an end bit. A label table of 300 bytes gives 9-bit offsets. An empty list is just the code,
// with no end bit. Without padding the next field goes on in the same byte, as the road extension
// lists need.
void EncLabels(utl::bit_buffer& bits, const EncContext_t& c, const Labels_t& list, bool pad)
{
    bits.append_value(list.code, 2);
    for (std::size_t i = 0; i < list.entries.size(); ++i)
    {
        bits.append_value(list.entries[i].first, 2u * list.code);
        // The entry holds an index into the labels, while the file holds the label's byte offset;
        // at() throws for an index with no label.
        bits.append_value(c.labelIds.at(list.entries[i].second), EncBits(c.labelSize));
        // Set on the last entry only; this is what ends the list, as no count is stored.
        bits.append_value(i + 1 == list.entries.size(), 1);
    }
    if (pad)
        bits.pad_to_byte();
}

// Writes nothing for an absent reference; the record's flag byte tells which ones follow. The
// width comes from the number of records referred to, not from the value: up to 255 records take 1
// byte, 256 take 2.
void EncRef(utl::bit_buffer& bits, const std::optional<std::uint32_t>& ref, std::uint32_t count,
            std::uint32_t add)
{
    if (ref)
        bits.append_value(*ref + add, 8 * EncBytes(count));
}

// The fields don't follow the flag bits: labels have bit 0 but come after the four references, and
// the map info section comes last.
Bytes_t EncPointInfo(const EncContext_t& c, const Country_t& country, const Point_t& p)
{
    Bytes_t bytes;
    utl::bit_buffer bits(bytes);
    const std::uint32_t flags = (p.labels ? 1 : 0) | (p.maps.empty() ? 0 : 2) | (p.area ? 4 : 0) |
                                (p.road ? 8 : 0) | (p.posLoc ? 16 : 0) | (p.negLoc ? 32 : 0) |
                                p.carriedFlags;
    bits.append_value(flags, 8);
    const auto points = static_cast<std::uint32_t>(country.points.size());
    EncRef(bits, p.area, static_cast<std::uint32_t>(country.areas.size()), 0);
    EncRef(bits, p.road, static_cast<std::uint32_t>(country.roads.size()), 0);
    EncRef(bits, p.posLoc, points, 0);
    EncRef(bits, p.negLoc, points, 0);
    if (p.labels)
        EncLabels(bits, c, *p.labels, true);
    if (p.maps.empty())
        return bytes;
    const auto mapCount = static_cast<std::uint32_t>(c.file.mapIds.size());
    // The width comes from the map count itself, not the highest index, so 4 maps take 3 bits. The
    // parent fields of roads and areas use the count less one.
    const std::uint32_t indexBits = p.explicitIndex ? EncBits(mapCount) : 0;
    // The 2 stands for the end bit and the direction bit. With 8-bit link ids, 1-bit aseg and
    // bounds widths and no index, that is 2 + 8 + 2 + 4 = 16 bits, so 2 bytes per entry.
    const std::uint32_t fieldBits =
        2 + indexBits + c.file.linkIdBits + 2u * p.asegBits + 4u * p.boundsBits;
    const std::uint32_t size = (fieldBits + 7) / 8;
    // Bit 0 tells of explicit indices, bits 1 to 5 hold the aseg width less one and bits 6 to 10
    // the bounds width less one. Both widths must therefore be 1 to 32.
    std::uint32_t m = (p.explicitIndex ? 1 : 0) | (p.asegBits - 1u) << 1 | (p.boundsBits - 1u) << 6;
    // The two codings differ only at size 16. Size 15 is stored as 14 with no extra byte, and size
    // 17 as 15 with an extra byte of 1. Size 16 is stored as 15, with an extra byte of 0 in the
    // newer coding and none in the older.
    const bool extra = c.file.olderCoding ? size > 16 : size >= 16;
    m |= (size >= 16 ? 15 : size - 1) << 11;
    bits.append_value(m, 16);
    if (extra)
        bits.append_value(size - 16, 8);
    for (std::size_t i = 0; i < p.maps.size(); ++i)
    {
        const MapInfo_t& info = p.maps[i];
        const std::size_t start = bytes.size();
        bits.append_value(i + 1 == p.maps.size(), 1);
        if (p.explicitIndex)
            bits.append_value(info.map, indexBits);
        bits.append_value(info.direction, 1);
        bits.append_value(info.linkId, c.file.linkIdBits);
        bits.append_value(info.startAseg, p.asegBits);
        bits.append_value(info.endAseg, p.asegBits);
        for (std::uint32_t b : info.bounds)
            bits.append_value(b, p.boundsBits);
        // Entries start on byte boundaries and all take the announced size, so a reader can step
        // from one to the next.
        bits.pad_to_byte();
        while (bytes.size() < start + size)
            bits.append_value(0, 8);
    }
    return bytes;
}

// Writes flags, references and the three padded label lists, then the extension as one run of bits
// that is padded only at its end.
Bytes_t EncRoadInfo(const EncContext_t& c, const Country_t& country, const Road_t& r)
{
    Bytes_t bytes;
    utl::bit_buffer bits(bytes);
    const std::uint32_t flags = (r.main ? 1 : 0) | (r.second ? 2 : 0) | (r.third ? 4 : 0) |
                                (r.posRoad ? 8 : 0) | (r.negRoad ? 16 : 0) | (r.location ? 32 : 0) |
                                (r.extension ? 64 : 0) | (r.ex2 ? 128 : 0);
    bits.append_value(flags, 8);
    // Applied to road and location references of road records only; those in point records are
    // stored as they are in both codings.
    const std::uint32_t add = c.file.olderCoding ? 2 : 0;
    const auto roads = static_cast<std::uint32_t>(country.roads.size());
    EncRef(bits, r.posRoad, roads, add);
    EncRef(bits, r.negRoad, roads, add);
    EncRef(bits, r.location, static_cast<std::uint32_t>(country.points.size()), add);
    for (const auto* list : {&r.main, &r.second, &r.third})
        if (*list)
            EncLabels(bits, c, **list, true);
    // The record ends here without an extension, so parent, listA, listB and ex2 are written only
    // when extension is set.
    if (!r.extension)
        return bytes;
    bits.append_value((r.parent ? 1 : 0) | (r.listA ? 2 : 0) | (r.listB ? 4 : 0), 3);
    // A zero-based index in bits, unlike the byte-wide references above: three roads give
    // EncBits(2) = 2 bits, a single road still takes 1.
    if (r.parent)
        bits.append_value(*r.parent, EncBits(roads - 1));
    if (r.listA)
        EncLabels(bits, c, *r.listA, false);
    if (r.listB)
        EncLabels(bits, c, *r.listB, false);
    if (r.ex2)
        bits.append_value(*r.ex2, c.file.wx);
    bits.pad_to_byte();
    return bytes;
}

// The corners use the country's own coordinate width and are padded, so the label list starts on a
// byte boundary. carriedFlags is merged in as it stands and must keep clear of bits 0 and 1.
Bytes_t EncAreaInfo(const EncContext_t& c, const Country_t& country, const Area_t& a)
{
    Bytes_t bytes;
    utl::bit_buffer bits(bytes);
    bits.append_value((a.labels ? 1 : 0) | (a.parent ? 2 : 0) | a.carriedFlags, 8);
    for (std::uint32_t corner : a.corners)
        bits.append_value(corner, country.coordBits);
    bits.pad_to_byte();
    if (a.labels)
        EncLabels(bits, c, *a.labels, true);
    if (a.parent)
        bits.append_value(*a.parent, EncBits(static_cast<std::uint32_t>(country.areas.size()) - 1));
    bits.pad_to_byte();
    return bytes;
}

// Info positions relative to the info table: the first of the kind and each record's offset
// from it, with the bytes that offset takes.
struct EncKind_t
{
    std::uint32_t first = 0;
    std::vector<std::uint32_t> positions;
    // Stays 1 for a kind without records, which the country record then stores as 0.
    std::uint32_t offsetBytes = 1;
};

// Takes the lowest position as the base, since points are placed by group and record 0 needn't lie
// first. Positions 40, 10 and 300 give first 10 and a largest offset of 290, so 2 bytes.
void EncFinishKind(EncKind_t& kind)
{
    if (kind.positions.empty())
        return;
    kind.first = *std::min_element(kind.positions.begin(), kind.positions.end());
    std::uint32_t largest = 0;
    for (std::uint32_t p : kind.positions)
        largest = std::max(largest, p - kind.first);
    kind.offsetBytes = EncBytes(largest);
}
} // namespace

Bytes_t Encode(const File_t& file, Layout_t* layout)
{
    EncContext_t c{file, {}, 0};
    Bytes_t labels;
    for (const std::string& text : file.labels)
    {
        // A label's id is where it starts: "ab" and "c" get 0 and 3, and the table is 5 bytes with
        // the terminators.
        c.labelIds.push_back(static_cast<std::uint32_t>(labels.size()));
        labels.insert(labels.end(), text.begin(), text.end());
        labels.push_back(0);
    }
    c.labelSize = static_cast<std::uint32_t>(labels.size());

    // Info table: point infos by group, then per country the road infos, then the area infos.
    const std::size_t countries = file.countries.size();
    // Three entries per country: 3k for points, 3k + 1 for roads, 3k + 2 for areas. tableStarts
    // and recordSizes below use the same numbering.
    std::vector<EncKind_t> kinds(3 * countries);
    Bytes_t info;
    // At least one group, so that points in group 0 are still written when there are no maps. A
    // point's group must be below this number, or it gets no info record and its position stays 0.
    const std::size_t groups = std::max<std::size_t>(file.mapIds.size(), 1);
    std::vector<std::uint32_t> groupStarts;
    for (std::uint32_t g = 0; g < groups; ++g)
    {
        // Becomes the map's range start in the map table. A group without points gets the same
        // start as the next one.
        groupStarts.push_back(static_cast<std::uint32_t>(info.size()));
        for (std::size_t k = 0; k < countries; ++k)
        {
            const Country_t& country = file.countries[k];
            // Sized up front because groups fill the positions out of record order; on later
            // groups the call changes nothing.
            kinds[3 * k].positions.resize(country.points.size());
            for (std::size_t i = 0; i < country.points.size(); ++i)
                if (country.points[i].group == g)
                {
                    kinds[3 * k].positions[i] = static_cast<std::uint32_t>(info.size());
                    const Bytes_t r = EncPointInfo(c, country, country.points[i]);
                    info.insert(info.end(), r.begin(), r.end());
                }
        }
    }
    for (std::size_t k = 0; k < countries; ++k)
        for (const Road_t& road : file.countries[k].roads)
        {
            kinds[3 * k + 1].positions.push_back(static_cast<std::uint32_t>(info.size()));
            const Bytes_t r = EncRoadInfo(c, file.countries[k], road);
            info.insert(info.end(), r.begin(), r.end());
        }
    for (std::size_t k = 0; k < countries; ++k)
        for (const Area_t& area : file.countries[k].areas)
        {
            kinds[3 * k + 2].positions.push_back(static_cast<std::uint32_t>(info.size()));
            const Bytes_t r = EncAreaInfo(c, file.countries[k], area);
            info.insert(info.end(), r.begin(), r.end());
        }
    // Must come after the last info record and before the location table, whose offsets and record
    // sizes use the results.
    for (EncKind_t& kind : kinds)
        EncFinishKind(kind);
    const auto infoSize = static_cast<std::uint32_t>(info.size());

    // Location table.
    Bytes_t loc;
    std::vector<std::uint32_t> tableStarts;
    std::vector<std::uint16_t> recordSizes;
    for (std::size_t k = 0; k < countries; ++k)
    {
        const Country_t& country = file.countries[k];
        const EncKind_t* kind = &kinds[3 * k];
        // Id, info offset and, for points only, the two positions rounded up to bytes: with 16-bit
        // coordinates and 1-byte offsets a point record takes 2 + 1 + 4 = 7.
        const std::uint16_t sizes[3] = {
            static_cast<std::uint16_t>(2 + kind[0].offsetBytes + (2u * country.coordBits + 7) / 8),
            static_cast<std::uint16_t>(2 + kind[1].offsetBytes),
            static_cast<std::uint16_t>(2 + kind[2].offsetBytes)};
        for (int which = 0; which < 3; ++which)
        {
            // Recorded for empty sub-tables too, so each country keeps its three entries.
            tableStarts.push_back(static_cast<std::uint32_t>(loc.size()));
            recordSizes.push_back(sizes[which]);
            const std::size_t n = which == 0   ? country.points.size()
                                  : which == 1 ? country.roads.size()
                                               : country.areas.size();
            for (std::size_t i = 0; i < n; ++i)
            {
                utl::bit_buffer bits(loc);
                const std::uint16_t id = which == 0   ? country.points[i].id
                                         : which == 1 ? country.roads[i].id
                                                      : country.areas[i].id;
                bits.append_value(id, 16);
                bits.append_value(kind[which].positions[i] - kind[which].first,
                                  8 * kind[which].offsetBytes);
                if (which == 0)
                {
                    bits.append_value(country.points[i].position1, country.coordBits);
                    bits.append_value(country.points[i].position2, country.coordBits);
                }
                bits.pad_to_byte();
            }
        }
    }
    const auto locSize = static_cast<std::uint32_t>(loc.size());

    // Map table.
    Bytes_t maps;
    // One width for every offset into the info table: in the map records, in the country records
    // and, through the map record size, in the header.
    const std::uint32_t infoBytes = EncBytes(infoSize);
    for (std::size_t m = 0; m < file.mapIds.size(); ++m)
    {
        utl::bit_buffer bits(maps);
        bits.append_value(groupStarts[m], 8 * infoBytes);
        bits.append_value(file.mapIds[m], 32);
    }

    // Country table.
    Bytes_t cntry;
    std::uint16_t cntrySize = 0;
    for (std::size_t k = 0; k < countries; ++k)
    {
        const Country_t& country = file.countries[k];
        Bytes_t record;
        utl::bit_buffer bits(record);
        // Four fields in 3 bytes, starting at bits 0, 8, 14 and 18. The coordinate width is stored
        // less one, so 1 to 32 fits the 6 bits left.
        bits.append_value(country.extension | country.table << 8 | country.code << 14 |
                              (country.coordBits - 1u) << 18,
                          24);
        // Keeps the top coordBits bits of each bound: 24 bits means a shift by 8. Width 0 writes
        // no bounds, and the check also avoids a shift by 32, which is undefined.
        for (std::int32_t b : country.bounds)
            if (file.coordBits != 0)
                bits.append_value(static_cast<std::uint32_t>(b >> (32 - file.coordBits)),
                                  file.coordBits);
        bits.pad_to_byte();
        const EncKind_t* kind = &kinds[3 * k];
        for (int which = 0; which < 3; ++which)
        {
            bits.append_value(tableStarts[3 * k + which], 8 * EncBytes(locSize));
            bits.append_value(recordSizes[3 * k + which], 16);
        }
        // Offset sizes 1 to 4 are stored less one in 2 bits each, with the carried bits in 6 and
        // 7.
        bits.append_value((kind[0].offsetBytes - 1) | (kind[1].offsetBytes - 1) << 2 |
                              (kind[2].offsetBytes - 1) << 4 | country.carriedSizeBits << 6,
                          8);
        for (int which = 0; which < 3; ++which)
            bits.append_value(kind[which].first, 8 * infoBytes);
        // Every field width here is common to the whole file, so all records have this size. It
        // stays 0 when there are no countries.
        cntrySize = static_cast<std::uint16_t>(record.size());
        cntry.insert(cntry.end(), record.begin(), record.end());
    }

    Bytes_t out(73, 0);
    // This chain of offsets must match the order in which the parts are appended below.
    const std::uint32_t lblOffset = 73;
    const std::uint32_t infoOffset = lblOffset + c.labelSize;
    const std::uint32_t locOffset = infoOffset + infoSize;
    const std::uint32_t mapOffset = locOffset + locSize;
    const std::uint32_t cntryOffset = mapOffset + static_cast<std::uint32_t>(maps.size());
    EncPut(out, 0, 73, 2);
    const char* signature = "ORVELT TRF";
    // Ten characters into bytes 2 to 11, without the string's terminating zero.
    std::copy(signature, signature + 10, out.begin() + 2);
    EncPut(out, 12, file.version, 2);
    std::copy(file.carried14, file.carried14 + 7, out.begin() + 14);
    out[21] = file.coordBits;
    out[22] = file.linkIdBits;
    EncPut(out, 23, locOffset, 4);
    EncPut(out, 27, locSize, 4);
    EncPut(out, 31, lblOffset, 4);
    EncPut(out, 35, c.labelSize, 4);
    EncPut(out, 39, file.carried39, 2);
    EncPut(out, 41, infoOffset, 4);
    EncPut(out, 45, infoSize, 4);
    EncPut(out, 49, cntryOffset, 4);
    EncPut(out, 53, cntrySize, 2);
    EncPut(out, 55, static_cast<std::uint32_t>(cntry.size()), 4);
    EncPut(out, 59, mapOffset, 4);
    EncPut(out, 63, infoBytes + 4, 2);
    EncPut(out, 65, static_cast<std::uint32_t>(maps.size()), 4);
    // Bits 0 and 1 mark the newer coding and wx takes the five bits above them: wx 3 gives 3 + 12
    // = 15.
    EncPut(out, 69, (file.olderCoding ? 0u : 3u) | (file.wx & 0x1Fu) << 2, 4);
    for (const Bytes_t* part : {&labels, &info, &loc, &maps, &cntry})
        out.insert(out.end(), part->begin(), part->end());

    if (layout)
    {
        *layout = {};
        layout->labelOffset = lblOffset;
        layout->infoOffset = infoOffset;
        layout->locOffset = locOffset;
        layout->mapOffset = mapOffset;
        layout->countryOffset = cntryOffset;
        layout->countryRecordSize = cntrySize;
        for (std::size_t k = 0; k < countries; ++k)
        {
            std::vector<std::vector<std::uint32_t>>* lists[3] = {
                &layout->pointInfos, &layout->roadInfos, &layout->areaInfos};
            std::vector<std::uint32_t>* tables[3] = {&layout->pointTables, &layout->roadTables,
                                                     &layout->areaTables};
            for (int which = 0; which < 3; ++which)
            {
                std::vector<std::uint32_t> positions;
                // Positions were kept relative to the info table; the layout gives them from the
                // start of the file, so tests can index the bytes directly.
                for (std::uint32_t p : kinds[3 * k + which].positions)
                    positions.push_back(infoOffset + p);
                lists[which]->push_back(positions);
                tables[which]->push_back(locOffset + tableStarts[3 * k + which]);
            }
        }
    }
    return out;
}
} // namespace trfw
