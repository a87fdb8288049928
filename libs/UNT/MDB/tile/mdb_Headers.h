#pragma once
// The subfile headers of a map tile as MDB_open reads them: the common header of every
// subfile, the OMP container and the TRE, RGN, LBL, NET and NOD headers, parsed field by field
// from bytes into the work area's blocks. Every parser takes a buffer of the stated size whose
// bytes beyond the header's stored length are zero, so a field past the end reads 0; the
// length tests follow the header tables. Nothing here reads a file or fails.

#include "UNT/MDB/core/mdb_WorkArea.h"

#include <cstdint>

// The most each header read takes (larger headers are cut there; NET and NOD headers longer
// than their buffers are refused).
constexpr std::uint32_t gcMdbCmnHdrSize = 21;
constexpr std::uint32_t gcMdbOmpHdrSize = 53;
constexpr std::uint32_t gcMdbTreHdrSize = 273;
constexpr std::uint32_t gcMdbRgnHdrSize = 125;
constexpr std::uint32_t gcMdbRgnExtSize = 74;
constexpr std::uint32_t gcMdbLblHdrSize = 632;
constexpr std::uint32_t gcMdbNetHdrSize = 512;
constexpr std::uint32_t gcMdbNodHdrSize = 512;
constexpr std::uint32_t gcMdbNodExtOffset = 127;
constexpr std::uint32_t gcMdbNodExtSize = 34;
// The TRE map id that the special-map rule leaves alone.
constexpr std::uint32_t gcMdbFhsExemptMapId = 2125566;

struct MDB_cmn_hdr_type
{
    std::uint16_t length;
    char signature[10];
    std::uint8_t version;
    std::uint8_t flags;
    std::uint16_t year;
    std::uint8_t month, day, hour, minute, second;

    // The version and flag bytes as one little-endian word.
    std::uint16_t version_word() const { return static_cast<std::uint16_t>(version | flags << 8); }
};

// Little-endian fields of a header buffer at an offset (mdb_le, core/mdb_LittleEndian.h).
std::uint16_t mdb_hdr_u16(const std::uint8_t* header, std::uint32_t offset);
std::uint32_t mdb_hdr_u24(const std::uint8_t* header, std::uint32_t offset);
std::uint32_t mdb_hdr_u32(const std::uint8_t* header, std::uint32_t offset);
// The first n little-endian bytes (at most 4) as one value.
std::uint32_t mdb_hdr_le(const std::uint8_t* header, std::uint32_t offset, std::uint32_t n);

// The first 21 bytes of a subfile (or of an OMP container).
MDB_cmn_hdr_type mdb_cmn_hdr_parse(const std::uint8_t header[gcMdbCmnHdrSize]);
// Whether the signature is "ORVELT " followed by the three letters of type.
bool mdb_cmn_hdr_is(const MDB_cmn_hdr_type& header, const char* type);
// TRE accepts the version words 1, 2, 32769 and 32770.
bool mdb_tre_version_ok(std::uint16_t version_word);
// OMP accepts any version word whose low 15 bits are 1.
bool mdb_omp_version_ok(std::uint16_t version_word);

// The TRE header fields (everything but the level table and the per-level record table).
void mdb_tre_hdr_parse(const std::uint8_t header[gcMdbTreHdrSize], MDB_tre_block_type* tre,
                       std::uint32_t* map_id_field, MDB_bbox_type* bbox);
// The special-map rule on a TRE header buffer.
bool mdb_is_fhs_map(const std::uint8_t header[gcMdbTreHdrSize]);
// map_class (bits 18-25, plus 64 with bit 26) and map_subclass (bits 13-17) of the properties.
void mdb_map_class_from_props(std::uint32_t props, std::uint16_t* map_class,
                              std::uint8_t* map_subclass);

void mdb_rgn_hdr_parse(const std::uint8_t header[gcMdbRgnHdrSize], MDB_rgn_block_type* rgn);
void mdb_rgn_ext_parse(const std::uint8_t extension[gcMdbRgnExtSize], MDB_rgn_block_type* rgn);

// The descriptors of bytes 21 on, the code page (1252 for 0 or none) and the flag byte.
void mdb_lbl_hdr_parse(const std::uint8_t header[gcMdbLblHdrSize], MDB_lbl_block_type* lbl);
std::uint8_t mdb_lbl_flag_byte(std::uint32_t country_flags, std::uint32_t region_flags,
                               std::uint32_t city_flags);

void mdb_net_hdr_parse(const std::uint8_t header[gcMdbNetHdrSize], MDB_net_block_type* net);
// The NET flag bits that the road classes 5 to 13 of the mask bring.
std::uint32_t mdb_net_flags_from_classes(std::uint32_t road_class_mask);
// 255 for a level without subdivisions, else 0, 1, 2 ... in ascending level order.
void mdb_net_level_index(const std::uint16_t level_subdiv_count[gcMdbLevelCount],
                         std::uint8_t level_index[gcMdbLevelCount]);

// The NOD header fields of bytes 21 to 70; those of 103 on only when the header is at least
// 104 bytes long.
void mdb_nod_hdr_parse(const std::uint8_t header[gcMdbNodHdrSize], MDB_nod_wa_type* nod);
// The records of the routing graph's block-location table (header bytes 113 to 122), one per
// link block; 0 when its record size is 0.
std::uint32_t mdb_nod_lctn_count(const MDB_nod_wa_type* nod);
// The extension values (ext holds min(extension length, 34) bytes, the rest zero).
void mdb_nod_ext_parse(const std::uint8_t extension[gcMdbNodExtSize], std::uint16_t ext_length,
                       MDB_nod_wa_type* nod);
