// Reads arbitrary bytes as a JNX file: its tables, all its tiles and one level. Nothing may
// crash, hang or allocate more than the input holds; only the JNX library's exceptions may
// leave the readers.
#include "fuzz_Target.h"

#include "JNX/jnx_Exception.h"
#include "JNX/jnx_File.h"
#include "TST/tst_ScratchFolder.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace
{
const tst::ScratchFolder_t& JnxFolder()
{
    static const tst::ScratchFolder_t folder;
    return folder;
}
} // namespace

KELVANE_FUZZ_TARGET(JnxFile, data, size)
{
    const std::wstring path =
        JnxFolder().Write("input.jnx", std::string(reinterpret_cast<const char*>(data), size));
    try
    {
        jnx::File_t().ReadHeader(path, false);
    }
    catch (const jnx::Exception_t&)
    {
    }
    try
    {
        jnx::File_t file;
        file.Read(path);
        for (const auto& level : file.Tiles())
            for (const auto& entry : level.second)
            {
                std::vector<unsigned char> bytes;
                file.ReadImageData(entry.second, bytes);
            }
        if (!file.Levels().empty())
            jnx::File_t().ReadLayer(path, file.Levels().rbegin()->first);
    }
    catch (const jnx::Exception_t&)
    {
    }
    return 0;
}
