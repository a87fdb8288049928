/*
 * Builds the descriptive record of a product and answers two small text questions, with no state
 * kept between calls. The constructor copies its arguments and settles the notice once, so that
 * whoever reads mNotice gets a path already paired with its encoding. The language code serves
 * FindNoticeFile, which turns it into a folder name.
 */
#include "TDB/tdb_ProductInfo.h"

#include "WIN/win_Locale.h"

#include <array>

namespace tdb
{
ProductInfo_t::ProductInfo_t(const std::wstring& familyName, const std::wstring& tdbPath,
                             const std::wstring& baseMapPath, const std::wstring& productPath,
                             const std::vector<std::wstring>& startupLogos,
                             const std::vector<std::wstring>& aboutLogos,
                             const glo::Optional_t<std::wstring>& noticePath,
                             const glo::Optional_t<std::wstring>& utf8NoticePath, bool tilesByFile,
                             DataFormat_t dataFormat, InstallType_t installType,
                             const glo::Optional_t<std::wstring>& mapLogosPath, bool infoFlag)
    : mFamilyName(familyName), mTdbPath(tdbPath), mBaseMapPath(baseMapPath),
      mProductPath(productPath), mStartupLogos(startupLogos), mAboutLogos(aboutLogos),
      mTilesByFile(tilesByFile), mDataFormat(dataFormat), mInstallType(installType),
      mMapLogosPath(mapLogosPath), mInfoFlag(infoFlag)
{
    // With both paths known the plain one is dropped; with neither, mNotice is left unset, so ask
    // IsKnown() before reading it.
    if (utf8NoticePath.IsKnown())
        mNotice = std::make_pair(utf8NoticePath.Value(), win::Utf8Encoding());
    else if (noticePath.IsKnown())
        mNotice = std::make_pair(noticePath.Value(), win::SystemEncoding());
}

std::wstring InstallTypeToString(const InstallType_t& type)
{
    // A card record can carry a number outside the enum: 7, for example, matches no case and
    // reaches the last return.
    switch (type)
    {
    case eLegacy:
        return L"Legacy";
    case eBundle:
        return L"Bundle";
    case eCard:
        return L"Card";
    case eCardWithoutBaseMap:
        return L"CardWithoutBaseMap";
    case eEncryptedCard:
        return L"EncryptedCard";
    case eEncryptedCardWithoutBaseMap:
        return L"EncryptedCardWithoutBaseMap";
    }
    return L"Unknown";
}

std::wstring FindLangCode()
{
    // The codes of the languages the program is localized for; the answer is always one of
    // these literals, so a notice path built from it stays one folder deep.
    static constexpr std::array gcProductLangCodes{
        L"enu", L"aru", L"chs", L"cht", L"csy", L"dan", L"deu", L"ell", L"esp", L"fin",
        L"fra", L"heb", L"hun", L"hrv", L"ita", L"jpn", L"kor", L"nld", L"nor", L"plk",
        L"ptg", L"ptb", L"rus", L"sky", L"slv", L"sve", L"tha", L"trk", L"ukr"};
    // The whole string must match a table entry, case included: "ENU" would find nothing.
    const std::wstring language = win::AppWinLangID();
    for (const wchar_t* code : gcProductLangCodes)
        if (language == code)
            return code;
    // Empty tells FindNoticeFile to keep the path it was given.
    return std::wstring();
}
} // namespace tdb
