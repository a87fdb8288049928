#pragma once
// The names one reader has made, by the text stored for them. A file that names one record
// many times (the list file names a waypoint once for each list that holds it) reads every
// mention into one copy of the name's texts, trimmed and upper-cased once. The table holds
// one entry per distinct text read, no more than the file has records.

#include "DOC/doc_Input.h"
#include "ODB/core/odb_Name.h"

#include <string>
#include <unordered_map>

namespace odb
{
class NameTable_t
{
public:
    // Reads a stored text into the name, as Name_t::Read does; the name is unchanged when
    // the stream fails.
    void Read(doc::Input_t& in, Name_t& name);

private:
    std::unordered_map<std::wstring, Name_t> mNames;
    // The text last read; its room serves the next.
    std::wstring mText;
};
} // namespace odb
