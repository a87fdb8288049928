// Parses arbitrary bytes (read as UTF-8) as a string table.
#include "fuzz_Target.h"

#include "GLO/glo_String.h"
#include "WIN/win_StringTable.h"

#include <cstdint>
#include <string>

KELVANE_FUZZ_TARGET(StringTable, data, size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    win::ParseStringTable(glo::wstring(bytes, win::gcEncodingUtf8));
    return 0;
}
