/*
 * Hands out locked grammar pools, loading a list of schemas the first time it is asked for. Pool
 * builds a key, takes the lock and looks for a loader; a new Loader_t sets up a parser, loads each
 * schema, checks the handler for errors and locks the pool. The loader owns the parser and the
 * parser's pool, so references returned by Pool hold as long as the GrammarPools_t object does.
 */
#include "XML/xml_GrammarPools.h"

#include "XML/xml_DomErrorHandler.h"
#include "XML/xml_Exception.h"
#include "XML/xml_ExceptionConverters.h"
#include "XML/xml_IStream.h"
#include "XML/xml_LSParser.h"
#include "XML/xml_LSResourceResolver.h"

#include "WIN/win_ResourceFolder.h"

#include <xercesc/dom/DOMException.hpp>
#include <xercesc/framework/XMLGrammarPool.hpp>
#include <xercesc/parsers/DOMLSParserImpl.hpp>
#include <xercesc/sax/SAXException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/validators/common/Grammar.hpp>
#include <xercesc/validators/common/GrammarResolver.hpp>

namespace xml
{
namespace
{
// The library's parser, which shows the grammar pool it made for itself.
class PoolParser_t : public xercesc::DOMLSParserImpl
{
public:
    explicit PoolParser_t(xercesc::MemoryManager* manager)
        : xercesc::DOMLSParserImpl(nullptr, manager, nullptr)
    {
    }
    xercesc::XMLGrammarPool& Pool() const { return *getGrammarResolver()->getGrammarPool(); }
};
} // namespace

// A parser that has loaded the grammars of one list into its own pool and locked it; the
// pool lives as long as the loader.
class GrammarPools_t::Loader_t
{
public:
    explicit Loader_t(const Schemas_t& schemas)
    {
        xercesc::MemoryManager* manager = xercesc::XMLPlatformUtils::fgMemoryManager;
        mParser = new (manager) PoolParser_t(manager);
        try
        {
            ConfigureParser(*mParser, mHandler, mResolver, mSecurityManager);
            SetSchemaFeatures(*mParser);
            Load(schemas);
        }
        catch (...)
        {
            // The destructor does not run when a constructor throws, so the parser is released by
            // hand here and in the error branch below.
            mParser->release();
            throw;
        }
        // A schema error may only have been recorded by the handler, without an exception; the
        // pool must not be handed out then.
        if (mHandler.ErrorSeen())
        {
            mParser->release();
            throw ParseException_t(__FILE__, __LINE__, mHandler.Message());
        }
        // Locking comes last because a locked pool takes no further grammars.
        mParser->Pool().lockPool();
    }
    ~Loader_t() { mParser->release(); }
    Loader_t(const Loader_t&) = delete;
    Loader_t& operator=(const Loader_t&) = delete;

    xercesc::XMLGrammarPool& Pool() const { return mParser->Pool(); }

private:
    void Load(const Schemas_t& schemas)
    {
        try
        {
            // The URI plays no part in loading; it counts only in the key.
            for (const auto& [uri, schema] : schemas)
            {
                IResourceStream_t stream(schema, gXsdRsrcType);
                // The true asks for the grammar to be cached in the pool; without it the pool
                // would be locked without this schema.
                mParser->loadGrammar(&stream.InputSource(), xercesc::Grammar::SchemaGrammarType,
                                     true);
            }
        }
        catch (const xercesc::XMLException& e)
        {
            ConvertXmlException(e, std::wstring());
        }
        catch (const xercesc::DOMException& e)
        {
            ConvertDomException(e, std::wstring());
        }
        catch (const xercesc::SAXException& e)
        {
            ConvertSaxException(e, std::wstring());
        }
    }

    // These three outlive the parser configured with them: the destructor's body releases it
    // before the members are destroyed.
    DomErrorHandler_t mHandler;
    LSResourceResolver_t mResolver;
    xercesc::SecurityManager mSecurityManager;
    PoolParser_t* mParser = nullptr;
};

GrammarPools_t::GrammarPools_t() = default;

GrammarPools_t::~GrammarPools_t() = default;

xercesc::XMLGrammarPool& GrammarPools_t::Pool(const Schemas_t& schemas)
{
    // Order counts: the same two schemas listed the other way round make another key and are
    // loaded again.
    Key_t key(win::ResourceFolder().string(), {});
    for (const auto& [uri, schema] : schemas)
        key.second.emplace_back(uri, schema.Name());
    // Held during loading, so a second thread asking for the same list waits and then finds the
    // loader; requests for other lists wait as well.
    const win::SmartCriticalSection_t lock(mSection);
    std::unique_ptr<Loader_t>& loader = mLoaders[key];
    if (!loader)
    {
        try
        {
            loader = std::make_unique<Loader_t>(schemas);
        }
        catch (...)
        {
            // The lookup above has already inserted an empty entry, which Size would otherwise
            // count as a loaded list.
            mLoaders.erase(key);
            throw;
        }
    }
    return loader->Pool();
}

std::size_t GrammarPools_t::Size() const
{
    const win::SmartCriticalSection_t lock(mSection);
    return mLoaders.size();
}
} // namespace xml
