#include "WIN/linux/secret/win_SecretServiceStore.h"

#include "WIN/win_DebugServer.h"

#include <libsecret/secret.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <memory>

namespace win
{
namespace
{
constexpr char gcSecretServiceName[] = "org.freedesktop.secrets";

const SecretSchema* Schema()
{
    static const SecretSchema theSchema = {gcSecretSchemaName,
                                           SECRET_SCHEMA_NONE,
                                           {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                            {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                           0,
                                           nullptr,
                                           nullptr,
                                           nullptr,
                                           nullptr,
                                           nullptr,
                                           nullptr,
                                           nullptr};
    return &theSchema;
}

// Takes the error: logs its message and frees it. False when there was none.
bool Failed(GError* error, const char* operation)
{
    if (error == nullptr)
        return false;
    if (DebugServer().Enabled())
        DebugServer().PrintStr((std::string("win::SecretServiceStore_t: ") + operation +
                                " failed: " + error->message + "\n")
                                   .c_str());
    g_error_free(error);
    return true;
}

struct HashTableUnref_t
{
    void operator()(GHashTable* table) const { g_hash_table_unref(table); }
};
using HashTable_t = std::unique_ptr<GHashTable, HashTableUnref_t>;

struct ObjectUnref_t
{
    void operator()(gpointer object) const { g_object_unref(object); }
};

bool SessionBusReachable()
{
    const char* address = getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address != nullptr && *address != '\0')
        return true;
    // GLib's own fall-back; without either it would try to start a bus of its own.
    const char* runtime = getenv("XDG_RUNTIME_DIR");
    struct stat info
    {
    };
    return runtime != nullptr && *runtime != '\0' &&
           stat((std::string(runtime) + "/bus").c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

// Asks the bus itself; false on any error.
bool BusSays(GDBusConnection* bus, const char* method, GVariant* parameters,
             const GVariantType* replyType, bool (*answer)(GVariant*))
{
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", method,
        parameters, replyType, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
    if (Failed(error, method) || reply == nullptr)
        return false;
    const bool said = answer(reply);
    g_variant_unref(reply);
    return said;
}

bool HasOwner(GVariant* reply)
{
    gboolean owned = FALSE;
    g_variant_get(reply, "(b)", &owned);
    return owned != FALSE;
}

bool ListsSecretService(GVariant* reply)
{
    GVariantIter* names = nullptr;
    g_variant_get(reply, "(as)", &names);
    bool listed = false;
    const gchar* name = nullptr;
    while (!listed && g_variant_iter_next(names, "&s", &name))
        listed = g_strcmp0(name, gcSecretServiceName) == 0;
    g_variant_iter_free(names);
    return listed;
}
} // namespace

bool SecretServiceStore_t::Store(const std::string& service, const std::string& account,
                                 const std::string& secret)
{
    const std::string label = service + " (" + account + ")";
    GError* error = nullptr;
    const gboolean stored = secret_password_store_sync(
        Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str(), nullptr, &error,
        "service", service.c_str(), "account", account.c_str(), nullptr);
    return !Failed(error, "store") && stored != FALSE;
}

std::optional<std::string> SecretServiceStore_t::Lookup(const std::string& service,
                                                        const std::string& account)
{
    GError* error = nullptr;
    gchar* found = secret_password_lookup_sync(
        Schema(), nullptr, &error, "service", service.c_str(), "account", account.c_str(), nullptr);
    if (Failed(error, "lookup") || found == nullptr)
        return std::nullopt;
    std::string secret = found;
    // Wipes the service's copy.
    secret_password_free(found);
    return secret;
}

bool SecretServiceStore_t::Clear(const std::string& service, const std::string& account)
{
    GError* error = nullptr;
    const gboolean removed = secret_password_clear_sync(
        Schema(), nullptr, &error, "service", service.c_str(), "account", account.c_str(), nullptr);
    return !Failed(error, "clear") && removed != FALSE;
}

std::optional<SecretItem_t> SecretServiceStore_t::Search(const SecretAttributes_t& attributes)
{
    const HashTable_t wanted(g_hash_table_new(g_str_hash, g_str_equal));
    for (const auto& [name, value] : attributes)
        g_hash_table_insert(wanted.get(), const_cast<char*>(name.c_str()),
                            const_cast<char*>(value.c_str()));
    GError* error = nullptr;
    GList* items = secret_service_search_sync(
        nullptr, nullptr, wanted.get(),
        static_cast<SecretSearchFlags>(SECRET_SEARCH_UNLOCK | SECRET_SEARCH_LOAD_SECRETS), nullptr,
        &error);
    std::optional<SecretItem_t> found;
    if (!Failed(error, "search") && items != nullptr)
    {
        auto* item = static_cast<SecretItem*>(items->data);
        SecretValue* secret = secret_item_get_secret(item);
        // Null for a secret that is no text.
        const gchar* text = secret != nullptr ? secret_value_get_text(secret) : nullptr;
        if (text != nullptr)
        {
            found.emplace();
            found->mSecret = text;
            const HashTable_t itemAttributes(secret_item_get_attributes(item));
            GHashTableIter next;
            gpointer name = nullptr;
            gpointer value = nullptr;
            g_hash_table_iter_init(&next, itemAttributes.get());
            while (g_hash_table_iter_next(&next, &name, &value))
                found->mAttributes.emplace(static_cast<const char*>(name),
                                           static_cast<const char*>(value));
        }
        if (secret != nullptr)
            secret_value_unref(secret);
    }
    g_list_free_full(items, g_object_unref);
    return found;
}

bool SecretServiceAnswers()
{
    if (!SessionBusReachable())
        return false;
    GError* error = nullptr;
    const std::unique_ptr<GDBusConnection, ObjectUnref_t> bus(
        g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error));
    if (Failed(error, "connecting to the session bus") || !bus)
        return false;
    return BusSays(bus.get(), "NameHasOwner", g_variant_new("(s)", gcSecretServiceName),
                   G_VARIANT_TYPE("(b)"), &HasOwner) ||
           BusSays(bus.get(), "ListActivatableNames", nullptr, G_VARIANT_TYPE("(as)"),
                   &ListsSecretService);
}
} // namespace win
