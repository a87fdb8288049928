#pragma once
// Name comparators over the collation of a sort table at its primary level, so that names
// differing only in case or accents compare equal. Without an open sort file they compare
// bytes. The narrow forms take texts in the sort table's encoding and do not allocate; the
// wide forms convert both texts with their encoding first. Each serves the thread that owns
// the sort work area.

#include "UNT/MDB/core/mdb_WorkArea.h"
#include "WIN/win_Encoding.h"

#include <string>

namespace mpl
{
// Equal lengths, and equal over that length.
class NameEqual_t
{
public:
    explicit NameEqual_t(const MDB_srt_wa_tag_type& sort) : mSort(sort) {}
    bool operator()(const std::string& a, const std::string& b) const;

private:
    const MDB_srt_wa_tag_type& mSort;
};

// Equal over the length of the shorter text (an empty text matches anything).
class NamePartialEqual_t
{
public:
    explicit NamePartialEqual_t(const MDB_srt_wa_tag_type& sort) : mSort(sort) {}
    bool operator()(const std::string& a, const std::string& b) const;

private:
    const MDB_srt_wa_tag_type& mSort;
};

// a sorts before b; of two texts equal over the shorter one's length the shorter comes first.
class NameLessThan_t
{
public:
    explicit NameLessThan_t(const MDB_srt_wa_tag_type& sort) : mSort(sort) {}
    bool operator()(const std::string& a, const std::string& b) const;

private:
    const MDB_srt_wa_tag_type& mSort;
};

// Equal wide lengths, and the narrow forms equal over the narrow length of a.
class WNameEqual_t
{
public:
    WNameEqual_t(const MDB_srt_wa_tag_type& sort, const win::StringEncoding_t& encoding)
        : mSort(sort), mEncoding(encoding)
    {
    }
    bool operator()(const std::wstring& a, const std::wstring& b) const;

private:
    const MDB_srt_wa_tag_type& mSort;
    win::StringEncoding_t mEncoding;
};

// NamePartialEqual_t on the narrow forms.
class WNamePartialEqual_t
{
public:
    WNamePartialEqual_t(const MDB_srt_wa_tag_type& sort, const win::StringEncoding_t& encoding)
        : mSort(sort), mEncoding(encoding)
    {
    }
    bool operator()(const std::wstring& a, const std::wstring& b) const;

private:
    const MDB_srt_wa_tag_type& mSort;
    win::StringEncoding_t mEncoding;
};

// The narrow form the wide comparators compare a text in: NameLessThan_t on the keys of two
// texts answers as WNameLessThan_t on the texts, so a sort may build each key once.
std::string NameSortKey(const std::wstring& text, const win::StringEncoding_t& encoding);

// NameLessThan_t on the narrow forms.
class WNameLessThan_t
{
public:
    WNameLessThan_t(const MDB_srt_wa_tag_type& sort, const win::StringEncoding_t& encoding)
        : mSort(sort), mEncoding(encoding)
    {
    }
    bool operator()(const std::wstring& a, const std::wstring& b) const;

private:
    const MDB_srt_wa_tag_type& mSort;
    win::StringEncoding_t mEncoding;
};
} // namespace mpl
