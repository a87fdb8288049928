#pragma once
// Point-information records of the LBL subfile for the tests, the fuzzer and the benchmark:
// BCD-plus numbers, records built from their fields, the table (LBL 87), and the area-code and
// number tables of coded phone numbers (LBL 306 and 320).

#include "mapwriter/mdbw_Subfile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mdbw
{
// Characters of "0123456789-?" two to a byte (an odd text padded with '-'), bit 7 on the
// first and the last byte (a text of one pair gets a second pair "--").
Bytes_t BcdPlus(const std::string& text);
// A BCD-plus field that refers to a label: bits 16-21 first, then bits 0-15 little-endian.
Bytes_t BcdPlusLabel(std::uint32_t label);
// Little-endian bytes of the value, `width` of them.
Bytes_t LeN(std::uint32_t value, unsigned width);
// A local mask: bit i of `mask` for the i-th enabled field, 7 bits a byte, bit 7 on the last.
Bytes_t PinfoLocalMask(std::uint32_t mask, unsigned fields);
// A record: the label id (bit 23 set when a local mask is given), the mask and the fields,
// already encoded, in record order.
Bytes_t PinfoRecord(std::uint32_t label, const Bytes_t& local_mask,
                    const std::vector<Bytes_t>& fields);
// The table (LBL 87): each record padded to a multiple of 2^shift, with the global flags;
// the record indexes (offsets >> shift) are returned.
std::vector<std::uint32_t> PutPinfoTable(Subfile_t& lbl, const std::vector<Bytes_t>& records,
                                         std::uint8_t shift, std::uint32_t flags);
// Area codes: a prefix (p bytes) and a base index (n bytes) each; numbers: d digit bytes each.
struct PhoneArea_t
{
    std::string prefix;
    std::uint32_t base;
};
void PutPhoneTables(Subfile_t& lbl, const std::vector<PhoneArea_t>& areas, unsigned p, unsigned n,
                    const std::vector<std::string>& numbers, unsigned d);
// The phone-format table (LBL 458): 4-byte records of pattern label ids; flags bits 1-6 the
// width of explicit indexes, bit 0 formats given as labels.
void PutPhoneFormats(Subfile_t& lbl, const std::vector<std::uint32_t>& patterns,
                     std::uint32_t flags);
// An extended point record: the lead byte, the var-size length of the rest, then the label in
// place (when given) and the fields' bytes.
Bytes_t EpntRecord(std::uint8_t lead, const Bytes_t& label, const Bytes_t& fields);
} // namespace mdbw
