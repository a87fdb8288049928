// Decodes arbitrary text, framed and raw, and checks that a framed encoding decodes back to
// the same bytes.
#include "fuzz_Target.h"

#include "GLO/glo_Base64.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

KELVANE_FUZZ_TARGET(Base64, data, size)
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
