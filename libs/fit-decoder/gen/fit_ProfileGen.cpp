// Build-time generator of the FIT message profile (fit-decoder/fit_Profile.h): reads the CSV
// files of a data folder (fit-decoder/data), checks them and writes the tables and the
// MESG_INDEX enumeration as C++.
//
//   fit_profile_gen <data folder> <output folder>
//
// The files, their columns and the checks are described in docs/fit-profile.md. A broken
// check stops the build with the file and line of the row.

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
// The totals of the profile; a row lost or added in transcription changes one of them.
constexpr std::size_t scNumMesgs = 102;
constexpr std::size_t scNumFields = 1095;
constexpr std::size_t scNumSubFields = 93;
constexpr std::size_t scNumRefValues = 118;
constexpr std::size_t scNumComponents = 396;
constexpr std::size_t scNumFieldsWithSubFields = 29;
constexpr std::size_t scNumFieldsWithComponents = 33;
constexpr long scNoTargetField = 255;

struct BaseType_t
{
    const char* mName;
    unsigned mCode;
};

constexpr std::array<BaseType_t, 14> scBaseTypes = {{
    {"enum", 0x00},
    {"sint8", 0x01},
    {"uint8", 0x02},
    {"sint16", 0x83},
    {"uint16", 0x84},
    {"sint32", 0x85},
    {"uint32", 0x86},
    {"string", 0x07},
    {"float32", 0x88},
    {"float64", 0x89},
    {"uint8z", 0x0A},
    {"uint16z", 0x8B},
    {"uint32z", 0x8C},
    {"byte", 0x0D},
}};

// Where a row came from, for the messages.
struct Row_t
{
    std::string mWhere;
    std::vector<std::string> mCells;
};

[[noreturn]] void Fail(const std::string& where, const std::string& what)
{
    throw std::runtime_error(where + ": " + what);
}

// One CSV line: cells separated by commas; a cell in double quotes may hold commas, and ""
// inside it stands for one quote.
std::vector<std::string> SplitLine(const std::string& line, const std::string& where)
{
    std::vector<std::string> cells(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i)
    {
        const char c = line[i];
        if (quoted)
        {
            if (c != '"')
                cells.back() += c;
            else if (i + 1 < line.size() && line[i + 1] == '"')
                cells.back() += line[++i];
            else
                quoted = false;
        }
        else if (c == '"' && cells.back().empty())
            quoted = true;
        else if (c == ',')
            cells.emplace_back();
        else if (c == '"')
            Fail(where, "quote inside an unquoted cell");
        else
            cells.back() += c;
    }
    if (quoted)
        Fail(where, "unterminated quote");
    return cells;
}

// The rows of <folder>/<name> after its header line, which must name the columns.
std::vector<Row_t> ReadCsv(const std::string& folder, const std::string& name,
                           const std::vector<std::string>& columns)
{
    const std::string path = folder + "/" + name;
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error(path + ": cannot be read");
    std::vector<Row_t> rows;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number)
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string where = path + ":" + std::to_string(number);
        std::vector<std::string> cells = SplitLine(line, where);
        if (cells.size() != columns.size())
            Fail(where, std::to_string(cells.size()) + " cells, expected " +
                            std::to_string(columns.size()));
        if (number == 1)
        {
            if (cells != columns)
                Fail(where, "unexpected header line");
            continue;
        }
        rows.push_back({where, std::move(cells)});
    }
    return rows;
}

long Integer(const Row_t& row, std::size_t cell, long low, long high)
{
    const std::string& text = row.mCells[cell];
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno != 0 || value < low || value > high)
        Fail(row.mWhere, "\"" + text + "\" is not an integer from " + std::to_string(low) + " to " +
                             std::to_string(high));
    return value;
}

// A decimal number as a single-precision literal, its digits kept as written.
std::string FloatLiteral(const Row_t& row, std::size_t cell, bool nonZero)
{
    const std::string& text = row.mCells[cell];
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    const bool decimal = text.find_first_not_of("-0123456789.") == std::string::npos;
    if (text.empty() || *end != '\0' || !decimal || (nonZero && value == 0))
        Fail(row.mWhere, "\"" + text + "\" is not a " + (nonZero ? "non-zero " : "") + "number");
    return text.find('.') == std::string::npos ? text + ".0f" : text + "f";
}

