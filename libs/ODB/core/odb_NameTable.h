#pragma once
// The names one reader has made, by the text stored for them. A file that names one record
// many times (the list file names a waypoint once for each list that holds it) reads every
// mention into one copy of the name's texts, trimmed and upper-cased once. The table holds
// one entry per distinct text read, no more than the file has records.

#include "DOC/doc_Input.h"
#include "ODB/core/odb_Name.h"

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace odb
{
class NameTable_t
{
public:
    // Reads a stored text into the name, as Name_t::Read does; the name is unchanged when
    // the stream fails.
    void Read(doc::Input_t& in, Name_t& name);

private:
    // The names in the order their texts were first read, and each text's place there.
    std::vector<Name_t> mNames;
    std::unordered_map<std::wstring, std::size_t> mPlaces;
    // The place after the name last read: the list file names the records of one list after
    // another in the same order, so the next text is most often that name's, and is then
    // found without a look-up.
    std::size_t mNext = 0;
    // The text last read; its room serves the next.
    std::wstring mText;
};
} // namespace odb
