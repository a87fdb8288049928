#pragma once
// The byte scrambling of IMG images: every byte of a scrambled image, its first sector
// included, is stored XOR-ed with one key byte. Key 0 stores bytes as they are.

#include <cstddef>

namespace dsk
{
template <class Byte> class Enigma_t
{
public:
    explicit Enigma_t(Byte key = 0) : mKey(key) {}

    Byte Key() const { return mKey; }

    // out[i] = in[i] XOR key; in and out may be the same bytes. The same operation encodes.
    void Decrypt(const Byte* in, Byte* out, std::size_t count) const
    {
        for (std::size_t i = 0; i < count; ++i)
            out[i] = static_cast<Byte>(in[i] ^ mKey);
    }
    void Decrypt(Byte* bytes, std::size_t count) const
    {
        if (mKey != 0)
            Decrypt(bytes, bytes, count);
    }

private:
    Byte mKey;
};
} // namespace dsk
