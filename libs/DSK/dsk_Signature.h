#pragma once
// The six signature bytes at offset 0x10 of an image's first sector, as stored: they tell
// whether the image is plain or scrambled and with which key.

#include <array>
#include <cstddef>
#include <cstdint>

namespace dsk
{
class Signature_t
{
public:
    static constexpr char mcRegularSignature[] = "DSKIMG";
    static constexpr char mcDemoSignature[] = "DSDIMG";
    static constexpr std::size_t mcSize = 6;

    // The six bytes as stored.
    explicit Signature_t(const std::uint8_t* bytes);

    // The bytes are one of the two signatures as they are (a plain image).
    bool IsValid() const;
    // The key of a scrambled image: the first byte XOR 'D'; 0 for a plain image.
    std::uint8_t Key() const;
    // Not plain, and all six bytes XOR the key give one of the two signatures.
    bool IsEncrypted() const;

private:
    std::array<std::uint8_t, mcSize> mBytes;
};

// Whether the six decoded bytes are the demo signature.
bool IsDemoSignature(const std::uint8_t* decoded);
// Whether the six decoded bytes are one of the two signatures.
bool IsImageSignature(const std::uint8_t* decoded);
} // namespace dsk
