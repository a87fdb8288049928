/*
 * Turns the wide path into UTF-8 bytes and opens a heap-allocated standard stream on them, which
 * the caller owns and checks for a failed open.
 */
#include "WIN/win_FileStreams.h"

#include "GLO/glo_String.h"

namespace win
{
std::unique_ptr<std::ofstream> CreateOutputFileStream(const std::wstring& path)
{
    return std::make_unique<std::ofstream>(glo::string(path, gcEncodingUtf8),
                                           std::ios::out | std::ios::trunc);
}

std::unique_ptr<std::ifstream> CreateInputFileStream(const std::wstring& path)
{
    return std::make_unique<std::ifstream>(glo::string(path, gcEncodingUtf8), std::ios::in);
}
} // namespace win
