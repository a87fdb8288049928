#pragma once
// Lists the entries of one folder whose names match a pattern, one entry at a time. The
// pattern is a path whose last component may hold "*" (any run of characters, also none)
// and "?" (any one character), matched without regard to case; names beginning with a dot
// are listed too. Kind, size and dates follow symbolic links; the name is the entry's own.
// A folder that does not exist or cannot be listed gives an enumeration that is not valid.

#include "GLO/glo_Optional.h"
#include "GLO/glo_Time.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace win
{
class FoundFile_t
{
public:
    FoundFile_t() = default;
    explicit FoundFile_t(const std::wstring& pattern);
    FoundFile_t(const FoundFile_t&) = delete;
    FoundFile_t& operator=(const FoundFile_t&) = delete;
    virtual ~FoundFile_t() = default;

    // Reads the folder's names, then stands on the first match, if any.
    void Open(const std::wstring& pattern);
    // True while there is a current entry.
    bool IsValid() const { return mCurrent < mNames.size(); }
    bool IsReady() const { return true; }
    // Moves to the next match; calling it without a current entry halts the program.
    FoundFile_t& operator++();
    void Close();

    // Of the current entry (without one: an empty name, not a folder, size and dates 0):
    // the name without folder.
    std::wstring Name() const;
    bool IsDirectory() const;
    // 0 when the attributes cannot be read.
    std::uint64_t Size() const;
    // 0 seconds when the attributes cannot be read.
    glo::Time_t ModificationDate() const;
    // Always known: the birth time, or where the file system keeps none, the older of the
    // modification and status-change times; 0 seconds when the attributes cannot be read.
    glo::Optional_t<glo::Time_t> CreationDate() const;

private:
    // Stands on the first matching name from the given index on.
    void Seek(std::size_t from);
    // The current entry's path, UTF-8; empty when there is none.
    std::string EntryPath() const;

    std::wstring mPattern; // case-folded
    std::string mFolder;   // UTF-8
    std::vector<std::string> mNames;
    std::size_t mCurrent = 0;
};
} // namespace win
