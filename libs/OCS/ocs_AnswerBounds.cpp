#include "OCS/ocs_AnswerBounds.h"

#include "OCS/adventure.pb.h"
#include "OCS/transaction.pb.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/message.h>
#include <google/protobuf/unknown_field_set.h>

#include <algorithm>
#include <deque>
#include <limits>
#include <map>
#include <vector>

namespace ocs
{
namespace
{
namespace gp = google::protobuf;

// What the parse makes of a field: by the field's type, for entries of its own wire type
// (anything else it keeps as an unknown field).
enum Kind_t : std::uint8_t
{
    eUnknown,
    eMessage,
    eText,
    eVarint,
    eFixed32,
    eFixed64
};

struct Layout_t;

struct Field_t
{
    Kind_t mKind = eUnknown;
    bool mRepeated = false;
    // An adventure record (VIZ.Proto.Adventures.Metadata).
    bool mRecord = false;
    // A scalar's bytes in memory.
    std::size_t mElement = 0;
    // Values outside a closed enumeration are kept as unknown fields.
    const gp::EnumDescriptor* mEnum = nullptr;
    const Layout_t* mMessage = nullptr;
};

// A message type as the parse lays it out: the heap of one object, and its fields by number.
struct Layout_t
{
    std::size_t mObject = 0;
    std::vector<Field_t> mFields;

