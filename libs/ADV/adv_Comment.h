#pragma once
// One reviewer comment that the sharing service holds for a published adventure.

#include "GLO/glo_Optional.h"
#include "GLO/glo_Time.h"

#include <string>

namespace adv
{
class Comment_t
{
public:
    // Empty texts, time stamp unknown.
    Comment_t() = default;
    Comment_t(const Comment_t&) = default;
    Comment_t& operator=(const Comment_t&) = default;
    // The comment moved from is left with empty texts and an unknown time stamp.
    Comment_t(Comment_t&& other) noexcept;
    Comment_t& operator=(Comment_t&& other) noexcept;

    const std::wstring& Reviewer() const { return mReviewer; }
    void Reviewer(const std::wstring& name) { mReviewer = name; }
    const glo::Optional_t<glo::Time_t>& TimeStamp() const { return mTimeStamp; }
    void TimeStamp(const glo::Optional_t<glo::Time_t>& time) { mTimeStamp = time; }
    const std::wstring& Title() const { return mTitle; }
    void Title(const std::wstring& title) { mTitle = title; }
    const std::wstring& Text() const { return mText; }
    void Text(const std::wstring& text) { mText = text; }
    const std::wstring& URL() const { return mUrl; }
    void URL(const std::wstring& url) { mUrl = url; }

    // The texts character for character, with case; the time stamps both unknown, or both
    // known and the same second.
    bool Equals(const Comment_t& other) const;

private:
    std::wstring mReviewer;
    glo::Optional_t<glo::Time_t> mTimeStamp;
    std::wstring mTitle;
    std::wstring mText;
    std::wstring mUrl;
};

bool operator==(const Comment_t& left, const Comment_t& right);
} // namespace adv
