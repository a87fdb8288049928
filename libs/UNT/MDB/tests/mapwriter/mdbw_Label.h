#pragma once
// Labels as the LBL subfile stores them, for the tests, the fuzzer and the benchmark: label
// data in each encoding (6-bit, 7-bit, 8-bit with extra-data markers, double-byte bytes as
// given, huffman through the canonical builder with a token table), the phonetic field and
// table, and the LBL tables that name labels (point information, postcodes).

#include "mapwriter/mdbw_Huffman.h"
#include "mapwriter/mdbw_Subfile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mdbw
{
// 6-bit codes packed four to three bytes, most significant bits first; the last byte's unused
// low bits are set (so that they read as the start of an end code).
Bytes_t SixBitPack(const std::vector<std::uint8_t>& codes);
// A text of capital letters, digits, spaces, lower-case letters (shift 27) and the punctuation
// of the second shift table (28), ended by the padding ones of its last byte, or by the end
// code 63 when the codes fill whole bytes.
Bytes_t SixBitLabel(const std::string& text);
// Each byte's low 7 bits, bit 7 set on the last.
Bytes_t SevenBitLabel(const std::string& text);

// An extra-data marker: its kind byte (top two bits the length 1-3, or 0 and a length byte)
// and its data.
struct LabelMarker_t
{
    std::uint8_t kind;
    Bytes_t data;
};

// The bytes of the text, then for each marker 0x07, its kind and (when the kind holds no
// length) a length byte, then NUL and the markers' data in order. Double-byte text is passed
// as its bytes.
Bytes_t EightBitLabel(const std::string& text, const std::vector<LabelMarker_t>& markers = {});

// Code lengths (at most 24 bits) for the bytes of the texts, each text ending with NUL.
HuffmanSpec_t LabelHuffmanSpec(const std::vector<std::string>& texts);
// The text's bytes and its NUL coded with the code, zero-padded to a byte.
Bytes_t HuffmanLabel(const HuffmanCode_t& code, const std::string& text);

// The label data of an LBL subfile: labels placed on multiples of 2^shift (the first place,
// 0, holds no label).
class LabelArea_t
{
public:
    explicit LabelArea_t(std::uint8_t shift = 0);
    // Adds the encoded label; returns its label id.
    std::uint32_t Add(const Bytes_t& encoded);
    const Bytes_t& Data() const { return mData; }
    std::uint8_t Shift() const { return mShift; }

private:
    std::uint8_t mShift;
    Bytes_t mData;
};

// Puts the label data (LBL 21: offset, size, shift, encoding) into the LBL subfile.
void PutLabelArea(Subfile_t& lbl, const LabelArea_t& area, std::uint8_t encoding);
// A table descriptor of 14 bytes (offset, size, record size, flags) at `at`, its records
// appended to the body.
void PutLblTable(Subfile_t& lbl, std::uint32_t at, const Bytes_t& records, std::uint16_t rec_size,
                 std::uint32_t flags = 0);
// The label token table (LBL 292): records of rec_size bytes, byte value b at record b.
void PutTokenTable(Subfile_t& lbl, const std::vector<std::uint32_t>& tokens,
                   std::uint16_t rec_size);
// The phonetic table (LBL 278): 3-byte entries (bit 23 a label id in bits 0-21, bit 22 a space
// before it; else a character in the low byte).
void PutPhoneticTable(Subfile_t& lbl, const std::vector<std::uint32_t>& entries,
                      std::uint32_t flags);
// The point-information table (LBL 87, shift at 95) of 3-byte label ids.
void PutPointInfo(Subfile_t& lbl, const std::vector<std::uint32_t>& labels, std::uint8_t shift);
// The phonetic field that follows a label: a var-size length and its bytes.
Bytes_t PhoneticField(const Bytes_t& bytes);
} // namespace mdbw
