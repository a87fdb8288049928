#include "GLO/glo_Markup.h"

#include <gtest/gtest.h>

namespace
{
TEST(EscapeMarkup, ReplacesTheFiveMarkupCharactersOnly)
{
    const struct
    {
        std::wstring text;
        std::wstring escaped;
    } cases[] = {
        {L"", L""},
        {L"O'Brien & Sons \"Topo\"", L"O&#39;Brien &amp; Sons &quot;Topo&quot;"},
        {L"<b>&amp;</b>", L"&lt;b&gt;&amp;amp;&lt;/b&gt;"},
        {L"\u00e9\U0001F600 a=b;c", L"\u00e9\U0001F600 a=b;c"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(glo::EscapeMarkup(c.text), c.escaped);
}
} // namespace
