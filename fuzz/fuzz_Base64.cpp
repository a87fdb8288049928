// Decodes arbitrary text, framed and raw, and checks that a framed encoding decodes back to
// the same bytes.
#include "GLO/glo_Base64.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::uint8_t> decoded;
    glo::Base64Decode(text, decoded);
    glo::Base64DecodeRaw(text, decoded);

    const std::vector<std::uint8_t> bytes(data, data + size);
    std::string framed;
    glo::Base64Encode(bytes, framed, "fuzz.bin");
    std::vector<std::uint8_t> back;
    if (!glo::Base64Decode(framed, back) || back != bytes)
        std::abort();
    return 0;
}
