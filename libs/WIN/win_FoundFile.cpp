/*
 * Forwards each operation to the FoundFileImpl_t made in the default constructor, which holds the
 * state of the listing; a caller opens a pattern, reads the current entry while IsValid is true
 * and steps on with ++.
 */
#include "WIN/win_FoundFile.h"

#include "WIN/linux/win_FoundFileImpl.h"

namespace win
{
FoundFile_t::FoundFile_t() : mImpl(std::make_unique<FoundFileImpl_t>())
{
}

// The default constructor runs first, so that mImpl exists before Open goes through it.
FoundFile_t::FoundFile_t(const std::wstring& pattern) : FoundFile_t()
{
    Open(pattern);
}

FoundFile_t::~FoundFile_t() = default;

void FoundFile_t::Open(const std::wstring& pattern)
{
    mImpl->Open(pattern);
}

bool FoundFile_t::IsValid() const
{
    return mImpl->IsValid();
}

FoundFile_t& FoundFile_t::operator++()
{
    mImpl->Next();
    return *this;
}

void FoundFile_t::Close()
{
    mImpl->Close();
}

std::wstring FoundFile_t::Name() const
{
    return mImpl->Name();
}

bool FoundFile_t::IsDirectory() const
{
    return mImpl->IsDirectory();
}

std::uint64_t FoundFile_t::Size() const
{
    return mImpl->Size();
}

glo::Time_t FoundFile_t::ModificationDate() const
{
    return mImpl->ModificationDate();
}

glo::Optional_t<glo::Time_t> FoundFile_t::CreationDate() const
{
    return mImpl->CreationDate();
}
} // namespace win
