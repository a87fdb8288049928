#include "SNR/impl/RSD/ddf_pub.h"

#include "SNR/impl/RSD/utl_bits.h"
#include "SNR/impl/RSD/utl_util.h"

#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace
{
// Descriptors get handles in the order they are first asked for. Both directions are read
// without a lock: handle to descriptor through the array, descriptor to handle through an
// open-addressed table of twice the size, so that a probe always meets an empty slot. Only
// a descriptor's first registration takes the mutex.
constexpr std::uint32_t gcMaxFormats = 4096;
constexpr std::size_t gcSlots = 2 * gcMaxFormats;
static_assert((gcSlots & (gcSlots - 1)) == 0);

// A slot's handle is stored before its key is published, so a reader that sees the key sees
// the handle.
struct Slot_t
{
    std::atomic<const DDF_serializer_type*> key{nullptr};
    std::atomic<DDF_format_hndl_type> handle{gcDdfNoFormat};
};

struct Registry_t
{
    std::mutex mutex;
    std::array<Slot_t, gcSlots> slots{};
    std::array<std::atomic<const DDF_serializer_type*>, gcMaxFormats> serializers{};
    std::atomic<std::uint32_t> count{0};
};

Registry_t& Registry()
{
    static Registry_t registry;
    return registry;
}

std::size_t FirstSlot(const DDF_serializer_type* serializer)
{
    // Descriptors are aligned: the low bits carry nothing.
    const auto bits = reinterpret_cast<std::uintptr_t>(serializer) >> 3;
    return static_cast<std::size_t>(bits * 0x9E3779B97F4A7C15ULL) & (gcSlots - 1);
}

// The descriptor's slot, or the empty slot where it would go.
Slot_t& FindSlot(Registry_t& registry, const DDF_serializer_type* serializer)
{
    for (std::size_t at = FirstSlot(serializer);; at = (at + 1) & (gcSlots - 1))
    {
        Slot_t& slot = registry.slots[at];
        const DDF_serializer_type* key = slot.key.load(std::memory_order_acquire);
        if (key == serializer || key == nullptr)
            return slot;
    }
}

const DDF_serializer_functions_type* Functions(DDF_format_hndl_type handle, const void** info)
{
    const DDF_serializer_type* serializer = ddf_get_format_serializer(handle);
    if (serializer == nullptr)
        return nullptr;
    *info = serializer->info;
    return serializer->functions;
}

template <typename T> void Report(T* out, T value)
{
    if (out != nullptr)
        *out = value;
}

// Allocates bytes of the serialized size through allocate, serializes into it and hands the
// block to the caller; on failure release frees it and the size becomes 0.
template <typename Allocate, typename Release>
DDF_rcode_t32 SerializeNew(DDF_format_hndl_type handle, const void* record,
                           std::uint32_t record_size, std::uint32_t* size, Allocate allocate,
                           Release release)
{
    std::uint32_t bytes = 0;
    DDF_rcode_t32 rc = DDF_serialized_size(handle, record, record_size, &bytes);
    std::uint8_t* block = nullptr;
    if (rc == 0)
    {
        block = allocate(bytes);
        if (block == nullptr)
            rc = 1;
    }
    if (rc == 0)
        rc = DDF_serialize(handle, record, record_size, block, bytes, nullptr);
    if (rc != 0)
    {
        if (block != nullptr)
            release();
        bytes = 0;
    }
    Report(size, bytes);
    return rc;
}
} // namespace

DDF_format_hndl_type ddf_get_format_handle(const DDF_serializer_type* serializer)
{
    if (serializer == nullptr)
        return gcDdfNoFormat;
    Registry_t& registry = Registry();
    const Slot_t& known = FindSlot(registry, serializer);
    if (known.key.load(std::memory_order_acquire) == serializer)
        return known.handle.load(std::memory_order_relaxed);

    const std::lock_guard lock(registry.mutex);
    Slot_t& slot = FindSlot(registry, serializer);
    if (slot.key.load(std::memory_order_relaxed) == serializer)
        return slot.handle.load(std::memory_order_relaxed);
    const std::uint32_t handle = registry.count.load();
    if (handle == gcMaxFormats)
        return gcDdfNoFormat;
    registry.serializers[handle].store(serializer);
    registry.count.store(handle + 1);
    slot.handle.store(handle, std::memory_order_relaxed);
    slot.key.store(serializer, std::memory_order_release);
    return handle;
}

const DDF_serializer_type* ddf_get_format_serializer(DDF_format_hndl_type handle)
{
    Registry_t& registry = Registry();
    if (handle >= registry.count.load())
        return nullptr;
    return registry.serializers[handle].load();
}

DDF_rcode_t32 DDF_init(DDF_format_hndl_type handle, void* record, std::uint32_t record_size)
{
    const void* info = nullptr;
    const DDF_serializer_functions_type* functions = Functions(handle, &info);
    return functions == nullptr ? 1 : functions->init(info, record, record_size);
}

