#pragma once
// Standard file streams on wide paths.

#include <fstream>
#include <memory>
#include <string>

namespace win
{
// Opened for writing (truncating); a failed open leaves the stream in the failed state.
std::unique_ptr<std::ofstream> CreateOutputFileStream(const std::wstring& path);
// Opened for reading; a failed open leaves the stream in the failed state.
std::unique_ptr<std::ifstream> CreateInputFileStream(const std::wstring& path);
} // namespace win
