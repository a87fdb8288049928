#pragma once
// Adventure ids become parts of paths: the bundle folder "<id>.adb/", files and folders named
// after a server id. Ids come from packages' metadata documents and from the sharing service,
// so every id passes this one rule before it is joined to a folder.

#include <cstddef>
#include <cstdint>
#include <string>

namespace adv
{
// The longest id, in bytes.
inline constexpr std::size_t gcMaxAdventureIdBytes = 128;

// True for 1 to 128 characters of A-Z, a-z, 0-9, ".", "_" and "-", except "." and "..": one
// plain file-name component that means the same on every file system.
bool IsValidAdventureId(const std::string& id);

// Throws glo::InvalidInput_t from the given place, naming the id (bytes outside printable
// ASCII written as \xNN, an overlong id cut), when the id is not valid.
void CheckAdventureId(const std::string& id, const char* file, std::uint16_t line);
} // namespace adv