    const Field_t& Find(std::uint32_t number) const;
};

// A field number no schema of the answer knows.
const Field_t gcUnknownField{};

const Field_t& Layout_t::Find(std::uint32_t number) const
{
    return number < mFields.size() ? mFields[number] : gcUnknownField;
}

// What glibc's allocator takes for a block of that many bytes: its header, rounded to 16,
// at least 32.
constexpr std::size_t Block(std::size_t bytes)
{
    return std::max<std::size_t>(32, (bytes + 8 + 15) & ~std::size_t{15});
}

// A text of a message: its string object, and its characters once they pass what the object
// holds itself.
std::size_t TextCost(std::size_t length)
{
    return Block(sizeof(std::string)) + (length > 15 ? Block(length + 1) : 0);
}

// A pointer of a repeated field of messages or texts: the array doubles, and holds its old
// and its new room while it does; the first array has room for four.
constexpr std::size_t gcEntryCost = 48;
// A scalar of a repeated field: as the array doubles, three times its size, and the first
// array's header.
constexpr std::size_t ScalarCost(std::size_t element)
{
    return 3 * element + 16;
}
// An unknown field's record in its set as the set's array doubles, and the set that a message
// makes for its first unknown field (an unknown group makes one for its own).
constexpr std::size_t gcUnknownCost = 48;
constexpr std::size_t gcUnknownSetCost = Block(32);

Field_t FieldOf(const gp::FieldDescriptor& field)
{
    Field_t result;
    result.mRepeated = field.is_repeated();
    switch (field.type())
    {
    case gp::FieldDescriptor::TYPE_DOUBLE:
    case gp::FieldDescriptor::TYPE_FIXED64:
    case gp::FieldDescriptor::TYPE_SFIXED64:
        result.mKind = eFixed64;
        result.mElement = 8;
        break;
    case gp::FieldDescriptor::TYPE_FLOAT:
    case gp::FieldDescriptor::TYPE_FIXED32:
    case gp::FieldDescriptor::TYPE_SFIXED32:
        result.mKind = eFixed32;
        result.mElement = 4;
        break;
    case gp::FieldDescriptor::TYPE_INT64:
    case gp::FieldDescriptor::TYPE_UINT64:
    case gp::FieldDescriptor::TYPE_SINT64:
        result.mKind = eVarint;
        result.mElement = 8;
        break;
    case gp::FieldDescriptor::TYPE_INT32:
    case gp::FieldDescriptor::TYPE_UINT32:
    case gp::FieldDescriptor::TYPE_SINT32:
        result.mKind = eVarint;
        result.mElement = 4;
        break;
    case gp::FieldDescriptor::TYPE_ENUM:
        result.mKind = eVarint;
        result.mElement = 4;
        result.mEnum = field.enum_type();
        break;
    case gp::FieldDescriptor::TYPE_BOOL:
        result.mKind = eVarint;
        result.mElement = 1;
        break;
    case gp::FieldDescriptor::TYPE_STRING:
    case gp::FieldDescriptor::TYPE_BYTES:
        result.mKind = eText;
        break;
    case gp::FieldDescriptor::TYPE_MESSAGE:
        result.mKind = eMessage;
        result.mRecord = field.message_type() == VIZ::Proto::Adventures::Metadata::descriptor();
        break;
    case gp::FieldDescriptor::TYPE_GROUP:
        // The protocol's schemas have no groups: read as an unknown group.
        break;
    }
    return result;
}

// The layouts of the transaction response and of every message type inside it, made once.
class Layouts_t
{
public:
    Layouts_t()
    {
        std::map<const gp::Descriptor*, Layout_t*> made;
        std::vector<const gp::Descriptor*> pending;
        const auto layoutOf = [&](const gp::Descriptor* type)
        {
            Layout_t*& layout = made[type];
            if (layout == nullptr)
            {
                layout = &mLayouts.emplace_back();
                pending.push_back(type);
            }
            return layout;
        };
        mRoot = layoutOf(VIZ::Proto::TransactionResponse::descriptor());
        while (!pending.empty())
        {
            const gp::Descriptor* type = pending.back();
            pending.pop_back();
            Layout_t& layout = *made[type];
            layout.mObject =
                Block(gp::MessageFactory::generated_factory()->GetPrototype(type)->SpaceUsedLong());
            for (int i = 0; i < type->field_count(); ++i)
            {
                const gp::FieldDescriptor& field = *type->field(i);
                const auto number = static_cast<std::size_t>(field.number());
                if (layout.mFields.size() <= number)
                    layout.mFields.resize(number + 1);
                Field_t entry = FieldOf(field);
                if (entry.mKind == eMessage)
                    entry.mMessage = layoutOf(field.message_type());
                layout.mFields[number] = entry;
            }
        }
    }
    const Layout_t& Root() const { return *mRoot; }

private:
    // Addresses stay as layouts are added.
    std::deque<Layout_t> mLayouts;
    const Layout_t* mRoot = nullptr;
};

const Layouts_t& Layouts()
{
    static const Layouts_t layouts;
    return layouts;
}

// A varint of at most ten bytes before the end.
bool ReadVarint(const char*& at, const char* end, std::uint64_t& value)
{
    value = 0;
    for (int shift = 0; shift < 70 && at < end; shift += 7)
    {
        const auto byte = static_cast<unsigned char>(*at++);
        value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if (byte < 0x80)
            return true;
    }
    return false;
}

// A message being read: its layout (none inside an unknown group), where its bytes end, the
// field number of the group it is (0 for a length-delimited message), and whether it holds an
// unknown field already.
struct Frame_t
{
    const Layout_t* mLayout;
    const char* mEnd;
    std::uint32_t mGroup;
    bool mHasUnknown;
};

// Counts what the walk meets against the bounds.
class Budget_t
{
public:
    explicit Budget_t(std::size_t bodyBytes)
        : mLimit(gcParseHeapFactor * bodyBytes + gcParseHeapSlack)
    {
    }
    void Add(std::uint64_t bytes)
    {
        mHeap += bytes;
        if (mHeap > mLimit)
            throw AnswerTooLarge_t(__FILE__, __LINE__,
                                   L"The answer would take more than " + std::to_wstring(mLimit) +
                                       L" bytes to read.");
    }
    void Unknown(Frame_t& frame)
    {
        Add(gcUnknownCost + (frame.mHasUnknown ? 0 : gcUnknownSetCost));
        frame.mHasUnknown = true;
    }
    void Record(std::uint64_t length)
    {
        if (++mRecords > gcMaxAnswerRecords)
            throw AnswerTooLarge_t(__FILE__, __LINE__,
                                   L"The answer holds more than " +
                                       std::to_wstring(gcMaxAnswerRecords) +
                                       L" adventure records.");
        if (length > gcMaxRecordBytes)
            throw AnswerTooLarge_t(__FILE__, __LINE__,
                                   L"An adventure record of the answer holds more than " +
                                       std::to_wstring(gcMaxRecordBytes) + L" bytes.");
    }

private:
    std::uint64_t mLimit;
    std::uint64_t mHeap = 0;
    std::size_t mRecords = 0;
};

// A scalar entry of the wire type the field's type has; an enumeration's value outside it
// becomes an unknown field.
void AddScalar(const Field_t& field, std::uint64_t value, Frame_t& frame, Budget_t& budget)
{
    if (field.mEnum != nullptr && field.mEnum->FindValueByNumber(static_cast<int>(
                                      static_cast<std::int32_t>(value))) == nullptr)
        budget.Unknown(frame);
    else if (field.mRepeated)
        budget.Add(ScalarCost(field.mElement));
}

// A packed run of a repeated scalar field: at most one entry per byte for varints (the count
// is below the body's bytes, so the product stays small), each an unknown field when the
// enumeration has no such value.
void AddPacked(const Field_t& field, std::uint64_t length, Frame_t& frame, Budget_t& budget)
{
    const std::uint64_t count = field.mKind == eVarint ? length : length / field.mElement;
    if (field.mEnum != nullptr)
    {
        budget.Unknown(frame);
        budget.Add(count * gcUnknownCost);
    }
    else
        budget.Add(count * ScalarCost(field.mElement));
}
} // namespace

AnswerTooLarge_t::AnswerTooLarge_t(const char* file, std::uint16_t line, const std::wstring& reason)
    : glo::Exception_t(file, line, reason, std::string(), false)
{
}

bool CheckAnswerBounds(const std::string& body)
{
    const auto depthLimit =
        static_cast<std::size_t>(gp::io::CodedInputStream::GetDefaultRecursionLimit());
    const char* at = body.data();
    Budget_t budget(body.size());
    std::vector<Frame_t> frames{{&Layouts().Root(), body.data() + body.size(), 0, false}};
    while (!frames.empty())
    {
        Frame_t& frame = frames.back();
        if (frame.mGroup == 0 && at == frame.mEnd)
        {
            frames.pop_back();
            continue;
        }
        std::uint64_t tag = 0;
        if (!ReadVarint(at, frame.mEnd, tag) || tag > std::numeric_limits<std::uint32_t>::max())
            return false;
        const auto number = static_cast<std::uint32_t>(tag >> 3);
        const auto wireType = static_cast<unsigned>(tag & 7);
        if (number == 0)
            return false;
        const Field_t& field =
            frame.mLayout != nullptr ? frame.mLayout->Find(number) : gcUnknownField;
        std::uint64_t value = 0;
        switch (wireType)
        {
        case 0:
            if (!ReadVarint(at, frame.mEnd, value))
                return false;
            if (field.mKind == eVarint)
                AddScalar(field, value, frame, budget);
            else
                budget.Unknown(frame);
            break;
        case 1:
        case 5:
        {
            const std::size_t size = wireType == 1 ? 8 : 4;
            if (static_cast<std::size_t>(frame.mEnd - at) < size)
                return false;
            at += size;
            if (field.mKind == (wireType == 1 ? eFixed64 : eFixed32))
                AddScalar(field, 0, frame, budget);
            else
                budget.Unknown(frame);
            break;
        }
        case 2:
        {
            if (!ReadVarint(at, frame.mEnd, value) ||
                value > static_cast<std::uint64_t>(frame.mEnd - at))
                return false;
            if (field.mKind == eMessage)
            {
                if (field.mRecord)
                    budget.Record(value);
                budget.Add(field.mMessage->mObject + (field.mRepeated ? gcEntryCost : 0));
                if (frames.size() > depthLimit)
                    return false;
                frames.push_back({field.mMessage, at + value, 0, false});
                continue;
            }
            if (field.mKind == eText)
                budget.Add(TextCost(value) + (field.mRepeated ? gcEntryCost : 0));
            else if (field.mKind != eUnknown && field.mRepeated)
                AddPacked(field, value, frame, budget);
            else
            {
                budget.Unknown(frame);
                budget.Add(TextCost(value));
            }
            at += value;
            break;
        }
        case 3:
            budget.Unknown(frame);
            budget.Add(Block(sizeof(gp::UnknownFieldSet)));
            if (frames.size() > depthLimit)
                return false;
            frames.push_back({nullptr, frame.mEnd, number, true});
            break;
        case 4:
            if (frame.mGroup != number)
                return false;
            frames.pop_back();
            break;
        default:
            return false;
        }
    }
    return true;
}
} // namespace ocs
