#pragma once
// HTML for the embedded web view that shows adventures of the sharing service: the page of one
// search result and the block of an adventure's reviewer comments. What the service sends is
// outside input: plain texts are escaped, addresses other than web addresses are dropped and
// the description's markup passes the allow-list of adv_HtmlText.h (docs/adventure-html.md).
// The functions keep no state and may run on any thread.

#include "ADV/adv_AdventureSummary.h"
#include "ADV/adv_Comment.h"
#include "GLO/glo_Optional.h"

#include <cstddef>
#include <string>
#include <vector>

namespace adv
{
// The rating rounded to the nearest half star (halves up): 0, 0.5 ... 5. Unknown, negative and
// not-a-number ratings give 0, ratings above 5 give 5.
float RatingStars(const glo::Optional_t<float>& rating);

// The most characters of a description that the page takes: the page shows a few lines, and
// the service may send megabytes.
inline constexpr std::size_t gcMaxDescriptionCharacters = 65536;

// The find-result template (adv_FindResultTemplate.h) filled from the summary, its
// description cut to gcMaxDescriptionCharacters before its markup is reduced.
std::wstring HtmlSummary(const AdventureSummary_t& summary);

// The comments from the last to the first, separated by "<div class="hr"></div>", each
// with its reviewer, its time stamp when known and its text; the localized "There are
// currently no comments." alone when there are none.
std::wstring HtmlForComments(const std::vector<Comment_t>& comments);
} // namespace adv
