#pragma once
// The user's map font: a face and a point size kept in the settings "MapFontFamilyName" and
// "MapFontPointSize", and the listeners told when it changes.

#include "GDI/gdi_Font.h"
#include "WIN/win_CriticalSection.h"
#include "WIN/win_RegKey.h"
#include "WIN/win_RegValue.h"

#include <set>
#include <string>

namespace map
{
class FontListener_t
{
public:
    virtual ~FontListener_t() = default;
    // The map font has changed.
    virtual void FontChanged() = 0;
};

class Font_t
{
public:
    // Reads the two settings under the key, writing the defaults where none are stored: the
    // face gdi::BaseFontName(), 12 points. A stored size below 2 or not a number reads as 12.
    explicit Font_t(const win::RegKey_t& key);
    Font_t(const Font_t&) = delete;
    Font_t& operator=(const Font_t&) = delete;

    gdi::FontDescription_t Get() const;
    // The point size cut to a whole number (at most the largest int).
    int Height() const;
    // Takes the face and size, stores both and tells every listener (in address order) while
    // the font's lock is held.
    void Set(const gdi::FontDescription_t& font);

    // Not owned; a listener removes itself before it goes.
    void AddListener(FontListener_t* listener);
    void RemoveListener(FontListener_t* listener);

private:
    gdi::FontDescription_t mCurrent;
    win::RegValue_t<std::wstring> mFamilyName;
    win::RegValue_t<float> mPointSize;
    std::set<FontListener_t*> mListeners;
    mutable win::CriticalSection_t mLock;
};

// On win::SettingsKey(), made on first use.
Font_t& Font();
} // namespace map
