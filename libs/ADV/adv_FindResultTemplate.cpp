/*
 * Holds the page of one search result as a constant literal and hands it out as one shared string.
 * HtmlSummary copies that string and fills the placeholders from a list whose order follows their
 * numbers, so a change to the numbering here needs the same change there. Placeholders 4 and 8
 * stand inside quoted attributes, so their values must have double quotation marks escaped. The
 * rating bar lays the gold stars over the gray ones and sets only the width of the gold layer: 50%
 * uncovers 35 of 70 pixels, or two and a half stars, because the picture keeps its fixed size and
 * is cut, not squeezed.
 */
#include "ADV/adv_FindResultTemplate.h"

namespace adv
{
namespace
{
// One line: the literals join with the blanks they carry.
constexpr wchar_t gcFindResultPage[] =
    L"<html>  <head>  <style type=\"text/css\">  "
    L"body {  margin:0;  padding:0;  font-size:11px;  color:#787878  }  "
    L".adventureResult {  max-width:350px;  max-height:140px;  position:relative;  }  "
    L"a.test {  white-space: nowrap;  width: 100%;  overflow: hidden;  text-overflow:  "
    L"ellipsis;  }  "
    L"a:link {  color:#505050;  }  "
    L"a:visited {  color:#505050;  }  "
    L"img.thumbnail {  max-width: 100%;  }  "
    L"#stats {  clear: both;  position:relative;  font-size:10px;  color:#505050;  "
    L"margin-top:5px;  width: 100%;  white-space: normal;  -webkit-column-count: 2;  }  "
    L"#singlecolumn {  -webkit-column-break-before:always;  }  "
    L".floatImageLeft {  float: left;  width: 100px;  }  "
    L".floatDescriptionLeft {  float: left;  width:250px;  }  "
    L".header {  font-size:11px;  width: 100%;  }  "
    L"#ratingcount {  color:#505050;  float: left;  width: 30%;  margin-top:2px;  }  "
    L"#ellipsisSingleLine {  overflow:hidden;  text-overflow:ellipsis;  white-space:nowrap;  "
    L"text-align:right;  float: left;  width: 45%;  margin-top:2px;  }  "
    L".rating {  position: relative;  float: left;  height: 20px;  width: 70px;  }  "
    L".rating .back {  position: absolute;  "
    L"background: transparent url(GrayStars.tiff) top left no-repeat;  "
    L"background-size: 70px 15px;  top: 0px;  left: 0px;  width: 100%;  height: 15px;  "
    L"z-index: 101;  }  "
    L".rating .fill {  position: absolute;  "
    L"background: transparent url(GoldStars.tiff) top left no-repeat;  "
    L"background-size: 70px 15px;  top: 0px;  left: 0px;  height: 15px;  z-index: 102;  }  "
    L".main {  clear: left;  }  "
    L"</style>  </head>  <body>  "
    L"<div class=\"adventureResult\">  "
    L"<div class=\"header\">  "
    L"<div class=\"rating\">  <div class=\"back\"></div>  "
    L"<div class=\"fill\" style=\"width: %1$@;\"></div>  </div>  "
    L"<div id=\"ratingcount\"> %2$@ </div>  "
    L"<div id=\"ellipsisSingleLine\"> %3$@ </div>  "
    L"</div>  "
    L"<div class=\"main\">  "
    L"<div class=\"floatImageLeft\">  <img class=\"thumbnail\" src=\"%4$@\" name=\"thumb\">  "
    L"</div>  "
    L"<div class=\"floatImageRight\" id=\"ellipsisMultiLine\">  "
    L"<p style=\" overflow : hidden;  text-overflow: ellipsis;  display: -webkit-box;  "
    L"-webkit-line-clamp: 7;  -webkit-box-orient: vertical;  padding-left:10px;  "
    L"margin-top:0px;\">%5$@</p>  </div>  "
    L"</div>  "
    L"<div id=\"stats\">  <div id=\"singlecolumn\"> %6$@ </div>  "
    L"<div id=\"singlecolumn\"> %7$@ </div>  </div>  "
    L"<br>  "
    L"<a href=\"%8$@\">%9$@</a>  "
    L"</div>  "
    L"</body>  </html>";
} // namespace

// The reference is const because all callers share the one string; whoever fills in values must
// work on a copy.
const std::wstring& HtmlFindResultTemplate()
{
    // A local static is built on the first call, and the language makes other threads wait until
    // it is complete. It is not rebuilt later, so references handed out earlier stay valid.
    static const std::wstring page(gcFindResultPage);
    return page;
}
} // namespace adv