DDF_rcode_t32 DDF_deinit(DDF_format_hndl_type handle, void* record, std::uint32_t record_size)
{
    const void* info = nullptr;
    const DDF_serializer_functions_type* functions = Functions(handle, &info);
    return functions == nullptr ? 1 : functions->deinit(info, record, record_size);
}

DDF_rcode_t32 DDF_serialize_ex(DDF_format_hndl_type handle, const void* record,
                               std::uint32_t record_size, std::uint8_t* buffer,
                               std::uint64_t buffer_bits, std::uint64_t position,
                               std::uint64_t* bits_written)
{
    std::uint64_t bits = 0;
    const void* info = nullptr;
    const DDF_serializer_functions_type* functions = Functions(handle, &info);
    const DDF_rcode_t32 rc =
        functions == nullptr
            ? 1
            : functions->serialize(info, record, record_size, buffer, buffer_bits, position, &bits);
    Report(bits_written, rc == 0 ? bits : 0);
    return rc;
}

DDF_rcode_t32 DDF_serialize(DDF_format_hndl_type handle, const void* record,
                            std::uint32_t record_size, std::uint8_t* buffer,
                            std::uint32_t buffer_size, std::uint32_t* bytes_written)
{
    std::uint64_t bits = 0;
    const DDF_rcode_t32 rc = DDF_serialize_ex(handle, record, record_size, buffer,
                                              std::uint64_t{buffer_size} * 8, 0, &bits);
    Report(bytes_written, static_cast<std::uint32_t>(ddf_bits_to_bytes_round_up(bits)));
    return rc;
}

DDF_rcode_t32 DDF_serialized_size_ex(DDF_format_hndl_type handle, const void* record,
                                     std::uint32_t record_size, std::uint64_t* bits)
{
    std::uint64_t size = 0;
    const void* info = nullptr;
    const DDF_serializer_functions_type* functions = Functions(handle, &info);
    const DDF_rcode_t32 rc =
        functions == nullptr ? 1 : functions->serialized_size(info, record, record_size, &size);
    Report(bits, rc == 0 ? size : 0);
    return rc;
}

DDF_rcode_t32 DDF_serialized_size(DDF_format_hndl_type handle, const void* record,
                                  std::uint32_t record_size, std::uint32_t* bytes)
{
    std::uint64_t bits = 0;
    DDF_rcode_t32 rc = DDF_serialized_size_ex(handle, record, record_size, &bits);
    const std::uint64_t size = ddf_bits_to_bytes_round_up(bits);
    if (rc == 0 && size > 0xFFFFFFFFu)
        rc = 1;
    Report(bytes, rc == 0 ? static_cast<std::uint32_t>(size) : 0);
    return rc;
}

DDF_rcode_t32 DDF_deserialize_ex(DDF_format_hndl_type handle, const std::uint8_t* data,
                                 std::uint64_t data_bits, std::uint64_t position, void* record,
                                 std::uint32_t record_size, std::uint64_t* bits_read)
{
    std::uint64_t bits = 0;
    const void* info = nullptr;
    const DDF_serializer_functions_type* functions = Functions(handle, &info);
    const DDF_rcode_t32 rc =
        functions == nullptr
            ? 1
            : functions->deserialize(info, data, data_bits, position, record, record_size, &bits);
    Report(bits_read, rc == 0 ? bits : 0);
    return rc;
}

DDF_rcode_t32 DDF_deserialize(DDF_format_hndl_type handle, const std::uint8_t* data,
                              std::uint32_t data_size, void* record, std::uint32_t record_size,
                              std::uint32_t* bytes_read)
{
    std::uint64_t bits = 0;
    const DDF_rcode_t32 rc = DDF_deserialize_ex(handle, data, std::uint64_t{data_size} * 8, 0,
                                                record, record_size, &bits);
    Report(bytes_read, static_cast<std::uint32_t>(ddf_bits_to_bytes_round_up(bits)));
    return rc;
}

DDF_rcode_t32 DDF_serialize_alloc(DDF_format_hndl_type handle, const void* record,
                                  std::uint32_t record_size, std::uint8_t** buffer,
                                  std::uint32_t* size)
{
    *buffer = nullptr;
    return SerializeNew(
        handle, record, record_size, size,
        [&](std::uint32_t bytes)
        {
            *buffer = static_cast<std::uint8_t*>(std::malloc(bytes == 0 ? 1 : bytes));
            return *buffer;
        },
        [&]
        {
            std::free(*buffer);
            *buffer = nullptr;
        });
}

