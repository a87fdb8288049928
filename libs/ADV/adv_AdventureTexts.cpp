// Texts about an adventure: its description for diagnostics, its author, its synopsis and the
// pictures of its activity type.

#include "ADV/adv_Adventure.h"

#include "ADV/adv_ActivityTypes.h"
#include "ADV/adv_Synopsis.h"

#include <cstddef>
#include <string>
#include <vector>

namespace adv
{
namespace
{
// Returns a reference either to the argument or to the static text, so nothing is copied. The
// argument must outlive the use of the result.
const std::wstring& OrNone(const std::wstring& text)
{
    static const std::wstring scNone = L"none";
    return text.empty() ? scNone : text;
}
} // namespace

std::wstring Adventure_t::Str() const
{
    const std::vector<std::wstring>& tagList = mMetadata.Tags();
    // An empty list gives "none"; otherwise the loop joins the tags, so "hike" and "lake" become
    // "hike, lake".
    std::wstring tags = tagList.empty() ? std::wstring(L"none") : std::wstring();
    for (std::size_t i = 0; i < tagList.size(); ++i)
        tags += (i == 0 ? L"" : L", ") + tagList[i];
    std::wstring text = L"Title: " + Title() + L"\n";
    text += L"Description: " + mMetadata.Description() + L"\n";
    text += L"MainTrackId: " + mMetadata.MainTrackId().Name() + L"\n";
    text += L"Type: " + mMetadata.Type() + L"\n";
    text += L"Difficulty: " + std::to_wstring(mMetadata.Difficulty()) + L"\n";
    // The device name and the author go through OrNone; an empty title or description leaves its
    // label with nothing after it.
    text += L"DeviceName: " + OrNone(mDeviceName) + L"\n";
    text += L"Author: " + OrNone(Author()) + L"\n";
    text += L"Tags: " + tags + L"\n";
    // Unlike those, an unknown date drops the whole line, because Value() may be read only when
    // the date is known.
    if (mDatePosted.IsKnown())
        text += L"DatePosted: " + mDatePosted.Value().ToStringLocal(1, 0) + L"\n";
    return text;
}

const std::wstring& Adventure_t::Author() const
{
    // With both members empty the result is empty, which Str turns into "none".
    return mAuthorDisplayName.empty() ? mAuthorId : mAuthorDisplayName;
}

std::wstring Adventure_t::Synopsis() const
{
    return DatabaseSynopsis(mDatabase, mMetadata.MainTrackId());
}

std::wstring Adventure_t::TypeImageName() const
{
    return ActivityTypeImageName(mMetadata.Type());
}

std::wstring Adventure_t::TypeSmallImageName() const
{
    return ActivityTypeSmallImageName(mMetadata.Type());
}
} // namespace adv
