#include "OFI/linux/ofi_CocoaList.h"

#include "BIN/bin_istream.h"
#include "BIN/bin_ostream.h"
#include "GDI/gdi_Exception.h"
#include "GLO/glo_Exception.h"
#include "OFI/linux/ofi_LibraryImages.h"
#include "OFI/ofi_List.h"
#include "WIN/win_Encoding.h"

#include <array>

namespace ofi
{
namespace
{
// The icon of each list type, 0 to 9, in both states.
constexpr std::array<unsigned, 10> gcListIcons{3, 1, 0, 2, 6, 7, 10, 3, 12, 14};
constexpr unsigned gcAllDataIcon = 4;
constexpr unsigned gcAllDataSelectedIcon = 5;
} // namespace

OFICocoaList::OFICocoaList(std::int32_t listId, const std::wstring& name, std::uint32_t listType)
    : mListId(listId), mListName(QString::fromStdWString(name)), mListType(listType)
{
    setImageForSelected(false);
}

std::unique_ptr<OFICocoaList> OFICocoaList::initWithCoder(bin::istream& coder)
{
    std::int32_t id = 0;
    std::wstring name;
    std::uint32_t type = 0;
    coder.encodingg(win::gcEncodingUtf8);
    coder >> id >> name >> type;
    if (coder.fail())
        return nullptr;
    return std::make_unique<OFICocoaList>(id, name, type);
}

bool OFICocoaList::isSmart() const
{
    return mListType == List_t::eUserSmartList || mListType == List_t::eRecentDownloads ||
           mListType == List_t::eUnlistedData;
}

void OFICocoaList::setImageForSelected(bool selected)
{
    unsigned icon = 0;
    if (mListId < 0)
        icon = selected ? gcAllDataSelectedIcon : gcAllDataIcon;
    else if (mListType < gcListIcons.size())
        icon = gcListIcons[mListType];
    else
        throw glo::OutOfRange_t(__FILE__, __LINE__, L"");
    willChangeValueForKey(cImageNameAndProgressKey);
    try
    {
        mListImage = FolderIcon(icon);
    }
    catch (const gdi::InvalidImage_t&)
    {
    }
    didChangeValueForKey(cImageNameAndProgressKey);
}

QImage OFICocoaList::buttonImage() const
{
    return mListType == List_t::eUserSmartList ? ImageNamed(QStringLiteral("GearTemplate"))
                                               : QImage();
}

void OFICocoaList::encodeWithCoder(bin::ostream& coder) const
{
    coder.encodingp(win::gcEncodingUtf8);
    coder << mListId << mListName.toStdWString() << mListType;
}

void OFICocoaList::setValueForUndefinedKey(const QVariant& value, const QString& key)
{
    if (key != cImageNameAndProgressKey)
        undefinedKey(key);
    if (value.typeId() != QMetaType::QString)
        return;
    const QString trimmed = value.toString().trimmed();
    if (!trimmed.isEmpty())
        setName(trimmed);
}

void OFICocoaList::setName(const QString& name)
{
    willChangeValueForKey(cImageNameAndProgressKey);
    mListName = name;
    didChangeValueForKey(cImageNameAndProgressKey);
}
} // namespace ofi
