#pragma once
// Fonts: a face and a size in points, the native font made from them, and the default face
// for the user's language. Native fonts need the platform's font system, which a
// QGuiApplication of the program brings up (docs/graphics.md).

#include "GLO/glo_Exception.h"
#include "GLO/glo_RefCounter.h"

#include <cstdint>
#include <memory>
#include <string>

class QFont;

namespace gdi
{
struct FontDescription_t
{
    FontDescription_t() = default;
    FontDescription_t(const std::wstring& face, float size) : face(face), size(size) {}

    std::wstring face;
    // Points.
    float size = 0;
};

// A native font that cannot be made.
class FontCreationException_t : public glo::Exception_t
{
public:
    FontCreationException_t(const char* file, std::uint16_t line, const std::wstring& reason);
};

class Font_t : public glo::ThreadSafeRefCounter_t
{
public:
    // The native font of the face and size. A face that is not installed falls back to the
    // installed face the font system chooses for it. Throws FontCreationException_t when the
    // size is not a positive finite number or the program has no font system (no
    // QGuiApplication). The flag is clear.
    explicit Font_t(const FontDescription_t& description);
    // Copies the description, the native font and the flag.
    Font_t(const Font_t& other);
    Font_t& operator=(const Font_t& other);
    ~Font_t() override;

    const FontDescription_t& Description() const { return mDescription; }
    // A byte the font carries for its user; copied with the font.
    std::uint8_t Flag() const { return mFlag; }
    void SetFlag(std::uint8_t flag) { mFlag = flag; }

    // For the graphics layer's own drawing code.
    const QFont& NativeFont() const { return *mFont; }

private:
    FontDescription_t mDescription;
    std::unique_ptr<QFont> mFont;
    std::uint8_t mFlag = 0;
};

// The face for text in the user's first preferred language, computed once: Noto Sans CJK SC,
// TC, JP or KR for Simplified Chinese, Traditional Chinese, Japanese and Korean when it is
// installed, otherwise the system's general font.
std::wstring BaseFontName();
// The face BaseFontName prefers for a language tag ("zh-Hans-CN", "ja"); empty for a
// language without a face of its own.
std::wstring FontFaceForLanguage(const std::wstring& language);
} // namespace gdi