unsigned TypeCode(const Row_t& row, std::size_t cell)
{
    for (const BaseType_t& type : scBaseTypes)
        if (row.mCells[cell] == type.mName)
            return type.mCode;
    Fail(row.mWhere, "unknown base type \"" + row.mCells[cell] + "\"");
}

// Names become parts of C++ identifiers: lower-case words and digits joined by underscores,
// beginning with a letter.
const std::string& Name(const Row_t& row, std::size_t cell)
{
    const std::string& name = row.mCells[cell];
    if (name.empty() || name.front() < 'a' || name.front() > 'z' || name.back() == '_' ||
        name.find("__") != std::string::npos ||
        name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") != std::string::npos)
        Fail(row.mWhere, "\"" + name + "\" is not a name of lower-case words joined by '_'");
    return name;
}

std::string StringLiteral(const Row_t& row, std::size_t cell)
{
    std::string literal = "\"";
    for (const char c : row.mCells[cell])
    {
        if (c < ' ' || c > '~')
            Fail(row.mWhere, "units hold a character other than printable ASCII");
        if (c == '"' || c == '\\')
            literal += '\\';
        literal += c;
    }
    return literal + "\"";
}

std::string Hex(unsigned code)
{
    static const char digits[] = "0123456789ABCDEF";
    return std::string("0x") + digits[code >> 4 & 0xF] + digits[code & 0xF];
}

// "file_id" -> "FileId"; names hold only lower-case letters, digits and '_'.
std::string Capitalised(const std::string& name)
{
    std::string words;
    bool start = true;
    for (const char c : name)
    {
        if (c != '_')
            words += start && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        start = c == '_';
    }
    return words;
}

// "file_id" -> "fileId"
std::string CamelCase(const std::string& name)
{
    std::string words = Capitalised(name);
    words[0] = name[0];
    return words;
}

struct Component_t
{
    long mTarget;
    long mBits;
    std::string mScale;
    std::string mOffset;
    bool mAccumulate;
};

struct RefValue_t
{
    long mValue;
    long mRefField;
};

// What fields and sub-fields share, in the same columns of their files: name, base type,
// scale, offset and units, the latter three as C++ literals.
struct Value_t
{
    std::string mName;
    unsigned mType;
    std::string mScale;
    std::string mOffset;
    std::string mUnits;
};

Value_t ReadValue(const Row_t& row)
{
    return {Name(row, 2), TypeCode(row, 3), FloatLiteral(row, 4, true), FloatLiteral(row, 5, false),
            StringLiteral(row, 6)};
}

// The name, units, scale and offset of a table entry.
std::string Literals(const Value_t& value)
{
    return "\"" + value.mName + "\", " + value.mUnits + ", " + value.mScale + ", " + value.mOffset;
}

struct SubField_t
{
    Row_t mRow;
    Value_t mValue;
    std::vector<RefValue_t> mRefValues;
};

struct Field_t
{
    Row_t mRow;
    long mNum;
    Value_t mValue;
    std::vector<SubField_t> mSubFields;
    std::vector<Component_t> mComponents;
};

struct Mesg_t
{
    Row_t mRow;
    std::string mName;
    long mNum;
    long mNumFields;
    std::vector<Field_t> mFields;

    const Field_t* FieldByNum(long num) const
    {
        for (const Field_t& field : mFields)
            if (field.mNum == num)
                return &field;
        return nullptr;
    }
};

// Names of the tables: fileIdFields, lapTotalCyclesSubFields,
// recordCompressedSpeedDistanceComponents, lapTotalCyclesTotalStridesMaps.
std::string FieldsName(const Mesg_t& mesg)
{
    return CamelCase(mesg.mName) + "Fields";
}

std::string SubFieldsName(const Mesg_t& mesg, const Field_t& field)
{
    return CamelCase(mesg.mName) + Capitalised(field.mValue.mName) + "SubFields";
}

std::string ComponentsName(const Mesg_t& mesg, const Field_t& field)
{
    return CamelCase(mesg.mName) + Capitalised(field.mValue.mName) + "Components";
}

std::string MapsName(const Mesg_t& mesg, const Field_t& field, const SubField_t& subField)
{
    return CamelCase(mesg.mName) + Capitalised(field.mValue.mName) +
           Capitalised(subField.mValue.mName) + "Maps";
}

class Profile_t
{
public:
    explicit Profile_t(const std::string& folder);

    void WriteMesgIndex(std::ostream& out) const;
    void WriteDeclarations(std::ostream& out) const;
    void WriteDefinitions(std::ostream& out) const;
    void WriteMesgClasses(std::ostream& out) const;
    void WriteMesgListeners(std::ostream& out) const;

private:
    Mesg_t& MesgOf(const Row_t& row);
    Field_t& FieldOf(const Row_t& row);
    SubField_t& SubFieldOf(const Row_t& row);
    void CheckTotals(const std::string& folder) const;
    void CheckNames() const;
    void WriteTables(std::ostream& out, const std::string& prefix, const std::string& suffix,
                     bool definitions) const;

    std::vector<Mesg_t> mMesgs;
};

Profile_t::Profile_t(const std::string& folder)
{
    std::set<long> mesgNums;
    for (Row_t& row : ReadCsv(folder, "messages.csv", {"name", "number", "fields"}))
    {
        Mesg_t mesg{row, Name(row, 0), Integer(row, 1, 0, 0xFFFE), Integer(row, 2, 1, 0xFFFE), {}};
        for (const Mesg_t& other : mMesgs)
            if (other.mName == mesg.mName)
                Fail(row.mWhere, "duplicate message name " + mesg.mName);
        if (!mesgNums.insert(mesg.mNum).second)
            Fail(row.mWhere, "duplicate global message number " + std::to_string(mesg.mNum));
        mMesgs.push_back(std::move(mesg));
    }

    for (Row_t& row : ReadCsv(folder, "fields.csv",
                              {"message", "number", "name", "type", "scale", "offset", "units"}))
    {
        Mesg_t& mesg = MesgOf(row);
        Field_t field{row, Integer(row, 1, 0, 254), ReadValue(row), {}, {}};
        for (const Field_t& other : mesg.mFields)
        {
            if (other.mNum == field.mNum)
                Fail(row.mWhere, "duplicate field number " + std::to_string(field.mNum) +
                                     " in message " + mesg.mName);
            if (other.mValue.mName == field.mValue.mName)
                Fail(row.mWhere,
                     "duplicate field name " + field.mValue.mName + " in message " + mesg.mName);
        }
        mesg.mFields.push_back(std::move(field));
    }
    for (const Mesg_t& mesg : mMesgs)
        if (static_cast<long>(mesg.mFields.size()) != mesg.mNumFields)
            Fail(mesg.mRow.mWhere, "message " + mesg.mName + " has " +
                                       std::to_string(mesg.mFields.size()) + " fields, not " +
                                       std::to_string(mesg.mNumFields));

    for (Row_t& row : ReadCsv(folder, "subfields.csv",
                              {"message", "field", "name", "type", "scale", "offset", "units"}))
    {
        Field_t& field = FieldOf(row);
        SubField_t subField{row, ReadValue(row), {}};
        for (const SubField_t& other : field.mSubFields)
            if (other.mValue.mName == subField.mValue.mName)
                Fail(row.mWhere, "duplicate sub-field name " + subField.mValue.mName);
        field.mSubFields.push_back(std::move(subField));
    }

    for (const Row_t& row :
         ReadCsv(folder, "refvalues.csv", {"message", "field", "subfield", "ref_field", "value"}))
    {
        SubField_t& subField = SubFieldOf(row);
        const RefValue_t refValue{Integer(row, 4, INT32_MIN, INT32_MAX), Integer(row, 3, 0, 254)};
        if (MesgOf(row).FieldByNum(refValue.mRefField) == nullptr)
            Fail(row.mWhere, "reference field " + std::to_string(refValue.mRefField) +
                                 " is not a field of the message");
        if (!subField.mRefValues.empty() &&
            subField.mRefValues.front().mRefField != refValue.mRefField)
            Fail(row.mWhere, "reference field differs from the sub-field's other rows");
        if (subField.mRefValues.size() == UINT8_MAX)
            Fail(row.mWhere, "more than 255 reference values for one sub-field");
        subField.mRefValues.push_back(refValue);
    }

    for (const Row_t& row :
         ReadCsv(folder, "components.csv",
                 {"message", "field", "target", "bits", "scale", "offset", "accumulate"}))
    {
        Field_t& field = FieldOf(row);
        const Component_t component{Integer(row, 2, 0, scNoTargetField), Integer(row, 3, 1, 32),
                                    FloatLiteral(row, 4, true), FloatLiteral(row, 5, false),
                                    Integer(row, 6, 0, 1) == 1};
        if (component.mTarget != scNoTargetField &&
            MesgOf(row).FieldByNum(component.mTarget) == nullptr)
            Fail(row.mWhere, "component target " + std::to_string(component.mTarget) +
                                 " is not a field of the message");
        field.mComponents.push_back(component);
    }

    CheckTotals(folder);
    CheckNames();
}

Mesg_t& Profile_t::MesgOf(const Row_t& row)
{
    for (Mesg_t& mesg : mMesgs)
        if (mesg.mName == row.mCells[0])
            return mesg;
    Fail(row.mWhere, "unknown message " + row.mCells[0]);
}

Field_t& Profile_t::FieldOf(const Row_t& row)
{
    Mesg_t& mesg = MesgOf(row);
    for (Field_t& field : mesg.mFields)
        if (field.mValue.mName == row.mCells[1])
            return field;
    Fail(row.mWhere, "unknown field " + row.mCells[1] + " of message " + mesg.mName);
}

SubField_t& Profile_t::SubFieldOf(const Row_t& row)
{
    Field_t& field = FieldOf(row);
    for (SubField_t& subField : field.mSubFields)
        if (subField.mValue.mName == row.mCells[2])
            return subField;
    Fail(row.mWhere, "unknown sub-field " + row.mCells[2] + " of field " + field.mValue.mName);
}

void Profile_t::CheckTotals(const std::string& folder) const
{
    std::size_t fields = 0, subFields = 0, refValues = 0, components = 0;
    std::size_t withSubFields = 0, withComponents = 0;
    for (const Mesg_t& mesg : mMesgs)
        for (const Field_t& field : mesg.mFields)
        {
            ++fields;
            subFields += field.mSubFields.size();
            components += field.mComponents.size();
            withSubFields += !field.mSubFields.empty();
            withComponents += !field.mComponents.empty();
            for (const SubField_t& subField : field.mSubFields)
            {
                if (subField.mRefValues.empty())
                    Fail(subField.mRow.mWhere,
                         "sub-field " + subField.mValue.mName + " has no reference values");
                refValues += subField.mRefValues.size();
            }
        }
    const std::pair<std::size_t, std::size_t> totals[] = {
        {mMesgs.size(), scNumMesgs},
        {fields, scNumFields},
        {subFields, scNumSubFields},
        {refValues, scNumRefValues},
        {components, scNumComponents},
        {withSubFields, scNumFieldsWithSubFields},
        {withComponents, scNumFieldsWithComponents}};
    const char* const names[] = {"messages",
                                 "fields",
                                 "sub-fields",
                                 "reference values",
                                 "components",
                                 "fields with sub-fields",
                                 "fields with components"};
    for (std::size_t i = 0; i < std::size(totals); ++i)
        if (totals[i].first != totals[i].second)
            throw std::runtime_error(folder + ": " + std::to_string(totals[i].first) + " " +
                                     names[i] + ", expected " + std::to_string(totals[i].second));
}

// The enumerators and the table names derived from the names must not collide.
void Profile_t::CheckNames() const
{
    std::map<std::string, std::string> taken;
    auto take = [&taken](const std::string& derived, const Row_t& row)
    {
        const auto [at, added] = taken.emplace(derived, row.mWhere);
        if (!added)
            Fail(row.mWhere, "derived name " + derived + " is also made by " + at->second);
    };
    for (const Mesg_t& mesg : mMesgs)
    {
        take(Capitalised(mesg.mName), mesg.mRow);
        take(FieldsName(mesg), mesg.mRow);
        for (const Field_t& field : mesg.mFields)
        {
            if (!field.mSubFields.empty())
                take(SubFieldsName(mesg, field), field.mRow);
            if (!field.mComponents.empty())
                take(ComponentsName(mesg, field), field.mRow);
            for (const SubField_t& subField : field.mSubFields)
                take(MapsName(mesg, field, subField), subField.mRow);
        }
    }
}

void Profile_t::WriteMesgIndex(std::ostream& out) const
{
    out << "#pragma once\n"
           "// Generated by fit_profile_gen from fit-decoder/data; do not edit.\n\n"
           "#include \"fit-decoder/fit_Profile.h\"\n\n"
           "enum fit::Profile::MESG_INDEX : std::uint16_t\n{\n";
    for (std::size_t i = 0; i < mMesgs.size(); ++i)
        out << "    " << Capitalised(mMesgs[i].mName) << " = " << i << ",\n";
    out << "};\n";
}

// The messages that carry an event, with the field numbers of their accessors.
struct EventMesg_t
{
    const char* mName;
    long mTimestamp;
    long mEvent;
    long mEventType;
    long mEventGroup;
};

constexpr EventMesg_t scEventMesgs[] = {
    {"session", 253, 0, 1, 27}, {"lap", 253, 0, 1, 26},    {"event", 253, 0, 1, 4},
    {"activity", 253, 3, 4, 6}, {"length", 253, 0, 1, 10},
};

// One class per message, "record" -> RecordMesg; the event messages implement MesgWithEvent.
void Profile_t::WriteMesgClasses(std::ostream& out) const
{
    out << "#pragma once\n"
           "// Generated by fit_profile_gen from fit-decoder/data; do not edit.\n"
           "// One class per message of the profile, built as a copy of a decoded message.\n\n"
           "#include \"fit-decoder/fit_Mesg.h\"\n"
           "#include \"fit-decoder/fit_MesgWithEvent.h\"\n\n"
           "#include <cstdint>\n\n"
           "namespace fit\n{\n";
    for (const EventMesg_t& event : scEventMesgs)
        if (std::none_of(mMesgs.begin(), mMesgs.end(),
                         [&](const Mesg_t& mesg) { return mesg.mName == event.mName; }))
            Fail("messages.csv", std::string("no event message ") + event.mName);
    for (const Mesg_t& mesg : mMesgs)
    {
        const std::string name = Capitalised(mesg.mName) + "Mesg";
        const EventMesg_t* event = nullptr;
        for (const EventMesg_t& candidate : scEventMesgs)
            if (mesg.mName == candidate.mName)
                event = &candidate;
        if (event == nullptr)
        {
            out << "class " << name << " : public Mesg\n{\npublic:\n    explicit " << name
                << "(const Mesg& mesg) : Mesg(mesg) {}\n};\n\n";
            continue;
        }
        for (const long num :
             {event->mTimestamp, event->mEvent, event->mEventType, event->mEventGroup})
            if (mesg.FieldByNum(num) == nullptr)
                Fail(mesg.mRow.mWhere,
                     "the event message " + mesg.mName + " lacks field " + std::to_string(num));
        const auto accessors = [&](const char* what, const char* type, const char* access, long num)
        {
            out << "    " << type << " Get" << what << "() const override\n    {\n"
                << "        return GetField" << access << "Value(" << num
                << ", 0, mainFieldIndex);\n    }\n"
                << "    void Set" << what << "(" << type << " value) override\n    {\n"
                << "        SetField" << access << "Value(" << num
                << ", value, 0, mainFieldIndex);\n    }\n";
        };
        out << "class " << name << " : public Mesg, public MesgWithEvent\n{\npublic:\n"
            << "    explicit " << name << "(const Mesg& mesg) : Mesg(mesg) {}\n";
        accessors("Timestamp", "std::uint32_t", "UINT32", event->mTimestamp);
        accessors("Event", "std::uint8_t", "ENUM", event->mEvent);
        accessors("EventType", "std::uint8_t", "ENUM", event->mEventType);
        accessors("EventGroup", "std::uint8_t", "UINT8", event->mEventGroup);
        out << "};\n\n";
    }
    out << "} // namespace fit\n";
}

// One listener interface per message class, and the broadcaster's lists of them with the
// dispatch by message number.
void Profile_t::WriteMesgListeners(std::ostream& out) const
{
    out << "#pragma once\n"
           "// Generated by fit_profile_gen from fit-decoder/data; do not edit.\n"
           "// One listener interface per typed message class, and the lists a broadcaster "
           "keeps.\n\n"
           "#include \"fit-decoder/fit_MesgWithEventListener.h\"\n"
           "#include \"fit-decoder/fit_Mesgs.h\"\n\n"
           "#include <cstddef>\n#include <vector>\n\n"
           "namespace fit\n{\n";
    for (const Mesg_t& mesg : mMesgs)
    {
        const std::string name = Capitalised(mesg.mName) + "Mesg";
        out << "class " << name << "Listener\n{\npublic:\n    virtual ~" << name
            << "Listener() = default;\n    virtual void OnMesg(" << name << "& mesg) = 0;\n};\n\n";
    }
    out << "// The typed listener lists, in the order of the profile's message table.\n"
           "class TypedMesgListeners\n{\npublic:\n";
    for (const Mesg_t& mesg : mMesgs)
    {
        const std::string name = Capitalised(mesg.mName) + "Mesg";
        out << "    void AddListener(" << name << "Listener& listener) { m" << name
            << "Listeners.push_back(&listener); }\n";
    }
    out << "\n    // Hands one typed copy of the message to the listeners of its kind, then the\n"
           "    // event messages to events and the records to records; false for a number the\n"
           "    // profile lacks.\n"
           "    bool Dispatch(const Mesg& mesg, MesgWithEventListener& events,\n"
           "                  RecordMesgListener& records)\n    {\n"
           "        switch (mesg.GetNum())\n        {\n";
    for (const Mesg_t& mesg : mMesgs)
    {
        const std::string name = Capitalised(mesg.mName) + "Mesg";
        const bool event = std::any_of(std::begin(scEventMesgs), std::end(scEventMesgs),
                                       [&](const EventMesg_t& e) { return mesg.mName == e.mName; });
        out << "        case " << mesg.mNum << ":\n        {\n            " << name
            << " typed(mesg);\n            Call(m" << name << "Listeners, typed);\n";
        if (event)
            out << "            events.OnMesg(typed);\n";
        if (mesg.mName == "record")
            out << "            records.OnMesg(typed);\n";
        out << "            return true;\n        }\n";
    }
    out << "        default:\n            return false;\n        }\n    }\n\n"
           "private:\n"
           "    // By position, so a listener added during the walk is called in it.\n"
           "    template <typename Listener, typename Typed>\n"
           "    static void Call(const std::vector<Listener*>& listeners, Typed& mesg)\n    {\n"
           "        for (std::size_t i = 0; i < listeners.size(); ++i)\n"
           "            listeners[i]->OnMesg(mesg);\n    }\n\n";
    for (const Mesg_t& mesg : mMesgs)
    {
        const std::string name = Capitalised(mesg.mName) + "Mesg";
        out << "    std::vector<" << name << "Listener*> m" << name << "Listeners;\n";
    }
    out << "};\n} // namespace fit\n";
}

// Writes "<prefix>Profile::<TYPE> <name>[<size>]"; the definitions follow with " = {".
void Profile_t::WriteTables(std::ostream& out, const std::string& prefix, const std::string& suffix,
                            bool definitions) const
{
    auto head = [&](const char* type, const std::string& name, std::size_t size) -> std::ostream&
    { return out << prefix << "Profile::" << type << " " << name << "[" << size << "]" << suffix; };
    for (const Mesg_t& mesg : mMesgs)
    {
        for (const Field_t& field : mesg.mFields)
        {
            for (const SubField_t& subField : field.mSubFields)
            {
                head("REF_VALUE_ENTRY", MapsName(mesg, field, subField),
                     subField.mRefValues.size());
                for (const RefValue_t& refValue : subField.mRefValues)
                    if (definitions)
                        out << "    {" << refValue.mValue << ", " << refValue.mRefField << "},\n";
                out << (definitions ? "};\n" : "");
            }
            if (!field.mSubFields.empty())
            {
                head("SUBFIELD_ENTRY", SubFieldsName(mesg, field), field.mSubFields.size());
                for (const SubField_t& subField : field.mSubFields)
                    if (definitions)
                        out << "    {" << MapsName(mesg, field, subField) << ", "
                            << Literals(subField.mValue) << ", " << subField.mRefValues.size()
                            << ", " << Hex(subField.mValue.mType) << "},\n";
                out << (definitions ? "};\n" : "");
            }
            if (!field.mComponents.empty())
            {
                head("COMPONENT_ENTRY", ComponentsName(mesg, field), field.mComponents.size());
                for (const Component_t& component : field.mComponents)
                    if (definitions)
                        out << "    {" << component.mScale << ", " << component.mOffset << ", "
                            << component.mTarget << ", " << component.mBits << ", "
                            << component.mAccumulate << "},\n";
                out << (definitions ? "};\n" : "");
            }
        }
        head("FIELD_ENTRY", FieldsName(mesg), mesg.mFields.size());
        for (const Field_t& field : mesg.mFields)
            if (definitions)
                out << "    {"
                    << (field.mComponents.empty() ? "nullptr" : ComponentsName(mesg, field)) << ", "
                    << (field.mSubFields.empty() ? "nullptr" : SubFieldsName(mesg, field)) << ", "
                    << Literals(field.mValue) << ", " << field.mComponents.size() << ", "
                    << field.mSubFields.size() << ", " << field.mNum << ", "
                    << Hex(field.mValue.mType) << "},\n";
        out << (definitions ? "};\n\n" : "");
    }
}

void Profile_t::WriteDeclarations(std::ostream& out) const
{
    out << "#pragma once\n"
           "// Generated by fit_profile_gen from fit-decoder/data; do not edit.\n\n"
           "#include \"fit-decoder/fit_Profile.h\"\n\n"
           "namespace fit\n{\n";
    WriteTables(out, "extern const ", ";\n", false);
    out << "} // namespace fit\n";
}

// Each table is defined before the table that points to it.
void Profile_t::WriteDefinitions(std::ostream& out) const
{
    out << "// Generated by fit_profile_gen from fit-decoder/data; do not edit.\n\n"
           "#include \"fit-decoder/fit_ProfileTables.h\"\n\n"
           "namespace fit\n{\n";
    WriteTables(out, "constexpr ", " = {\n", true);
    out << "constexpr Profile::MESG_ENTRY Profile::mesgs[Profile::gcNumMesgs] = {\n";
    for (const Mesg_t& mesg : mMesgs)
        out << "    {" << FieldsName(mesg) << ", \"" << mesg.mName << "\", " << mesg.mNum << ", "
            << mesg.mFields.size() << "},\n";
    out << "};\n} // namespace fit\n";
}

void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    if (!out)
        throw std::runtime_error(path + ": cannot be written");
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: fit_profile_gen <data folder> <output folder>\n";
        return 2;
    }
    try
    {
        const Profile_t profile(argv[1]);
        const std::string folder = argv[2];
        std::ostringstream mesgIndex, declarations, definitions, mesgClasses, mesgListeners;
        profile.WriteMesgIndex(mesgIndex);
        profile.WriteDeclarations(declarations);
        profile.WriteDefinitions(definitions);
        profile.WriteMesgClasses(mesgClasses);
        profile.WriteMesgListeners(mesgListeners);
        WriteFile(folder + "/fit_ProfileMesgIndex.h", mesgIndex.str());
        WriteFile(folder + "/fit_ProfileTables.h", declarations.str());
        WriteFile(folder + "/fit_ProfileTables.cpp", definitions.str());
        WriteFile(folder + "/fit_Mesgs.h", mesgClasses.str());
        WriteFile(folder + "/fit_MesgListeners.h", mesgListeners.str());
    }
    catch (const std::exception& error)
    {
        std::cerr << "fit_profile_gen: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
