/*
 * Formats a random UUID from libuuid into a 37-character buffer, terminator included.
 */
#include "WIN/win_Guid.h"

#include <uuid/uuid.h>

namespace win
{
std::string CreateGUID()
{
    uuid_t uuid;
    uuid_generate_random(uuid);
    char text[37];
    uuid_unparse_upper(uuid, text);
    return text;
}
} // namespace win
