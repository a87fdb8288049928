#include "mapwriter/mdbw_Jcv.h"

#include "mapwriter/mdbw_Huffman.h"
#include "mapwriter/mdbw_LocalFields.h"

#include <algorithm>

namespace mdbw
{
namespace
{
constexpr std::uint32_t gcJcvWriterHeader = 108;

unsigned JcvWriterBits(std::uint64_t n)
{
    unsigned bits = 1;
    while ((n >> bits) != 0)
        ++bits;
    return bits;
}

unsigned JcvWriterSized(std::uint64_t n)
{
    return n < 256 ? 1 : n <= 0xFFFF ? 2 : n <= 0xFFFFFF ? 3 : 4;
}

void JcvWriterPut(Bytes_t& b, std::uint32_t at, std::uint64_t value, unsigned bytes)
{
    if (b.size() < at + bytes)
        b.resize(at + bytes, 0);
    for (unsigned i = 0; i < bytes; ++i)
        b[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void JcvWriterAppend(LsbBits_t& bits, const Bytes_t& bytes)
{
    for (std::uint8_t b : bytes)
        bits.Put(b, 8);
}

struct JcvBuilt_t
{
    Bytes_t bytes;
    JcvPlaces_t places;
};

class JcvWriter_t
{
public:
    explicit JcvWriter_t(const JcvSpec_t& spec) : mSpec(spec) {}

    JcvBuilt_t Build()
    {
        const Bytes_t resources = Resources();
        const Bytes_t points = PointTable();
        Bytes_t dimensions;
        for (const auto& [w, h] : mSpec.dimensions)
        {
            const auto at = static_cast<std::uint32_t>(dimensions.size());
            JcvWriterPut(dimensions, at, w, 4);
            JcvWriterPut(dimensions, at + 4, h, 4);
            dimensions.resize(at + std::max<std::uint32_t>(mSpec.dimension_size, 8), 0);
        }
        std::vector<std::uint32_t> pathBases;
        const Bytes_t paths = PathData(pathBases);
        std::vector<std::uint32_t> linkOffsets;
        std::vector<unsigned> idBits, pathBits;
        const Bytes_t links = LinkData(pathBases, paths.size(), linkOffsets, idBits, pathBits);
        const unsigned linkWidth = JcvWriterSized(std::uint64_t{links.size()} * 8);
        const unsigned pathWidth = JcvWriterSized(paths.size());
        const std::uint32_t recordSize =
            4 + 3 + mSpec.link_id_bits_width + 2 + linkWidth + pathWidth;
        Bytes_t maps;
        for (std::size_t m = 0; m < mSpec.maps.size(); ++m)
        {
            const JcvMap_t& map = mSpec.maps[m];
            std::uint32_t at = static_cast<std::uint32_t>(maps.size());
            JcvWriterPut(maps, at, map.map_id, 4);
            JcvWriterPut(maps, at + 4, map.link_id_base, 3);
            at += 7;
            JcvWriterPut(maps, at, idBits[m] - 9, mSpec.link_id_bits_width);
            at += mSpec.link_id_bits_width;
            JcvWriterPut(maps, at, idBits[m] + pathBits[m], 2);
            JcvWriterPut(maps, at + 2, linkOffsets[m], linkWidth);
            JcvWriterPut(maps, at + 2 + linkWidth, pathBases[m], pathWidth);
        }

        JcvBuilt_t built;
        JcvPlaces_t& p = built.places;
        p.map_table = std::max<std::uint32_t>(mSpec.header_length, gcJcvWriterHeader);
        p.link_data = p.map_table + static_cast<std::uint32_t>(maps.size());
        p.path_data = p.link_data + static_cast<std::uint32_t>(links.size());
        p.resources = p.path_data + static_cast<std::uint32_t>(paths.size());
        p.point_table = p.resources + static_cast<std::uint32_t>(resources.size());
        p.dimension_table = p.point_table + static_cast<std::uint32_t>(points.size());
        p.end = p.dimension_table + static_cast<std::uint32_t>(dimensions.size());

        Bytes_t h(gcJcvWriterHeader, 0);
        JcvWriterPut(h, 0, mSpec.header_length, 2);
        for (std::size_t i = 0; i < 10 && i < mSpec.signature.size(); ++i)
            h[2 + i] = static_cast<std::uint8_t>(mSpec.signature[i]);
        JcvWriterPut(h, 12, mSpec.version, 2);
        for (std::size_t i = 0; i < 12 && i < mSpec.identity.size(); ++i)
            h[21 + i] = static_cast<std::uint8_t>(mSpec.identity[i]);
        JcvWriterPut(h, 33, p.map_table, 4);
        JcvWriterPut(h, 37, recordSize, 2);
        JcvWriterPut(h, 39, maps.size(), 4);
        JcvWriterPut(h, 43, mSpec.link_id_bits_width - 1u, 4);
        JcvWriterPut(h, 47, mSpec.resource_base.value_or(p.resources), 4);
        h[51] = mSpec.resource_shift;
        JcvWriterPut(h, 55, ResourceCount(), 4);
        h[59] = mSpec.mask;
        JcvWriterPut(h, 60, p.link_data, 4);
        JcvWriterPut(h, 64, links.size(), 4);
        JcvWriterPut(h, 68, p.path_data, 4);
        JcvWriterPut(h, 72, paths.size(), 4);
        JcvWriterPut(h, 76, (mSpec.flag_width - 1u) | std::uint32_t{mSpec.point_ref_bits} << 2, 4);
        h[80] = mSpec.kept80;
        h[81] = mSpec.kept81;
        JcvWriterPut(h, 82, p.point_table, 4);
        JcvWriterPut(h, 86, points.size(), 4);
        const std::uint32_t layout = mSpec.point_header_size | mSpec.point_record_size << 5 |
                                     mSpec.point_skip_width << 10 | mSpec.point_count_width << 15 |
                                     mSpec.point_x_width << 19 | mSpec.point_y_width << 23 |
                                     std::uint32_t{mSpec.point_flag_width} << 27;
        JcvWriterPut(h, 90, layout, 4);
        JcvWriterPut(h, 94, p.dimension_table, 4);
        JcvWriterPut(h, 98, std::max<std::uint32_t>(mSpec.dimension_size, 8), 2);
        JcvWriterPut(h, 100, dimensions.size(), 4);

        // Fields beyond a shorter stated length are dropped.
        Bytes_t& b = built.bytes;
        b.assign(p.map_table, 0);
        std::copy_n(h.begin(), std::min<std::uint32_t>(mSpec.header_length, gcJcvWriterHeader),
                    b.begin());
        const std::vector<const Bytes_t*> parts = {&maps,      &links,  &paths,
                                                   &resources, &points, &dimensions};
        for (const Bytes_t* part : parts)
            b.insert(b.end(), part->begin(), part->end());
        return built;
    }

private:
    std::uint32_t ResourceCount() const { return mSpec.resource_count.value_or(mResourceUnits); }

    // Each resource on a multiple of 2^shift; its index is its offset in those units.
    Bytes_t Resources()
    {
        Bytes_t area;
        const std::uint32_t unit = 1u << mSpec.resource_shift;
        for (const Bytes_t& resource : mSpec.resources)
        {
            mResourceIndexes.push_back(static_cast<std::uint32_t>(area.size()) / unit);
            const Bytes_t count = VarSize(static_cast<std::uint32_t>(resource.size()));
            area.insert(area.end(), count.begin(), count.end());
            for (std::uint8_t byte : resource)
                area.push_back(byte ^ mSpec.mask);
            area.resize((area.size() + unit - 1) / unit * unit, 0);
        }
        mResourceUnits = static_cast<std::uint32_t>(area.size()) / unit;
        return area;
    }

    Bytes_t PointTable()
    {
        Bytes_t table;
        for (const JcvPointList_t& list : mSpec.point_lists)
        {
            mPointOffsets.push_back(static_cast<std::uint32_t>(table.size()));
            LsbBits_t header;
            header.Put(list.skipped, mSpec.point_skip_width);
            header.Put(list.points.empty() ? 0 : list.points.size() - 1, mSpec.point_count_width);
            Bytes_t bytes = header.Bytes();
            bytes.resize(mSpec.point_header_size, 0);
            table.insert(table.end(), bytes.begin(), bytes.end());
            for (const JcvPoint_t& point : list.points)
            {
                LsbBits_t record;
                record.Put(point.x, mSpec.point_x_width)
                    .Put(point.y, mSpec.point_y_width)
                    .Put(point.flag, mSpec.point_flag_width);
                Bytes_t r = record.Bytes();
                r.resize(mSpec.point_record_size, 0);
                table.insert(table.end(), r.begin(), r.end());
            }
        }
        return table;
    }

    Bytes_t PathRecord(const JcvPath_t& path, bool last, std::uint8_t width) const
    {
        const std::uint32_t header = (path.has_position ? 1u : 0u) |
                                     (path.last_by_index ? 2u : 0u) |
                                     std::uint32_t{path.step_count} << 2 | (last ? 0x80u : 0u) |
                                     std::uint32_t{path.extra_width} << 8 |
                                     (path.secondary ? 0x2000u : 0u) | path.more_header;
        LsbBits_t body;
        body.Put(header, 8u * width).Put(path.entry_node, 24).Put(path.direction, 1);
        if (path.has_position)
            body.Put(path.lat28, 28).Put(path.lon28, 28);
        if (path.step_count)
        {
            LsbBits_t steps;
            for (const JcvBits_t& field : path.steps)
                steps.Put(field.value, field.width);
            const Bytes_t bytes = steps.Bytes();
            body.PutVarSize(path.steps_size.value_or(static_cast<std::uint32_t>(bytes.size())));
            JcvWriterAppend(body, bytes);
        }
        const unsigned resourceBits = JcvWriterBits(ResourceCount());
        const unsigned dimensionBits =
            mSpec.dimensions.empty() ? 0 : JcvWriterBits(mSpec.dimensions.size() - 1);
        LsbBits_t levels, secondary;
        secondary.Put(path.secondary_bits | (path.dimension_index ? 0x100u : 0u) |
                          std::uint32_t{path.variant_width} << 9,
                      16);
        for (std::size_t i = 0; i < path.levels.size(); ++i)
        {
            const JcvLevel_t& level = path.levels[i];
            const bool groupEnd = level.last || i + 1 == path.levels.size();
            const std::uint32_t resource = level.resource < mResourceIndexes.size()
                                               ? mResourceIndexes[level.resource]
                                               : level.resource;
            levels.Put(resource, resourceBits)
                .Put((level.day_night ? 0u : 1u) | (level.language & 0x3Fu) << 1 |
                         (groupEnd ? 0x80u : 0u),
                     8);
            std::uint64_t extra = level.extra;
            if (mSpec.point_ref_bits > 0)
                extra = extra << mSpec.point_ref_bits |
                        (level.point_list >= 0 ? mPointOffsets[level.point_list] + 1 : 0);
            levels.Put(extra, path.extra_width);
            if (path.dimension_index)
                secondary.Put(level.dimension, dimensionBits);
            const unsigned variantBits = std::min(path.variant_width, path.secondary_bits);
            secondary.Put(level.variant, variantBits).Put(0, path.secondary_bits - variantBits);
        }
        const Bytes_t levelBytes = levels.Bytes();
        body.PutVarSize(static_cast<std::uint32_t>(levelBytes.size()));
        JcvWriterAppend(body, levelBytes);
        if (path.secondary)
        {
            const Bytes_t secondaryBytes = secondary.Bytes();
            body.PutVarSize(static_cast<std::uint32_t>(secondaryBytes.size()));
            JcvWriterAppend(body, secondaryBytes);
        }
        Bytes_t bytes = body.Bytes();
        bytes.resize(bytes.size() + path.record_padding, 0);
        Bytes_t record = VarSize(static_cast<std::uint32_t>(bytes.size()));
        record.insert(record.end(), bytes.begin(), bytes.end());
        return record;
    }

    // Per map, its path lists' offset in the path data.
    Bytes_t PathData(std::vector<std::uint32_t>& bases)
    {
        Bytes_t data;
        for (const JcvMap_t& map : mSpec.maps)
        {
            bases.push_back(static_cast<std::uint32_t>(data.size()));
            for (const JcvLink_t& link : map.links)
            {
                mLinkPathOffsets.push_back(static_cast<std::uint32_t>(data.size()) - bases.back());
                const std::uint32_t flags = link.flags.value_or((link.first.empty() ? 0u : 1u) |
                                                                (link.header_width - 1u) << 1 |
                                                                (link.second.empty() ? 0u : 8u));
                const auto at = static_cast<std::uint32_t>(data.size());
                JcvWriterPut(data, at, flags, mSpec.flag_width);
                for (const auto* list : {&link.first, &link.second})
                    for (std::size_t i = 0; i < list->size(); ++i)
                    {
                        const Bytes_t record =
                            PathRecord((*list)[i], i + 1 == list->size(), link.header_width);
                        data.insert(data.end(), record.begin(), record.end());
                    }
            }
        }
        return data;
    }

    Bytes_t LinkData(const std::vector<std::uint32_t>& bases, std::size_t path_size,
                     std::vector<std::uint32_t>& offsets, std::vector<unsigned>& id_bits,
                     std::vector<unsigned>& path_bits) const
    {
        Bytes_t data;
        std::size_t next = 0;
        for (std::size_t m = 0; m < mSpec.maps.size(); ++m)
        {
            const JcvMap_t& map = mSpec.maps[m];
            std::uint32_t widest = 0;
            for (const JcvLink_t& link : map.links)
                widest = std::max(widest, link.link_id - map.link_id_base);
            id_bits.push_back(std::max(9u, JcvWriterBits(widest)));
            const std::uint64_t end = m + 1 < bases.size() ? bases[m + 1] : path_size;
            path_bits.push_back(JcvWriterBits(end - bases[m]));
            offsets.push_back(static_cast<std::uint32_t>(data.size()) * 8);
            LsbBits_t records;
            for (const JcvLink_t& link : map.links)
                records.Put(link.link_id - map.link_id_base, id_bits.back())
                    .Put(mLinkPathOffsets[next++], path_bits.back());
            const Bytes_t bytes = records.Bytes();
            data.insert(data.end(), bytes.begin(), bytes.end());
        }
        return data;
    }

    const JcvSpec_t& mSpec;
    std::vector<std::uint32_t> mResourceIndexes;
    std::uint32_t mResourceUnits = 0;
    std::vector<std::uint32_t> mPointOffsets;
    std::vector<std::uint32_t> mLinkPathOffsets;
};
} // namespace

JcvBits_t JcvChoose(std::uint32_t index, std::uint32_t count)
{
    return {index, count > 1 ? JcvWriterBits(count - 1) : 0};
}

JcvBits_t JcvByIndex(std::uint8_t link_index, std::uint8_t direction)
{
    return {link_index | std::uint32_t{direction} << 8, 9};
}

std::vector<JcvBits_t> JcvContinue(std::uint32_t map_id, std::uint32_t node)
{
    return {{map_id, 32}, {node, 24}};
}

Bytes_t JcvFile(const JcvSpec_t& spec)
{
    return JcvWriter_t(spec).Build().bytes;
}

JcvPlaces_t JcvFilePlaces(const JcvSpec_t& spec)
{
    return JcvWriter_t(spec).Build().places;
}

std::vector<std::uint32_t> JcvResourceIndexes(const JcvSpec_t& spec)
{
    std::vector<std::uint32_t> indexes;
    std::uint32_t at = 0;
    const std::uint32_t unit = 1u << spec.resource_shift;
    for (const Bytes_t& resource : spec.resources)
    {
        indexes.push_back(at / unit);
        at += static_cast<std::uint32_t>(
            VarSize(static_cast<std::uint32_t>(resource.size())).size() + resource.size());
        at = (at + unit - 1) / unit * unit;
    }
    return indexes;
}
} // namespace mdbw
