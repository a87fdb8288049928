#pragma once
// A scratch folder whose files are written and read as byte vectors.

#include "TST/tst_ScratchFolder.h"

#include <string>
#include <vector>

class TestFolder_t
{
public:
    std::wstring Path(const std::string& name) const { return mFolder.W(name); }

    std::wstring MakeFile(const std::string& name, const std::vector<unsigned char>& bytes) const
    {
        return mFolder.Write(name, std::string(bytes.begin(), bytes.end()));
    }

    std::vector<unsigned char> Contents(const std::string& name) const
    {
        const std::string bytes = mFolder.Read(name);
        return {bytes.begin(), bytes.end()};
    }

private:
    tst::ScratchFolder_t mFolder;
};
