#pragma once
// The folder listing behind win::FoundFile_t: the names are read when the pattern is opened
// and matched one by one as the enumeration moves on.

#include "GLO/glo_Optional.h"
#include "GLO/glo_Time.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace win
{
class FoundFileImpl_t
{
public:
    void Open(const std::wstring& pattern);
    void Close();
    bool IsValid() const { return mCurrent < mNames.size(); }
    void Next();

    // Without a current entry: an empty name, not a folder, size and dates 0.
    std::wstring Name() const;
    bool IsDirectory() const;
    std::uint64_t Size() const;
    glo::Time_t ModificationDate() const;
    glo::Optional_t<glo::Time_t> CreationDate() const;

private:
    // Stands on the first matching name from the given index on.
    void Seek(std::size_t from);
    // The current entry's path, UTF-8; empty when there is none.
    std::string EntryPath() const;

    std::wstring mPattern;     // case-folded
    std::string mFolder;       // UTF-8
    std::vector<std::string> mNames;
    std::size_t mCurrent = 0;
};
} // namespace win
