// Decodes arbitrary bytes (read as UTF-8) as a URI, and checks that encoding and decoding
// any valid text gives it back.
#include "fuzz_Target.h"

#include "GLO/glo_String.h"
#include "GLO/glo_Uri.h"

#include <cstdint>
#include <cstdlib>
#include <string>

KELVANE_FUZZ_TARGET(Uri, data, size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::wstring text = glo::wstring(bytes, win::gcEncodingUtf8);
    glo::DecodeUri(text);
    if (text.find(L"://") == std::wstring::npos && glo::DecodeUri(glo::EncodeUri(text)) != text)
        std::abort();
    return 0;
}
