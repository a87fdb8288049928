#pragma once
// Lists the entries of one folder whose names match a pattern, one entry at a time. The
// pattern is a path whose last component may hold "*" (any run of characters, also none)
// and "?" (any one character), matched without regard to case; names beginning with a dot
// are listed too. Kind, size and dates follow symbolic links; the name is the entry's own.
// A folder that does not exist or cannot be listed gives an enumeration that is not valid.

#include "GLO/glo_Optional.h"
#include "GLO/glo_Time.h"

#include <cstdint>
#include <memory>
#include <string>

namespace win
{
class FoundFileImpl_t;

class FoundFile_t
{
public:
    FoundFile_t();
    explicit FoundFile_t(const std::wstring& pattern);
    FoundFile_t(const FoundFile_t&) = delete;
    FoundFile_t& operator=(const FoundFile_t&) = delete;
    virtual ~FoundFile_t();

    // Closes any previous listing and stands on the first match, if any.
    void Open(const std::wstring& pattern);
    // True while there is a current entry.
    bool IsValid() const;
    bool IsReady() const { return true; }
    // Moves to the next match; calling it without a current entry halts the program.
    FoundFile_t& operator++();
    void Close();

    // Of the current entry: the name without folder.
    std::wstring Name() const;
    bool IsDirectory() const;
    // 0 when the attributes cannot be read.
    std::uint64_t Size() const;
    // 0 seconds when the attributes cannot be read.
    glo::Time_t ModificationDate() const;
    // Unknown when the file system keeps no creation date.
    glo::Optional_t<glo::Time_t> CreationDate() const;

private:
    std::unique_ptr<FoundFileImpl_t> mImpl;
};
} // namespace win
