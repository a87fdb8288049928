#pragma once
// Builds ADM bytes field by field for the tests: little-endian values and fixed texts, then
// the footer with the byte sum of everything before it.

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace adm::test
{
class AdmBuilder
{
public:
    AdmBuilder& u8(std::uint8_t v) { return Put(v, 1); }
    AdmBuilder& u16(std::uint16_t v) { return Put(v, 2); }
    AdmBuilder& u32(std::uint32_t v) { return Put(v, 4); }
    AdmBuilder& i32(std::int32_t v) { return Put(static_cast<std::uint32_t>(v), 4); }
    AdmBuilder& f32(float v) { return Put(std::bit_cast<std::uint32_t>(v), 4); }
    // The UTF-8 bytes, cut or padded with NUL bytes to size.
    AdmBuilder& text(const std::string& utf8, std::size_t size)
    {
        std::string bytes = utf8;
        bytes.resize(size, '\0');
        mBytes.insert(mBytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    AdmBuilder& append(const AdmBuilder& other)
    {
        mBytes.insert(mBytes.end(), other.mBytes.begin(), other.mBytes.end());
        return *this;
    }
    // A descriptor: field id and size.
    AdmBuilder& field(std::uint16_t id, std::uint16_t size) { return u16(id).u16(size); }

    std::size_t size() const { return mBytes.size(); }
    std::vector<unsigned char>& bytes() { return mBytes; }

    // The footer: marker 1, size 10, the byte sum.
    std::vector<unsigned char> WithFooter() const
    {
        std::uint32_t sum = 0;
        for (unsigned char byte : mBytes)
            sum += byte;
        AdmBuilder whole = *this;
        whole.u16(1).u32(10).u32(sum);
        return whole.mBytes;
    }

private:
    AdmBuilder& Put(std::uint32_t v, int n)
    {
        for (int i = 0; i < n; ++i, v >>= 8)
            mBytes.push_back(static_cast<unsigned char>(v & 0xFF));
        return *this;
    }

    std::vector<unsigned char> mBytes;
};
} // namespace adm::test
