#pragma once
// The exceptions of the folders-and-lists library. Each carries the throwing file and line
// and its message as the reason; the subclasses add nothing but their type.

#include "GLO/glo_Exception.h"

#include <cstdint>
#include <string>

namespace ofi
{
class Error_t : public glo::Exception_t
{
public:
    Error_t(const char* file, std::uint16_t line, const std::wstring& message);
};

// A folder or list id, or a route a list holds, does not exist.
class KeyDoesNotExistError_t : public Error_t
{
public:
    using Error_t::Error_t;
};

// A list is to be added under an id already in use.
class KeyExistsError_t : public Error_t
{
public:
    using Error_t::Error_t;
};

// A name is reserved or already in use.
class NameExistsError_t : public Error_t
{
public:
    using Error_t::Error_t;
};

// A folder move would break the tree.
class FolderHierarchyError_t : public Error_t
{
public:
    using Error_t::Error_t;
};

// The data file holds a criterion code or value the reader does not take.
class UnknownListCriteria_t : public Error_t
{
public:
    using Error_t::Error_t;
};

// The data file holds a criteria type the reader does not know, so that the length of the
// criterion's record is unknown too.
class UnknownListCriteriaType_t : public UnknownListCriteria_t
{
public:
    using UnknownListCriteria_t::UnknownListCriteria_t;
};

// A smart-list operation meets a list that is not a smart list.
class WrongListType_t : public Error_t
{
public:
    using Error_t::Error_t;
};
} // namespace ofi
