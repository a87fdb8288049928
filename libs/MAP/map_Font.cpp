#include "MAP/map_Font.h"

#include <cmath>
#include <limits>
#include <vector>

namespace map
{
namespace
{
constexpr float gcDefaultPointSize = 12.0f;
constexpr float gcSmallestPointSize = 2.0f;
} // namespace

Font_t::Font_t(const win::RegKey_t& key)
    : mFamilyName(key, L"MapFontFamilyName", gdi::BaseFontName()),
      mPointSize(key, L"MapFontPointSize", gcDefaultPointSize)
{
    const float size = mPointSize.Get();
    // A NaN fails the comparison too.
    mCurrent = gdi::FontDescription_t(mFamilyName.Get(),
                                      size >= gcSmallestPointSize ? size : gcDefaultPointSize);
}

gdi::FontDescription_t Font_t::Get() const
{
    win::SmartCriticalSection_t lock(mLock);
    return mCurrent;
}

int Font_t::Height() const
{
    // A stored size may be any float: one beyond int (an infinity among them) gives the
    // largest int instead of an undefined conversion.
    const double size = std::trunc(static_cast<double>(Get().size));
    if (std::isnan(size))
        return 0;
    if (size >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (size <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(size);
}

void Font_t::Set(const gdi::FontDescription_t& font)
{
    win::SmartCriticalSection_t lock(mLock);
    mCurrent = font;
    mFamilyName.Set(font.face);
    mFamilyName.Flush();
    mPointSize.Set(font.size);
    mPointSize.Flush();
    // A listener may remove itself while it is told.
    const std::vector<FontListener_t*> listeners(mListeners.begin(), mListeners.end());
    for (FontListener_t* listener : listeners)
        listener->FontChanged();
}

void Font_t::AddListener(FontListener_t* listener)
{
    win::SmartCriticalSection_t lock(mLock);
    mListeners.insert(listener);
}

void Font_t::RemoveListener(FontListener_t* listener)
{
    win::SmartCriticalSection_t lock(mLock);
    mListeners.erase(listener);
}

Font_t& Font()
{
    static Font_t font(win::SettingsKey());
    return font;
}
} // namespace map
