#pragma once
// The companion files of a source: its symbol "<base>.bmp" and its sound "<base>.wav",
// base being the source's path without extension.

#include "GLO/glo_Optional.h"

#include <cstdint>
#include <string>
#include <vector>

namespace poi
{
inline constexpr std::uint64_t gcMaxSymbolBytes = 1024 * 1024;
inline constexpr std::uint64_t gcMaxSoundBytes = 16 * 1024 * 1024;

using Bytes_t = std::vector<std::uint8_t>;

// The whole file, when something stands at its name; nothing when nothing does. Throws
// Exception_t "<path>: not a file" for anything but a regular file (a pipe or a folder named
// like it), SourceError_t naming the file when it is a link (leading out of its folder, inside
// it, or to nothing), is larger than the cap (checked before reading), cannot be read, or
// changed while it was read (ChangedWhileRead_t, as a source's: cut after its open too).
glo::Optional_t<Bytes_t> ReadCompanion(const std::wstring& path, std::uint64_t cap);

// The symbol beside the source, its bytes checked as a bitmap (win::SplitBitmap) once they
// are read: the bytes returned are the bytes checked. Throws SourceError_t "<path>: the symbol
// is not a bitmap", or as ReadCompanion.
glo::Optional_t<Bytes_t> ReadSymbol(const std::wstring& sourcePath);

// The sound beside the source, as ReadCompanion.
glo::Optional_t<Bytes_t> ReadSound(const std::wstring& sourcePath);

// True for a RIFF WAVE file whose format chunk says 16-bit PCM with one channel; false for
// anything else, a header cut short included.
bool IsPlayableWav(const Bytes_t& bytes);
} // namespace poi
