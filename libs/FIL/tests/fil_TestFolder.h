#pragma once
// A scratch folder with files of a known byte pattern.

#include "TST/tst_ScratchFolder.h"

#include <cstddef>
#include <string>
#include <vector>

class TestFolder_t : public tst::ScratchFolder_t
{
public:
    std::wstring WPath(const std::string& name) const { return W(name); }

    // Writes a file of n bytes where the byte at offset i is Byte(i).
    std::wstring MakeFile(const std::string& name, std::size_t n) const
    {
        std::string bytes(n, '\0');
        for (std::size_t i = 0; i < n; ++i)
            bytes[i] = static_cast<char>(Byte(i));
        return Write(name, bytes);
    }

    std::vector<unsigned char> Contents(const std::string& name) const
    {
        const std::string bytes = Read(name);
        return {bytes.begin(), bytes.end()};
    }

    static unsigned char Byte(std::size_t i)
    {
        return static_cast<unsigned char>((i * 7 + i / 251) & 0xFF);
    }
};
