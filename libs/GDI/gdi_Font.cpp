/*
 * Makes native Qt fonts from a face and a size in points, and picks the default face for the
 * user's language. Font_t checks the size and the font system before it creates a QFont.
 * BaseFontName takes the face FontFaceForLanguage proposes if fontconfig confirms it, then Qt's
 * general font, then fontconfig's sans-serif.
 */
#include "GDI/gdi_Font.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QLocale>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QFont>
#include <QtGui/QFontDatabase>
#include <QtGui/QGuiApplication>

#include <fontconfig/fontconfig.h>

#include <cmath>
#include <memory>

namespace gdi
{
namespace
{
// A QCoreApplication alone brings no font system.
bool HasFontSystem()
{
    // The cast also gives null when no application object exists at all.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

// The family fontconfig picks for the name: the name itself when that face is installed,
// else its substitute; empty when fontconfig has no font at all. The configuration is loaded
// for the question and freed again: fontconfig's shared default would stay allocated until
// the process ends.
QString MatchedFamily(FcConfig* config, const QString& name)
{
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name.toUtf8().constData()));
    if (pattern == nullptr)
        return QString();
    // FcFontMatch expects a pattern that has been through both substitutions, the configuration's
    // rules first and the library defaults after them.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    QString family;
    FcChar8* value = nullptr;
    // The string belongs to the match, so it is copied into the QString before the match is
    // destroyed.
    if (match != nullptr && FcPatternGetString(match, FC_FAMILY, 0, &value) == FcResultMatch)
        family = QString::fromUtf8(reinterpret_cast<const char*>(value));
    if (match != nullptr)
        FcPatternDestroy(match);
    return family;
}

std::wstring ComputeBaseFontName()
{
    const std::unique_ptr<FcConfig, void (*)(FcConfig*)> config(FcInitLoadConfigAndFonts(),
                                                                FcConfigDestroy);
    const QString general = HasFontSystem()
                                ? QFontDatabase::systemFont(QFontDatabase::GeneralFont).family()
                                : QString();
    // Without a configuration no face can be confirmed as installed, so Qt's font is the answer,
    // or an empty name if there is no font system.
    if (config == nullptr)
        return general.toStdWString();
    const QStringList languages = QLocale::system().uiLanguages();
    if (!languages.isEmpty())
    {
        const QString face =
            QString::fromStdWString(FontFaceForLanguage(languages.front().toStdWString()));
        // Fontconfig answers with a substitute for a face it lacks, so only an equal name proves
        // the face is installed: a request for "Noto Sans CJK JP" answered by "DejaVu Sans" is
        // rejected here.
        if (!face.isEmpty() &&
            MatchedFamily(config.get(), face).compare(face, Qt::CaseInsensitive) == 0)
            return face.toStdWString();
    }
    if (!general.isEmpty())
        return general.toStdWString();
    return MatchedFamily(config.get(), QStringLiteral("sans-serif")).toStdWString();
}
} // namespace

FontCreationException_t::FontCreationException_t(const char* file, std::uint16_t line,
                                                 const std::wstring& reason)
    : glo::Exception_t(file, line, reason, std::string(), false)
{
}

Font_t::Font_t(const FontDescription_t& description) : mDescription(description)
{
    // The finite test is needed for NaN, which compares false with 0 and would pass the second
    // test.
    if (!std::isfinite(description.size) || description.size <= 0)
        throw FontCreationException_t(__FILE__, __LINE__,
                                      L"A font of " + std::to_wstring(description.size) +
                                          L" points cannot be made");
    // Without an application Qt's font database halts the program on first use.
    if (!HasFontSystem())
        throw FontCreationException_t(__FILE__, __LINE__,
                                      L"No font system: the program has no QGuiApplication");
    mFont = std::make_unique<QFont>(QString::fromStdWString(description.face));
    mFont->setPointSizeF(description.size);
}

Font_t::Font_t(const Font_t& other)
    : glo::ThreadSafeRefCounter_t(other), mDescription(other.mDescription),
      mFont(std::make_unique<QFont>(*other.mFont)), mFlag(other.mFlag)
{
}

// The base is not assigned, so the reference count stays with the object. The existing QFont is
// overwritten in place, which keeps references from NativeFont valid.
Font_t& Font_t::operator=(const Font_t& other)
{
    mDescription = other.mDescription;
    *mFont = *other.mFont;
    mFlag = other.mFlag;
    return *this;
}

Font_t::~Font_t() = default;

std::wstring BaseFontName()
{
    // The first call fixes the name for the rest of the process. If it comes before the
    // QGuiApplication exists, the name is chosen without Qt's general font.
    static const std::wstring name = ComputeBaseFontName();
    return name;
}

std::wstring FontFaceForLanguage(const std::wstring& language)
{
    const QLocale locale(QString::fromStdWString(language));
    switch (locale.language())
    {
    case QLocale::Chinese:
        // QLocale derives the script when the tag has none: "zh-TW" gives the Traditional face,
        // "zh-CN" the Simplified one.
        return locale.script() == QLocale::TraditionalChineseScript ? L"Noto Sans CJK TC"
                                                                    : L"Noto Sans CJK SC";
    case QLocale::Japanese:
        return L"Noto Sans CJK JP";
    case QLocale::Korean:
        return L"Noto Sans CJK KR";
    default:
        return std::wstring();
    }
}
} // namespace gdi
