#pragma once
// Namespaces with their schema resources, kept in the order the schemas are to be loaded
// in, each namespace at most once.

#include "XML/xml_XercesString.h"

#include "WIN/win_ResourceId.h"

#include <boost/multi_index/member.hpp>
#include <boost/multi_index/ordered_index.hpp>
#include <boost/multi_index/sequenced_index.hpp>
#include <boost/multi_index_container.hpp>

#include <utility>

namespace xml
{
using NamespaceResource_t = std::pair<XercesString_t, win::ResourceId_t>;

class OrderedNamespaces_t
    : public boost::multi_index_container<
          NamespaceResource_t,
          boost::multi_index::indexed_by<
              boost::multi_index::sequenced<>,
              boost::multi_index::ordered_unique<boost::multi_index::member<
                  NamespaceResource_t, XercesString_t, &NamespaceResource_t::first>>>>
{
};
} // namespace xml
