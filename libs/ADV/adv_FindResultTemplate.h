#pragma once
// The HTML page of one search result of the sharing service: one line of text with a style
// sheet and the body, holding each of the placeholders "%1$@" to "%9$@" once (rating bar
// width, rating count, author line, thumbnail source, description, the two columns of
// figures, link target, link text). The page's host resolves the picture names it uses
// (GrayStars.tiff, GoldStars.tiff, the activity pictures) and offers the scripting object
// "app". Made once, on the first call from any thread, and kept.

#include <string>

namespace adv
{
const std::wstring& HtmlFindResultTemplate();
} // namespace adv