DDF_rcode_t32 DDF_serialize_mhndl(DDF_format_hndl_type handle, const void* record,
                                  std::uint32_t record_size, TSK_mem_hndl_type* mhndl,
                                  std::uint32_t* size)
{
    *mhndl = 0;
    return SerializeNew(
        handle, record, record_size, size,
        [&](std::uint32_t bytes)
        { return static_cast<std::uint8_t*>(TSK_mem_lock(TSK_mem_allocate(bytes, 3, mhndl))); },
        [&] { TSK_mem_free(mhndl); });
}

DDF_rcode_t32 DDF_print_ex(DDF_format_hndl_type handle, const void* record,
                           std::uint32_t record_size, const char* name, std::uint32_t level,
                           DDF_printer_type printer)
{
    const void* info = nullptr;
    const DDF_serializer_functions_type* functions = Functions(handle, &info);
    return functions == nullptr ? 1
                                : functions->print(info, record, record_size, name, level, printer);
}

DDF_rcode_t32 DDF_print(DDF_format_hndl_type handle, const void* record, std::uint32_t record_size,
                        const char* name, DDF_printer_type printer)
{
    return DDF_print_ex(handle, record, record_size, name, 0, printer);
}

DDF_rcode_t32 ddf_int_val_get(DDF_format_hndl_type handle, const void* record,
                              std::uint32_t record_size, std::int64_t* value)
{
    const void* info = nullptr;
    const DDF_serializer_functions_type* functions = Functions(handle, &info);
    if (functions == nullptr)
        return 1;
    if (functions->int_val_get == nullptr)
        return 3;
    return functions->int_val_get(info, record, record_size, value);
}

DDF_rcode_t32 ddf_int_val_set(DDF_format_hndl_type handle, void* record, std::uint32_t record_size,
                              std::int64_t value)
{
    const void* info = nullptr;
    const DDF_serializer_functions_type* functions = Functions(handle, &info);
    if (functions == nullptr)
        return 1;
    if (functions->int_val_set == nullptr)
        return 3;
    return functions->int_val_set(info, record, record_size, value);
}

std::uint64_t ddf_bits_to_bytes_round_up(std::uint64_t bits)
{
    return bits / 8 + (bits % 8 != 0);
}

DDF_rcode_t32 ddf_clear_to_byte_boundary(std::uint8_t* buffer, std::uint64_t buffer_bits,
                                         std::uint64_t* position)
{
    const std::uint64_t target = ddf_bits_to_bytes_round_up(*position) * 8;
    if (target > buffer_bits)
    {
        UTL_assert_continue_ex(0, static_cast<std::int64_t>(*position));
        return 1;
    }
    if (target != *position)
        UTL_clear_bits(buffer + *position / 8, static_cast<std::uint16_t>(*position % 8),
                       static_cast<std::uint16_t>(target - *position));
    *position = target;
    return 0;
}

DDF_rcode_t32 DDF_buffer_init(DDF_buffer_type* buffer, const void* bytes, std::uint32_t length)
{
    *buffer = DDF_buffer_type{0, 0};
    return bytes == nullptr ? 0 : DDF_buffer_populate(buffer, bytes, length);
}

DDF_rcode_t32 DDF_buffer_populate(DDF_buffer_type* buffer, const void* bytes, std::uint32_t length)
{
    TSK_mem_free(&buffer->handle);
    buffer->length = 0;
    void* block = TSK_mem_lock(TSK_mem_allocate(length, 3, &buffer->handle));
    if (block == nullptr)
        return 2;
    if (length != 0)
        std::memcpy(block, bytes, length);
    buffer->length = length;
    return 0;
}

namespace
{
DDF_rcode_t32 CopyText(TSK_mem_hndl_type* handle, const char* text, std::uint32_t pool)
{
    const std::size_t length = std::strlen(text);
    if (length >= 0xFFFFFFFFu)
        return 2;
    void* block =
        TSK_mem_lock(TSK_mem_allocate(static_cast<std::uint32_t>(length + 1), pool, handle));
    if (block == nullptr)
        return 2;
    std::memcpy(block, text, length + 1);
    return 0;
}
} // namespace

DDF_rcode_t32 DDF_string_populate(DDF_string_type* string, const char* text)
{
    return CopyText(&string->handle, text, 3);
}

DDF_rcode_t32 DDF_string_free(DDF_string_type* string)
{
    TSK_mem_free(&string->handle);
    return 0;
}

DDF_rcode_t32 DDF_n2kstring_ascii_populate(DDF_n2kstring_type* string, const char* text)
{
    TSK_mem_free(&string->handle);
    string->type = 0;
    return CopyText(&string->handle, text, 1);
}

DDF_rcode_t32 DDF_print_console_clbk(DDF_printer_output_type, std::uint32_t, const char*,
                                     const char*)
{
    return 0;
}

DDF_rcode_t32 DDF_print_iop_clbk(DDF_printer_output_type, std::uint32_t, const char*, const char*)
{
    return 0;
}
