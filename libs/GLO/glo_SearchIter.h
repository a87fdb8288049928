#pragma once
// Find-first and find-next members of a searchable source bound into iterators. An iterator
// owns its current item and its own search state; the source must outlive it.

namespace glo
{
// Binds `Found* Source::first(Search&, const Criteria&) const` to a source. The result is a
// new item owned by the caller, or null when nothing matches.
template <class Found, class Search, class Criteria, class Source> class GetFirst_t
{
public:
    using Member_t = Found* (Source::*)(Search&, const Criteria&) const;

    GetFirst_t() = default;
    GetFirst_t(const Source* source, Member_t member) : mSource(source), mMember(member) {}

    Found* operator()(Search& search, const Criteria& criteria) const
    {
        return (mSource->*mMember)(search, criteria);
    }

private:
    const Source* mSource = nullptr;
    Member_t mMember = nullptr;
};

// Binds `void Source::next(Found*&, Search&) const` to a source: the member replaces the
// item by the next match, or deletes it and sets the pointer to null.
template <class Found, class Search, class Source> class GetNext_t
{
public:
    using Member_t = void (Source::*)(Found*&, Search&) const;

    GetNext_t() = default;
    GetNext_t(const Source* source, Member_t member) : mSource(source), mMember(member) {}

    void operator()(Found*& item, Search& search) const { (mSource->*mMember)(item, search); }

private:
    const Source* mSource = nullptr;
    Member_t mMember = nullptr;
};

template <class Found, class Search, class Criteria, class GetFirst, class GetNext>
class SearchIter_t
{
public:
    // The end iterator.
    SearchIter_t() = default;

    SearchIter_t(GetFirst first, GetNext next, const Criteria& criteria) : mNext(next)
    {
        mCurrent = first(mSearch, criteria);
    }

    SearchIter_t(const SearchIter_t& other)
        : mNext(other.mNext), mSearch(other.mSearch), mCurrent(Copy(other.mCurrent))
    {
    }

    SearchIter_t& operator=(const SearchIter_t& other)
    {
        if (this == &other)
            return *this;
        Destroy();
        mNext = other.mNext;
        mSearch = other.mSearch;
        mCurrent = Copy(other.mCurrent);
        return *this;
    }

    virtual ~SearchIter_t() { Destroy(); }

    void Destroy()
    {
        delete mCurrent;
        mCurrent = nullptr;
    }

    Found& operator*() const { return *mCurrent; }
    Found* operator->() const { return mCurrent; }

    // At the end it does nothing.
    SearchIter_t& operator++()
    {
        if (mCurrent != nullptr)
            mNext(mCurrent, mSearch);
        return *this;
    }

    bool operator==(const SearchIter_t& other) const { return mCurrent == other.mCurrent; }

private:
    static Found* Copy(const Found* item) { return item == nullptr ? nullptr : new Found(*item); }

    GetNext mNext;
    Search mSearch{};
    Found* mCurrent = nullptr;
};

// The items a search of a source finds. The first search runs when the range is built;
// every begin() walks from a copy of the first item with its own search state.
template <class Found, class Search, class Criteria, class Source> class FoundItems_t
{
public:
    using GetFirst = GetFirst_t<Found, Search, Criteria, Source>;
    using GetNext = GetNext_t<Found, Search, Source>;
    using iterator = SearchIter_t<Found, Search, Criteria, GetFirst, GetNext>;

    FoundItems_t(const Criteria& criteria, const Source& source, typename GetFirst::Member_t first,
                 typename GetNext::Member_t next)
        : mFirst(&source, first), mNext(&source, next), mBegin(mFirst, mNext, criteria)
    {
    }

    iterator begin() const { return mBegin; }
    iterator end() const { return mEnd; }
    bool empty() const { return begin() == end(); }

private:
    GetFirst mFirst;
    GetNext mNext;
    iterator mBegin;
    iterator mEnd;
};
} // namespace glo
