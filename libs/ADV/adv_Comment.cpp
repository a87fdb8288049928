/*
 * Moves and compares comments. The moves exchange each text for an empty one, because a plain
 * string move leaves the source's content unspecified.
 */
#include "ADV/adv_Comment.h"

#include <utility>

namespace adv
{
Comment_t::Comment_t(Comment_t&& other) noexcept
    : mReviewer(std::exchange(other.mReviewer, std::wstring())), mTimeStamp(other.mTimeStamp),
      mTitle(std::exchange(other.mTitle, std::wstring())),
      mText(std::exchange(other.mText, std::wstring())),
      mUrl(std::exchange(other.mUrl, std::wstring()))
{
    // The time stamp was copied, not exchanged, so the source's has to be cleared separately.
    other.mTimeStamp.MakeUnknown();
}

Comment_t& Comment_t::operator=(Comment_t&& other) noexcept
{
    // Without this test a self-move would lose the time stamp, made unknown right after being
    // copied onto itself.
    if (this != &other)
    {
        mReviewer = std::exchange(other.mReviewer, std::wstring());
        mTimeStamp = other.mTimeStamp;
        other.mTimeStamp.MakeUnknown();
        mTitle = std::exchange(other.mTitle, std::wstring());
        mText = std::exchange(other.mText, std::wstring());
        mUrl = std::exchange(other.mUrl, std::wstring());
    }
    return *this;
}

bool Comment_t::Equals(const Comment_t& other) const
{
    return mReviewer == other.mReviewer && mTimeStamp.Equal(other.mTimeStamp) &&
           mTitle == other.mTitle && mText == other.mText && mUrl == other.mUrl;
}

bool operator==(const Comment_t& left, const Comment_t& right)
{
    return left.Equals(right);
}
} // namespace adv
