#pragma once
// The tests' own map writer: subfile headers, their sections and OMP containers written from
// plain values, byte by byte. It shares nothing with the engine, so that a layout the engine
// gets wrong does not pass by agreeing with itself. Layout choices: docs/map-engine.md.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace mdbw
{
using Bytes_t = std::vector<std::uint8_t>;

struct Date_t
{
    std::uint16_t year = 2000;
    std::uint8_t month = 1;
    std::uint8_t day = 1;
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    std::uint8_t second = 0;
};

// One subfile: a header of a stated length (fields put beyond it are dropped) and a body of
// sections after it. Section positions stored in the header are resolved when the subfile is
// placed in its file, so that they count from the start of that file.
class Subfile_t
{
public:
    // type: three letters ("TRE"); the common header is filled in.
    Subfile_t(const std::string& type, std::uint16_t header_length, const Date_t& date = {},
              std::uint16_t version_word = 1);

    const std::string& Type() const { return mType; }
    std::uint16_t HeaderLength() const { return mLength; }
    // Changes the stated length (and the length field).
    void SetHeaderLength(std::uint16_t length);

    void Put8(std::uint32_t at, std::uint32_t value);
    void Put16(std::uint32_t at, std::uint32_t value);
    void Put24(std::uint32_t at, std::uint32_t value);
    void Put32(std::uint32_t at, std::uint32_t value);
    void PutBytes(std::uint32_t at, const Bytes_t& bytes);

    // Appends a section to the body; returns its place in the body.
    std::uint32_t Append(const Bytes_t& bytes);
    // The 32-bit header field at `at` holds the file position of body place `place`.
    void PutPosition(std::uint32_t at, std::uint32_t place);
    // Bytes written right after the header, before the body (an RGN extension header).
    void SetTrailer(const Bytes_t& bytes) { mTrailer = bytes; }

    // The subfile as stored at `base` in its file.
    Bytes_t Bytes(std::uint32_t base) const;
    std::uint32_t Size() const;

private:
    std::string mType;
    std::uint16_t mLength;
    Bytes_t mHeader;
    Bytes_t mTrailer;
    Bytes_t mBody;
    std::map<std::uint32_t, std::uint32_t> mPositions;
};

// Little-endian bytes of a value.
Bytes_t Le16(std::uint32_t value);
Bytes_t Le32(std::uint32_t value);
Bytes_t Concat(std::initializer_list<Bytes_t> parts);

// The subfiles of one tile, written as separate files or as one OMP container.
struct Tile_t
{
    std::vector<Subfile_t> subfiles;
    // OMP container fields.
    std::uint16_t omp_version = 1;
    std::uint32_t omp_flags = 0;

    Subfile_t& Get(const std::string& type);
    void Remove(const std::string& type);
    // base + ".TRE" and so on.
    std::map<std::string, Bytes_t> SeparateFiles(const std::string& base) const;
    // base + ".OMP" alone.
    std::map<std::string, Bytes_t> OmpFile(const std::string& base) const;
    Bytes_t Omp() const;
};
} // namespace mdbw
