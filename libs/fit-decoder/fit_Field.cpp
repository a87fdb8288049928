/*
 * Stores the elements of one field as raw byte vectors and converts them to and from integers,
 * scaled numbers and text. Entry() is the gate to the profile: the descriptive lookups, Read and
 * the scaled accessors go through it and fall back when it gives null. Integer accessors meet in
 * GetInteger and SetInteger, which see only bytes. Scaled getters compute stored / scale - offset
 * and the setters invert this with (value + offset) * scale, so a change to one side needs the
 * same change on the other. Decoding fills mValues through Read, and Write sends the same bytes
 * out again.
 */
#include "fit-decoder/fit_Field.h"

#include "fit-decoder/fit_Unicode.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <iomanip>
#include <optional>
#include <sstream>

namespace fit
{
namespace
{
// Base type numbers with the flag bits masked off, comparable with the masked typeNum that also
// indexes baseTypeSizes and baseTypeInvalids.
constexpr std::uint8_t gcStringNum = gcStringType & gcBaseTypeNumMask;
constexpr std::uint8_t gcByteNum = gcByteType & gcBaseTypeNumMask;

// Cut toward zero; values outside the range (and NaN) give the lowest integer, as the
// hardware conversion does.
std::int32_t CutToInt32(double value)
{
    // The lower bound is exclusive and one below INT32_MIN because the fraction is cut:
    // -2147483648.9 still becomes -2147483648. The negated test also catches NaN, for which both
    // comparisons are false; casting such a value would be undefined.
    if (!(value > -2147483649.0 && value < 2147483648.0))
        return INT32_MIN;
    return static_cast<std::int32_t>(value);
}

std::int64_t CutToInt64(double value)
{
    // Unlike the 32-bit bound this one is inclusive, since no double lies between -2^63 - 1 and
    // -2^63.
    if (!(value >= -9223372036854775808.0 && value < 9223372036854775808.0))
        return INT64_MIN;
    return static_cast<std::int64_t>(value);
}

double RoundHalfAway(double value)
{
    return value >= 0 ? value + 0.5 : value - 0.5;
}

// The caller must have checked that at least sizeof(T) bytes are present. Copying avoids the
// alignment and aliasing rules that a pointer cast would break.
template <typename T> T FromBytes(const std::vector<std::uint8_t>& bytes)
{
    T value;
    std::memcpy(&value, bytes.data(), sizeof value);
    return value;
}

// The decimal text of a value: fixed-point with 9 decimals, trailing zeros removed.
std::string PrintNumber(double value)
{
    std::ostringstream out;
    out << std::fixed << std::setprecision(9) << value;
    std::string text = out.str();
    if (text.find('.') != std::string::npos && text.back() == '0')
    {
        // The decimal point stops the search, so zeros of the integer part survive: 100.000000000
        // becomes "100." and then "100", while 12.500000000 becomes "12.5".
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
    }
    return text;
}
} // namespace

Field::Field(Profile::MESG_INDEX mesgIndex, std::uint16_t fieldIndex)
    : mMesg(&Profile::mesgs[mesgIndex]), mFieldIndex(fieldIndex)
{
}

Field::Field(std::uint16_t mesgNum, std::uint8_t fieldNum)
    : mMesg(Profile::GetMesg(mesgNum)), mFieldIndex(Profile::GetFieldIndex(mesgNum, fieldNum))
{
}

Field::Field(const std::string& mesgName, const std::string& fieldName)
    : mMesg(Profile::GetMesg(mesgName)), mFieldIndex(Profile::GetFieldIndex(mesgName, fieldName))
{
}

// Covers both an unknown message (null) and a field index that is out of range for it, so callers
// need a single null test.
const Profile::FIELD_ENTRY* Field::Entry() const
{
    return mMesg != nullptr && mFieldIndex < mMesg->mNumFields ? &mMesg->mFields[mFieldIndex]
                                                               : nullptr;
}

// A valid sub-field index wins, otherwise the main field answers. GetType, GetUnits, GetScale and
// GetOffset follow the same order.
std::string Field::GetName(std::uint16_t subFieldIndex) const
{
    if (const Profile::SUBFIELD_ENTRY* sub = GetSubField(subFieldIndex))
        return std::string(sub->mName);
    const Profile::FIELD_ENTRY* entry = Entry();
    return entry != nullptr ? std::string(entry->mName) : "unknown";
}

std::uint8_t Field::GetNum() const
{
    const Profile::FIELD_ENTRY* entry = Entry();
    return entry != nullptr ? entry->mNum : 255;
}

// This is the type of the selected sub-field, which may differ from the stored one. Code that
// reads or writes element bytes uses entry->mType instead.
std::uint8_t Field::GetType(std::uint16_t subFieldIndex) const
{
    if (const Profile::SUBFIELD_ENTRY* sub = GetSubField(subFieldIndex))
        return sub->mType;
    const Profile::FIELD_ENTRY* entry = Entry();
    return entry != nullptr ? entry->mType : 255;
}

bool Field::IsSignedInteger(std::uint16_t subFieldIndex) const
{
    const std::uint8_t type = GetType(subFieldIndex);
    return type == gcSint8Type || type == gcSint16Type || type == gcSint32Type;
}

std::string Field::GetUnits(std::uint16_t subFieldIndex) const
{
    if (const Profile::SUBFIELD_ENTRY* sub = GetSubField(subFieldIndex))
        return std::string(sub->mUnits);
    const Profile::FIELD_ENTRY* entry = Entry();
    return entry != nullptr ? std::string(entry->mUnits) : std::string();
}

float Field::GetScale(std::uint16_t subFieldIndex) const
{
    if (const Profile::SUBFIELD_ENTRY* sub = GetSubField(subFieldIndex))
        return sub->mScale;
    const Profile::FIELD_ENTRY* entry = Entry();
    return entry != nullptr ? entry->mScale : 1.0F;
}

float Field::GetOffset(std::uint16_t subFieldIndex) const
{
    if (const Profile::SUBFIELD_ENTRY* sub = GetSubField(subFieldIndex))
        return sub->mOffset;
    const Profile::FIELD_ENTRY* entry = Entry();
    return entry != nullptr ? entry->mOffset : 0.0F;
}

std::uint16_t Field::GetNumComponents() const
{
    const Profile::FIELD_ENTRY* entry = Entry();
    return entry != nullptr ? entry->mNumComponents : 0;
}

std::uint16_t Field::GetNumSubFields() const
{
    const Profile::FIELD_ENTRY* entry = Entry();
    return entry != nullptr ? entry->mNumSubFields : 0;
}

const Profile::COMPONENT_ENTRY* Field::GetComponent(std::uint16_t index) const
{
    const Profile::FIELD_ENTRY* entry = Entry();
    return entry != nullptr && index < entry->mNumComponents ? &entry->mComponents[index] : nullptr;
}

const Profile::SUBFIELD_ENTRY* Field::GetSubField(std::uint16_t index) const
{
    const Profile::FIELD_ENTRY* entry = Entry();
    return entry != nullptr && index < entry->mNumSubFields ? &entry->mSubFields[index] : nullptr;
}

std::uint8_t Field::GetNumValues() const
{
    return Entry() != nullptr ? static_cast<std::uint8_t>(mValues.size()) : 0;
}

// Sums the bytes actually held: string terminators count, and the empty elements that setters add
// as padding contribute nothing.
std::uint8_t Field::GetSize() const
{
    if (Entry() == nullptr)
        return 0;
    std::size_t size = 0;
    for (const Bytes_t& element : mValues)
        size += element.size();
    return static_cast<std::uint8_t>(size);
}

bool Field::Read(const void* bytes, std::uint8_t size)
{
    // Clearing comes before the entry test, so old values are gone even when the call returns
    // false.
    mValues.clear();
    const Profile::FIELD_ENTRY* entry = Entry();
    if (entry == nullptr)
        return false;
    const auto* data = static_cast<const std::uint8_t*>(bytes);
    const std::uint8_t typeNum = entry->mType & gcBaseTypeNumMask;
    if (typeNum == gcStringNum)
    {
        // Empty strings are only counted until a non-empty one follows, which keeps inner ones in
        // their place and drops those at the end. The bytes of "a", 0, 0, "b", 0, 0, 0 give three
        // elements: "a", an empty string and "b".
        std::size_t emptyRuns = 0;
        Bytes_t run;
        const auto endRun = [&]
        {
            if (run.empty())
            {
                ++emptyRuns;
                return;
            }
            mValues.insert(mValues.end(), emptyRuns, Bytes_t{0});
            emptyRuns = 0;
            run.push_back(0);
            mValues.push_back(std::move(run));
            // A moved-from vector has an unspecified content, so it is cleared before the next run
            // is collected.
            run.clear();
        };
        for (std::size_t i = 0; i < size; ++i)
        {
            if (data[i] == 0)
                endRun();
            else
                run.push_back(data[i]);
        }
        // Text that reaches the end of the data without a 0 byte is still kept, and endRun adds
        // the terminator.
        if (!run.empty())
            endRun();
    }
    else if (typeNum == gcByteNum)
    {
        // Byte arrays are invalid only as a whole. One byte other than byteInvalid keeps them all,
        // including the invalid ones, so positions do not shift.
        if (std::any_of(data, data + size, [](std::uint8_t b) { return b != byteInvalid; }))
            for (std::size_t i = 0; i < size; ++i)
                mValues.push_back(Bytes_t{data[i]});
    }
    else if (typeNum < gcNumBaseTypes)
    {
        const std::uint8_t width = baseTypeSizes[typeNum];
        const std::uint8_t* invalid = baseTypeInvalids[typeNum];
        // Here invalid elements are skipped one by one and later ones move up: the uint16 bytes 01
        // 00 FF FF 02 00 give the values 1 and 2 at indexes 0 and 1. With width 2 and size 5 the
        // fifth byte is ignored.
        for (std::size_t i = 0; i + width <= size; i += width)
            if (!std::equal(data + i, data + i + width, invalid))
                mValues.emplace_back(data + i, data + i + width);
    }
    return true;
}

// Elements go out back to back without separators. The result comes from GetSize, as does the size
// in a FieldDefinition built from this field, so the two agree.
std::uint8_t Field::Write(std::ostream& out) const
{
    for (const Bytes_t& element : mValues)
        out.write(reinterpret_cast<const char*>(element.data()),
                  static_cast<std::streamsize>(element.size()));
    return GetSize();
}

std::uint32_t Field::GetBitsValue(std::uint16_t offset, std::uint8_t bits) const
{
    if (mValues.empty())
        return uint32Invalid;
    // Element borders vanish in this joined stream, so a bit range may span several elements. The
    // bytes 34 12 with offset 4 and 8 bits give 0x23, the middle of 0x1234.
    Bytes_t stream;
    for (const Bytes_t& element : mValues)
    {
        if (element.empty())
            stream.push_back(0xFF);
        else
            stream.insert(stream.end(), element.begin(), element.end());
    }
    // A range that runs past the end gives the invalid value as a whole, never a partial result.
    if (std::size_t(offset) + bits > stream.size() * 8)
        return uint32Invalid;
    std::uint32_t value = 0;
    // The limit of 32 keeps the shift below defined; of a longer range only the low 32 bits are
    // returned.
    for (std::size_t i = 0; i < bits && i < 32; ++i)
    {
        const std::size_t bit = offset + i;
        if ((stream[bit / 8] >> (bit % 8)) & 1)
            value |= std::uint32_t{1} << i;
    }
    return value;
}

std::int32_t Field::GetBitsSignedValue(std::uint16_t offset, std::uint8_t bits) const
{
    const std::uint32_t value = GetBitsValue(offset, bits);
    if (value == uint32Invalid)
        return sint32Invalid;
    // The width is tested first because shifting by bits - 1 would be undefined for 0 or for more
    // than 32 bits. A clear sign bit needs no extension.
    if (bits == 0 || bits > 32 || ((value >> (bits - 1)) & 1) == 0)
        return static_cast<std::int32_t>(value);
    // Subtracting 2^bits extends the sign: the 4-bit value 14 gives 14 - 16 = -2. The 64-bit
    // arithmetic lets this work for 32 bits too, where 2^32 does not fit the narrower type.
    return static_cast<std::int32_t>(static_cast<std::int64_t>(value) - (std::int64_t{1} << bits));
}

// T is deduced from the fallback, so the invalid constant each getter passes also fixes how many
// bytes are read. A longer element is accepted and only its first bytes count; an empty padding
// element gives the fallback.
template <typename T> T Field::GetInteger(std::uint8_t index, T fallback) const
{
    if (index >= mValues.size() || mValues[index].size() < sizeof(T))
        return fallback;
    return FromBytes<T>(mValues[index]);
}

// The sub-field index is ignored here and in the other integer getters, because it selects only
// presentation and these return the stored bits.
std::uint8_t Field::GetENUMValue(std::uint8_t index, std::uint16_t) const
{
    return GetInteger(index, enumInvalid);
}
std::uint8_t Field::GetBYTEValue(std::uint8_t index, std::uint16_t) const
{
    return GetInteger(index, byteInvalid);
}
std::int8_t Field::GetSINT8Value(std::uint8_t index, std::uint16_t) const
{
    return GetInteger(index, sint8Invalid);
}
std::uint8_t Field::GetUINT8Value(std::uint8_t index, std::uint16_t) const
{
    return GetInteger(index, uint8Invalid);
}
std::uint8_t Field::GetUINT8ZValue(std::uint8_t index, std::uint16_t) const
{
    return GetInteger(index, uint8zInvalid);
}
std::int16_t Field::GetSINT16Value(std::uint8_t index, std::uint16_t) const
{
    return GetInteger(index, sint16Invalid);
}
std::uint16_t Field::GetUINT16Value(std::uint8_t index, std::uint16_t) const
{
    return GetInteger(index, uint16Invalid);
}
std::uint16_t Field::GetUINT16ZValue(std::uint8_t index, std::uint16_t) const
{
    return GetInteger(index, uint16zInvalid);
}
std::int32_t Field::GetSINT32Value(std::uint8_t index, std::uint16_t) const
{
    return GetInteger(index, sint32Invalid);
}
std::uint32_t Field::GetUINT32Value(std::uint8_t index, std::uint16_t) const
{
    return GetInteger(index, uint32Invalid);
}
std::uint32_t Field::GetUINT32ZValue(std::uint8_t index, std::uint16_t) const
{
    return GetInteger(index, uint32zInvalid);
}

namespace
{
// Stored integer value of an element by the main base type, or none when it is invalid.
std::optional<double> StoredInteger(const Field& field, std::uint8_t type, std::uint8_t index)
{
    // The getters already return the invalid value for absent or short elements, so this one
    // comparison covers missing and invalid alike. A double holds every integer of up to 32 bits
    // exactly.
    const auto valid = [](auto value, auto invalid) -> std::optional<double>
    {
        if (value == invalid)
            return std::nullopt;
        return static_cast<double>(value);
    };
    switch (type)
    {
    case gcEnumType:
    case gcUint8Type:
    case gcByteType:
        return valid(field.GetUINT8Value(index), uint8Invalid);
    case gcSint8Type:
        return valid(field.GetSINT8Value(index), sint8Invalid);
    case gcUint8zType:
        return valid(field.GetUINT8ZValue(index), uint8zInvalid);
    case gcSint16Type:
        return valid(field.GetSINT16Value(index), sint16Invalid);
    case gcUint16Type:
        return valid(field.GetUINT16Value(index), uint16Invalid);
    case gcUint16zType:
        return valid(field.GetUINT16ZValue(index), uint16zInvalid);
    case gcSint32Type:
        return valid(field.GetSINT32Value(index), sint32Invalid);
    case gcUint32Type:
        return valid(field.GetUINT32Value(index), uint32Invalid);
    case gcUint32zType:
        return valid(field.GetUINT32ZValue(index), uint32zInvalid);
    // String fields end here; the callers deal with the float types before calling.
    default:
        return std::nullopt;
    }
}
} // namespace

float Field::GetFLOAT32Value(std::uint8_t index, std::uint16_t subFieldIndex) const
{
    const Profile::FIELD_ENTRY* entry = Entry();
    if (entry == nullptr)
        return float32Invalid;
    // The two float getters delegate to each other, but each only for the other's stored type, so
    // the calls cannot loop.
    if (entry->mType == gcFloat64Type)
        return static_cast<float>(GetFLOAT64Value(index, subFieldIndex));
    const float scale = GetScale(subFieldIndex);
    const float offset = GetOffset(subFieldIndex);
    if (entry->mType == gcFloat32Type)
    {
        // The size test must precede FromBytes. The pattern is compared as an integer because as a
        // float it is a NaN, which never compares equal.
        if (index >= mValues.size() || mValues[index].size() < 4 ||
            FromBytes<std::uint32_t>(mValues[index]) == 0x7FFFFFFF)
            return float32Invalid;
        return FromBytes<float>(mValues[index]) / scale - offset;
    }
    const std::optional<double> stored = StoredInteger(*this, entry->mType, index);
    if (!stored)
        return float32Invalid;
    // Single precision can lose low digits of large integers: 16777217 becomes 16777216.
    // GetFLOAT64Value keeps them.
    return static_cast<float>(*stored) / scale - offset;
}

double Field::GetFLOAT64Value(std::uint8_t index, std::uint16_t subFieldIndex) const
{
    const Profile::FIELD_ENTRY* entry = Entry();
    if (entry == nullptr)
        return float64Invalid;
    if (entry->mType == gcFloat32Type)
        return GetFLOAT32Value(index, subFieldIndex);
    const double scale = GetScale(subFieldIndex);
    const double offset = GetOffset(subFieldIndex);
    if (entry->mType == gcFloat64Type)
    {
        if (index >= mValues.size() || mValues[index].size() < 8)
            return float64Invalid;
        return FromBytes<double>(mValues[index]) / scale - offset;
    }
    const std::optional<double> stored = StoredInteger(*this, entry->mType, index);
    if (!stored)
        return float64Invalid;
    // With scale 5 and offset 500, a stored 3000 gives 3000 / 5 - 500 = 100.
    return *stored / scale - offset;
}

std::wstring Field::GetSTRINGValue(std::uint8_t index, std::uint16_t subFieldIndex) const
{
    const Profile::FIELD_ENTRY* entry = Entry();
    if (entry == nullptr || index >= mValues.size())
        return std::wstring();
    if (entry->mType == gcStringType)
    {
        const Bytes_t& element = mValues[index];
        // Stops before the terminator so that it does not become part of the text; an empty
        // padding element gives an empty string.
        const auto end = std::find(element.begin(), element.end(), 0);
        return Unicode::Encode_UTF8ToBase(std::string(element.begin(), end));
    }
    // Numbers are shown scaled: a stored 1234 with scale 100 and offset 0 prints as "12.34".
    return Unicode::Encode_UTF8ToBase(PrintNumber(GetFLOAT64Value(index, subFieldIndex)));
}

// Existing elements keep their bytes when the list grows. The returned reference is valid only
// until the next growth of mValues.
Field::Bytes_t& Field::Element(std::uint8_t index)
{
    if (mValues.size() <= index)
        mValues.resize(std::size_t(index) + 1);
    return mValues[index];
}

// The width follows T and not the profile type, and the resize also shrinks. After SetUINT8Value
// an element holds one byte, so GetUINT16Value on it returns uint16Invalid.
template <typename T> void Field::SetInteger(T value, std::uint8_t index)
{
    Bytes_t& element = Element(index);
    element.resize(sizeof value);
    std::memcpy(element.data(), &value, sizeof value);
}

void Field::SetENUMValue(std::uint8_t value, std::uint8_t index, std::uint16_t)
{
    SetInteger(value, index);
}
void Field::SetBYTEValue(std::uint8_t value, std::uint8_t index, std::uint16_t)
{
    SetInteger(value, index);
}
void Field::SetSINT8Value(std::int8_t value, std::uint8_t index, std::uint16_t)
{
    SetInteger(value, index);
}
void Field::SetUINT8Value(std::uint8_t value, std::uint8_t index, std::uint16_t)
{
    SetInteger(value, index);
}
void Field::SetUINT8ZValue(std::uint8_t value, std::uint8_t index, std::uint16_t)
{
    SetInteger(value, index);
}
void Field::SetSINT16Value(std::int16_t value, std::uint8_t index, std::uint16_t)
{
    SetInteger(value, index);
}
void Field::SetUINT16Value(std::uint16_t value, std::uint8_t index, std::uint16_t)
{
    SetInteger(value, index);
}
void Field::SetUINT16ZValue(std::uint16_t value, std::uint8_t index, std::uint16_t)
{
    SetInteger(value, index);
}
void Field::SetSINT32Value(std::int32_t value, std::uint8_t index, std::uint16_t)
{
    SetInteger(value, index);
}
void Field::SetUINT32Value(std::uint32_t value, std::uint8_t index, std::uint16_t)
{
    SetInteger(value, index);
}
void Field::SetUINT32ZValue(std::uint32_t value, std::uint8_t index, std::uint16_t)
{
    SetInteger(value, index);
}

void Field::SetFLOAT32Value(float value, std::uint8_t index, std::uint16_t subFieldIndex)
{
    SetFLOAT64Value(value, index, subFieldIndex);
}

void Field::SetFLOAT64Value(double value, std::uint8_t index, std::uint16_t subFieldIndex)
{
    const Profile::FIELD_ENTRY* entry = Entry();
    if (entry == nullptr)
        return;
    // Inverse of the getters: 100 with scale 5 and offset 500 is stored as (100 + 500) * 5 = 3000.
    const double stored =
        (value + double(GetOffset(subFieldIndex))) * double(GetScale(subFieldIndex));
    const std::uint8_t typeNum = entry->mType & gcBaseTypeNumMask;
    // Signed and unsigned types share a branch per width: the value is cut to a wider signed
    // integer first and then reduced to its low bits, so -2 becomes FE, which an sint8 getter
    // reads as -2. Four-byte types go through 64 bits because uint32 values exceed the int32
    // range. String and unknown types return without adding an element.
    if (entry->mType == gcFloat32Type)
        SetInteger(std::bit_cast<std::uint32_t>(static_cast<float>(stored)), index);
    else if (entry->mType == gcFloat64Type)
        SetInteger(std::bit_cast<std::uint64_t>(stored), index);
    else if (typeNum == gcStringNum || typeNum >= gcNumBaseTypes)
        return;
    else if (baseTypeSizes[typeNum] == 1)
        SetInteger(static_cast<std::uint8_t>(CutToInt32(stored)), index);
    else if (baseTypeSizes[typeNum] == 2)
        SetInteger(static_cast<std::uint16_t>(CutToInt32(stored)), index);
    else
        SetInteger(static_cast<std::uint32_t>(CutToInt64(stored)), index);
}

void Field::SetSTRINGValue(const std::wstring& value, std::uint8_t index,
                           std::uint16_t subFieldIndex)
{
    const Profile::FIELD_ENTRY* entry = Entry();
    if (entry == nullptr)
        return;
    // The element is created before the text is parsed. If no number is found, a new index is left
    // with an empty element, while an existing element keeps its old bytes.
    Element(index);
    const std::string text = Unicode::Encode_BaseToUTF8(value);
    const std::uint8_t typeNum = entry->mType & gcBaseTypeNumMask;
    if (typeNum == gcStringNum)
    {
        Bytes_t& element = Element(index);
        element.assign(text.begin(), text.end());
        element.push_back(0);
        return;
    }
    if (typeNum >= gcNumBaseTypes)
        return;
    // Extraction takes the leading number and ignores what follows, so "12 km" is read as 12.
    std::istringstream in(text);
    if (entry->mType == gcFloat32Type)
    {
        float number = 0;
        if (in >> number)
            SetFLOAT64Value(number, index, subFieldIndex);
        return;
    }
    double number = 0;
    if (!(in >> number))
        return;
    if (entry->mType == gcFloat64Type)
    {
        SetFLOAT64Value(number, index, subFieldIndex);
        return;
    }
    // Only integer types are rounded. "1.999" with scale 100 gives about 199.9 and is stored as
    // 200, whereas SetFLOAT64Value would cut it to 199.
    const double stored = RoundHalfAway((number + double(GetOffset(subFieldIndex))) *
                                        double(GetScale(subFieldIndex)));
    // Of the four-byte types, sint32 is cut to 32 bits, so a value out of its range is stored as
    // INT32_MIN. The others go through 64 bits to keep values above 2147483647.
    if (baseTypeSizes[typeNum] == 1)
        SetInteger(static_cast<std::uint8_t>(CutToInt32(stored)), index);
    else if (baseTypeSizes[typeNum] == 2)
        SetInteger(static_cast<std::uint16_t>(CutToInt32(stored)), index);
    else if (entry->mType == gcSint32Type)
        SetInteger(static_cast<std::uint32_t>(CutToInt32(stored)), index);
    else
        SetInteger(static_cast<std::uint32_t>(CutToInt64(stored)), index);
}
} // namespace fit
