#pragma once
// The tests' TYP writer: a header, the point, line and area data with their indexes, the draw
// order, brand records with their index, the brand label section and its name and id tables.
// Records are given as bytes (the encoders below build their parts), so that tests can also
// write records that are wrong on purpose. Layout choices: docs/map-engine.md.

#include "mapwriter/mdbw_Subfile.h"

#include "UNT/MDB/core/mdb_Hooks.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace mdbw
{
struct TypLabel_t
{
    std::uint8_t language;
    std::string text;
};

struct TypBrandLabel_t
{
    std::uint32_t brandId;
    std::uint8_t language;
    bool isDefault;
    std::string text;
};

class TypFile_t
{
public:
    // Index keys: type words (bits 0-4 subtype, 5-12 type, 13 extended); extended lines add
    // two key bytes in bits 16-31.
    void AddArea(std::uint16_t key, const Bytes_t& record) { mAreas.emplace_back(key, record); }
    void AddLine(std::uint16_t key, const Bytes_t& record) { mLines.emplace_back(key, record); }
    void AddPoint(std::uint16_t key, const Bytes_t& record) { mPoints.emplace_back(key, record); }
    void AddExtLine(std::uint32_t key, const Bytes_t& record)
    {
        mExtLines.emplace_back(key, record);
    }
    // A brand and its image records (each without its length).
    void AddBrand(std::uint32_t id, const std::vector<Bytes_t>& images)
    {
        mBrands.emplace_back(id, images);
    }
    void AddBrandLabel(const TypBrandLabel_t& label) { mLabels.push_back(label); }
    // Draw-order records (type byte, subtype mask); type 0 separates levels.
    void AddDrawOrder(std::uint8_t type, std::uint32_t mask) { mOrder.emplace_back(type, mask); }

    std::uint16_t headerLength = 174;
    std::uint16_t codePage = 1252;
    std::uint8_t brandIdBits = 16;
    // The brand id table at offsets 156 and 160 (0 at 150) instead of 146 and 150.
    bool olderIdTable = false;
    // Brand label section flags (bits 0-2 set: no readable labels).
    std::uint32_t labelFlags = 0;

    Bytes_t Bytes() const;

private:
    std::vector<std::pair<std::uint16_t, Bytes_t>> mAreas, mLines, mPoints;
    std::vector<std::pair<std::uint32_t, Bytes_t>> mExtLines;
    std::vector<std::pair<std::uint32_t, std::vector<Bytes_t>>> mBrands;
    std::vector<TypBrandLabel_t> mLabels;
    std::vector<std::pair<std::uint8_t, std::uint32_t>> mOrder;
};

// Encoders of record parts.
Bytes_t TypVarSize(std::uint32_t value);
Bytes_t TypColour(std::uint32_t colour);
Bytes_t TypLabelBlock(const std::vector<TypLabel_t>& labels);
// Values of bits bits each, packed least significant bit first.
Bytes_t TypPack(const std::vector<std::uint32_t>& values, std::uint32_t bits);
Bytes_t operator+(Bytes_t left, const Bytes_t& right);

// While it lives, the hook table's plain-file opener (for TYP files) is one over the installed
// file opener, refusing names with "/" or ".." components; the opener it replaced comes back
// after it.
class TypFileHook_t
{
public:
    TypFileHook_t();
    ~TypFileHook_t();
    TypFileHook_t(const TypFileHook_t&) = delete;
    TypFileHook_t& operator=(const TypFileHook_t&) = delete;

private:
    int (*mReplaced)(MDB_user_hndl_type_struct*, MDB_file_hndl_type*, const char*);
};
} // namespace mdbw
