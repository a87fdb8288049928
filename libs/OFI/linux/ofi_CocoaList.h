#pragma once
// The outline item of a list: its id, displayed name and list type, and its icon, chosen by
// the list type (the built-in list of all data, id below 0, by its id), plain or selected.
//
//   list                         icon  selected
//   id below 0 ("My Collection")    4  5
//   type 0 plain                    3  3
//   type 1 imported                 1  1
//   type 2 read from a device       0  0
//   type 3 smart list               2  2
//   type 4 recent photos            6  6
//   type 5 recent downloads         7  7
//   type 6 single import           10 10
//   type 7 device adventure         3  3
//   type 8 unlisted data           12 12
//   type 9 trip day                14 14

#include "OFI/linux/ofi_CocoaItem.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ofi
{
class OFICocoaList : public OFICocoaItem
{
public:
    // Throws glo::OutOfRange_t (empty text) for a list type above 9.
    OFICocoaList(std::int32_t listId, const std::wstring& name, std::uint32_t listType);
    // The archived id, name and type with the plain icon. Null when the archive is cut short;
    // throws as the constructor for a type above 9.
    static std::unique_ptr<OFICocoaList> initWithCoder(bin::istream& coder);

    ItemId_t itemId() const override { return ItemId_t::List(mListId); }
    QString name() const override { return mListName; }
    QImage image() const override { return mListImage; }
    const Children_t* children() override { return nullptr; }
    unsigned count() override { return 0; }
    bool leaf() override { return true; }
    // Id, name, type.
    void encodeWithCoder(bin::ostream& coder) const override;
    // A text that is not blank after trimming becomes the name, trimmed.
    void setValueForUndefinedKey(const QVariant& value, const QString& key) override;

    std::int32_t listId() const { return mListId; }
    std::uint32_t listType() const { return mListType; }
    // Types 3, 5 and 8.
    bool isSmart() const;
    void setName(const QString& name);
    // The plain or the selected icon; an icon that cannot be loaded is ignored. Throws
    // glo::OutOfRange_t (empty text) for a list type above 9.
    void setImageForSelected(bool selected);
    // "GearTemplate" for a smart list of the user (type 3), else a null image.
    QImage buttonImage() const;

private:
    std::int32_t mListId;
    QString mListName;
    std::uint32_t mListType;
    QImage mListImage;
};
} // namespace ofi
