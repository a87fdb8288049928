#pragma once
// Converters of the schema built-in types: each turns the text of an element or attribute
// into a program value (TextToData), a value into text (DataToText) and checks a value set
// by the program (CheckData). Numbers, strings, booleans and hexBinary never fail on bad
// text: they read what they can, 0 or false otherwise.

#include "GLO/glo_Time.h"
#include "GLO/glo_TimeSpan.h"
#include "XML/xml_XercesString.h"

#include <cstdint>
#include <string>
#include <vector>

namespace xml
{
struct stringConverter_t
{
    using Data_t = std::wstring;
    static void TextToData(const XercesString_t& text, Data_t& value);
    static XercesString_t DataToText(const Data_t& value);
    static void CheckData(Data_t&) {}
};

// True for exactly "true" and "1".
struct booleanConverter_t
{
    using Data_t = bool;
    static void TextToData(const XercesString_t& text, Data_t& value);
    static XercesString_t DataToText(const Data_t& value);
    static void CheckData(Data_t&) {}
};

// Read as a 16-bit number whose low eight bits are kept ("200" gives -56).
struct byteConverter_t
{
    using Data_t = std::int8_t;
    static void TextToData(const XercesString_t& text, Data_t& value);
    static XercesString_t DataToText(const Data_t& value);
    static void CheckData(Data_t&) {}
};

// Read as a 16-bit number whose low eight bits are kept ("300" gives 44).
struct unsignedByteConverter_t
{
    using Data_t = std::uint8_t;
    static void TextToData(const XercesString_t& text, Data_t& value);
    static XercesString_t DataToText(const Data_t& value);
    static void CheckData(Data_t&) {}
};

struct unsignedShortConverter_t
{
    using Data_t = std::uint16_t;
    static void TextToData(const XercesString_t& text, Data_t& value);
    static XercesString_t DataToText(const Data_t& value);
    static void CheckData(Data_t&) {}
};

struct unsignedIntConverter_t
{
    using Data_t = std::uint32_t;
    static void TextToData(const XercesString_t& text, Data_t& value);
    static XercesString_t DataToText(const Data_t& value);
    static void CheckData(Data_t&) {}
};

// Reads and writes as unsignedInt; a value of 0 set by the program throws glo::OutOfRange_t.
struct positiveIntegerConverter_t : unsignedIntConverter_t
{
    static void CheckData(Data_t& value);
};

// Written in fixed notation with seven decimals.
struct decimalConverter_t
{
    using Data_t = double;
    static void TextToData(const XercesString_t& text, Data_t& value);
    static XercesString_t DataToText(const Data_t& value);
    static void CheckData(Data_t&) {}
};

// Written in fixed notation with seven decimals.
struct floatConverter_t
{
    using Data_t = float;
    static void TextToData(const XercesString_t& text, Data_t& value);
    static XercesString_t DataToText(const Data_t& value);
    static void CheckData(Data_t&) {}
};

// «YYYY-MM-DDThh:mm:ss[.fff](Z|+hh:mm|-hh:mm)» or without zone (UTC); fractions of seconds
// are dropped, a time before 1970 becomes 0. Text of another form throws xml::Exception_t.
// Written as glo::Time_t::StrUtc().
struct dateTimeConverter_t
{
    using Data_t = glo::Time_t;
    static void TextToData(const XercesString_t& text, Data_t& value);
    static XercesString_t DataToText(const Data_t& value);
    static void CheckData(Data_t&) {}
    // The field as a number of at most 16 bits; anything else throws xml::Exception_t.
    static std::uint16_t GetNumber(const std::wstring& field);
};

// Days, hours, minutes and seconds are read; years and months are skipped. Text without "P"
// or with a field that is not a number throws xml::Exception_t. Written as seconds alone
// with three decimals («PT90.000S», «-PT5.500S»).
struct durationConverter_t
{
    using Data_t = glo::TimeSpan_t;
    static void TextToData(const XercesString_t& text, Data_t& value);
    static XercesString_t DataToText(const Data_t& value);
    static void CheckData(Data_t&) {}
    static std::uint16_t GetNumber(const std::wstring& field);
    static double GetDecimalNumber(const std::wstring& field);
};

// Two hexadecimal digits a byte; a pair that is not hexadecimal gives 0. Written lower-case.
struct hexBinaryConverter_t
{
    using Data_t = std::vector<std::uint8_t>;
    static void TextToData(const XercesString_t& text, Data_t& value);
    static XercesString_t DataToText(const Data_t& value);
    static void CheckData(Data_t&) {}
};

// Standard alphabet with padding, white space skipped. A character outside the alphabet or
// an incomplete last group throws xml::Exception_t; the bytes decoded before stay. Written
// in lines of 76 characters, each ended by "\r\n".
struct base64BinaryConverter_t
{
    using Data_t = std::vector<std::uint8_t>;
    static void TextToData(const XercesString_t& text, Data_t& value);
    static XercesString_t DataToText(const Data_t& value);
    static void CheckData(Data_t&) {}
};
} // namespace xml
