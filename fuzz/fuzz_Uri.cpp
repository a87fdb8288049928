// Decodes arbitrary bytes (read as UTF-8) as a URI, and checks that encoding and decoding
// any valid text gives it back.
#include "GLO/glo_String.h"
#include "GLO/glo_Uri.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::wstring text = glo::wstring(bytes, win::gcEncodingUtf8);
    glo::DecodeUri(text);
    if (text.find(L"://") == std::wstring::npos && glo::DecodeUri(glo::EncodeUri(text)) != text)
        std::abort();
    return 0;
}
