/*
 * Fills one cache page from a stream; the page counts as empty until its read has succeeded.
 */
#include "FIL/fil_Page.h"

#include "FIL/fil_Exception.h"
#include "FIL/fil_Stdio.h"

namespace fil
{
void Page_t::Read(std::FILE* file, std::uint64_t offset, const std::wstring& path)
{
    mValid = 0;
    if (!detail::SeekStdio(file, offset))
        throw BadPosition(__FILE__, __LINE__, path, offset);
    const std::size_t count = std::fread(mData.data(), 1, gcSize, file);
    const bool failed = count < gcSize && std::ferror(file);
    // Clears the end and error marks, which would otherwise stay on the stream; the error was
    // noted above.
    std::clearerr(file);
    if (failed)
        throw FileError_t(__FILE__, __LINE__, path);
    mValid = static_cast<std::uint32_t>(count);
}
} // namespace fil
