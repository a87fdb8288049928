/*
 * Keeps a folder's ordered children and converts the folder to and from its stream form. The child
 * methods work on positions found by equality in one ordered sequence, which mixes folders and
 * lists. Read and Write must agree on field order, since the stream marks no fields.
 */
#include "OFI/ofi_Folder.h"

#include "OFI/ofi_Stream.h"

namespace ofi
{
namespace
{
// The data versions from which a folder carries its type, and its time and trip record.
constexpr std::uint16_t gcFolderTypeVersion = 162;
constexpr std::uint16_t gcFolderTimeVersion = 172;
} // namespace

Folder_t::Folder_t() = default;

Folder_t::Folder_t(const odb::Name_t& name, FolderType_t type) : Item_t(name), mType(type) {}

Folder_t::Folder_t(const odb::Name_t& name, std::int32_t parent, FolderType_t type)
    : Item_t(name, parent), mType(type)
{
}

void Folder_t::AddChild(const ItemId_t& item)
{
    if (mChildren.IndexOf(item) < 0)
        mChildren.push_back(item);
}

void Folder_t::AddChildAtIndex(const ItemId_t& item, std::int32_t index)
{
    const std::int32_t current = mChildren.IndexOf(item);
    if (index < 0)
        index = static_cast<std::int32_t>(mChildren.size());
    if (current >= 0)
    {
        // Erasing the old entry shifts later ones down by one. With A B C D, moving A to index 2
        // lowers the index to 1, and inserting into B C D gives B A C D, so A still lands before
        // C.
        if (current < index)
            --index;
        mChildren.Erase(static_cast<std::size_t>(current));
    }
    mChildren.Insert(static_cast<std::size_t>(index), item);
}

std::int32_t Folder_t::RemoveChild(const ItemId_t& item)
{
    const std::int32_t index = mChildren.IndexOf(item);
    if (index >= 0)
        mChildren.Erase(static_cast<std::size_t>(index));
    return index;
}

std::int32_t Folder_t::ChildItemIndex(const ItemId_t& item) const
{
    return mChildren.IndexOf(item);
}

std::vector<std::int32_t> Folder_t::ChildFolderIds() const
{
    std::vector<std::int32_t> ids;
    for (const ItemId_t& child : mChildren)
        if (child.IsFolder())
            ids.push_back(child.Id());
    return ids;
}

std::vector<std::int32_t> Folder_t::ChildListIds() const
{
    std::vector<std::int32_t> ids;
    for (const ItemId_t& child : mChildren)
        if (child.IsList())
            ids.push_back(child.Id());
    return ids;
}

void Folder_t::Read(doc::Input_t& in)
{
    bin::istream& stream = in.Stream();
    if (stream.fail())
        return;
    // Fields gather in a fresh folder, so a failure halfway leaves this one untouched. What an
    // older version lacks keeps its default: type 0, no trip record, and the time of this reading
    // as modified time.
    Folder_t read;
    odb::Name_t name;
    name.Read(in);
    read.Name(name);
    std::int32_t parent = gcAllData;
    stream >> parent;
    read.ParentFolderId(parent);
    read.mChildren.Read(in);
    stream >> read.mOpen;
    const std::uint16_t version = DataVersion(in);
    if (version >= gcFolderTypeVersion)
    {
        std::int32_t type = eFolder;
        stream >> type;
        // A type outside 0 to 3 becomes a plain folder; a stored 7, for instance, reads as 0.
        read.mType =
            type >= eFolder && type <= eTravelDay ? static_cast<FolderType_t>(type) : eFolder;
    }
    if (version >= gcFolderTimeVersion)
    {
        std::int32_t seconds = 0;
        stream >> seconds;
        read.mModified = glo::Time_t(seconds);
        bool hasTrip = false;
        stream >> hasTrip;
        TripData_t trip;
        // A placeholder record has to be consumed even without a trip, or whatever is read next
        // would start inside it. It is then discarded.
        if (hasTrip || HasPlaceholder(in.Info()))
            trip.Read(in);
        if (hasTrip)
            read.mTripData = trip;
    }
    if (!stream.fail())
        *this = read;
}

void Folder_t::Write(doc::Output_t& out) const
{
    bin::ostream& stream = out.Stream();
    Name().Write(out);
    stream << ParentFolderId();
    mChildren.Write(out);
    stream << mOpen << static_cast<std::int32_t>(mType) << mModified.Get();
    stream << mTripData.IsKnown();
    // Counterpart of the placeholder rule in Read: the flag alone tells a real record from a
    // default one.
    if (mTripData.IsKnown())
        mTripData.Value().Write(out);
    else if (HasPlaceholder(out.Info()))
        TripData_t().Write(out);
}

bool operator<(const Folder_t& left, const Folder_t& right)
{
    return left.ModifiedTime() < right.ModifiedTime();
}
} // namespace ofi
