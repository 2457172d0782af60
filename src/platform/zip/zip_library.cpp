// The libzip functions the program calls, each handing over to libzip
// itself, which is opened the first time one of them is called.
//
// Linked as a shared library, libzip would be loaded at every start-up with
// the libraries it needs in turn (libcrypto above all, for encrypted
// archives the program never writes): some 1.5 MB of memory before the main
// window shows, for archives that only opening, saving or generating a
// record touches.

#include "zip_library.h"

#include <zip.h>

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

// Holds one pointer for each libzip function the wrappers below hand over to. The constructor
// fills them all from the library opened with dlopen, and zipLibrary keeps the single instance.
struct ZipLibrary {
// X-macro list. Each X(name) is expanded once to declare the pointer and once to resolve it, so a
// name added here gets both. Callers reach the function only through an extern "C" wrapper written
// below, and the name must be exported by the library, or the first zip call aborts.
#define QUILLANE_ZIP_FUNCTIONS(X)                                                                                    \
    X(zip_close)                                                                                                     \
    X(zip_discard)                                                                                                   \
    X(zip_error_fini)                                                                                                \
    X(zip_error_init)                                                                                                \
    X(zip_error_init_with_code)                                                                                      \
    X(zip_error_set)                                                                                                 \
    X(zip_error_strerror)                                                                                            \
    X(zip_error_to_data)                                                                                             \
    X(zip_fclose)                                                                                                    \
    X(zip_file_add)                                                                                                  \
    X(zip_file_attributes_init)                                                                                      \
    X(zip_file_get_external_attributes)                                                                              \
    X(zip_file_strerror)                                                                                             \
    X(zip_fopen_index)                                                                                               \
    X(zip_fread)                                                                                                     \
    X(zip_get_num_entries)                                                                                           \
    X(zip_open)                                                                                                      \
    X(zip_open_from_source)                                                                                          \
    X(zip_source_buffer_create)                                                                                      \
    X(zip_source_close)                                                                                              \
    X(zip_source_error)                                                                                              \
    X(zip_source_free)                                                                                               \
    X(zip_source_function)                                                                                           \
    X(zip_source_keep)                                                                                               \
    X(zip_source_open)                                                                                               \
    X(zip_source_read)                                                                                               \
    X(zip_source_stat)                                                                                               \
    X(zip_stat_index)                                                                                                \
    X(zip_stat_init)                                                                                                 \
    X(zip_strerror)

// The pointer takes the type zip.h declares for the function, so each call through it is checked
// against libzip's own prototype.
#define QUILLANE_ZIP_POINTER(name) decltype(&::name) name = nullptr;
    QUILLANE_ZIP_FUNCTIONS(QUILLANE_ZIP_POINTER)
#undef QUILLANE_ZIP_POINTER

    ZipLibrary()
    {
        // Kept open for the rest of the process, like a linked library.
        void* handle = dlopen(QUILLANE_LIBZIP_SONAME, RTLD_NOW | RTLD_LOCAL);
        // RTLD_NOW binds every symbol the library needs at load time, so a missing dependency
        // fails here rather than at some later call. RTLD_LOCAL keeps libzip's symbols from
        // resolving references of libraries loaded afterwards.
        if (!handle)
            fail(dlerror());
// dlsym on this handle searches libzip and its dependencies, not the executable, so it finds
// libzip's function and not the wrapper of the same name in this program. Any name it cannot find
// ends the process through fail, with that name in the message.
#define QUILLANE_ZIP_RESOLVE(name)                                                                                   \
    name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name));                                                \
    if (!name)                                                                                                       \
        fail(#name);
        QUILLANE_ZIP_FUNCTIONS(QUILLANE_ZIP_RESOLVE)
#undef QUILLANE_ZIP_RESOLVE
    }

    // A program installed without the library it was built with cannot go
    // on, as it could not have started had the library been linked.
    [[noreturn]] static void fail(const char* what)
    {
        // The parentheses hold either dlerror's text or the name of the function that could not be
        // found.
        std::fprintf(stderr, "No se puede cargar la biblioteca %s (%s).\n", QUILLANE_LIBZIP_SONAME, what);
        // abort, not exit: no static destructors or atexit handlers run, and the process ends with
        // SIGABRT.
        std::abort();
    }
};

// Every wrapper goes through here, so whichever zip function is called first is the one that opens
// the library.
const ZipLibrary& zipLibrary()
{
    // A function-local static is initialised exactly once, even under concurrent first calls. If
    // preloadZipLibrary runs on its own thread while another thread makes a zip call, one of them
    // opens the library and the other waits for it to finish. An abort in the constructor leaves
    // nothing to retry.
    static const ZipLibrary library;  // thread-safe first use
    return library;
}

}  // namespace

// Only forces the opening; the reference returned is discarded. Once the library is open, a
// further call costs just the static's guard check.
void preloadZipLibrary()
{
    zipLibrary();
}

extern "C" {

int zip_close(zip_t* a) { return zipLibrary().zip_close(a); }
void zip_discard(zip_t* a) { zipLibrary().zip_discard(a); }
void zip_error_fini(zip_error_t* a) { zipLibrary().zip_error_fini(a); }
void zip_error_init(zip_error_t* a) { zipLibrary().zip_error_init(a); }
void zip_error_init_with_code(zip_error_t* a, int b) { zipLibrary().zip_error_init_with_code(a, b); }
void zip_error_set(zip_error_t* a, int b, int c) { zipLibrary().zip_error_set(a, b, c); }
const char* zip_error_strerror(zip_error_t* a) { return zipLibrary().zip_error_strerror(a); }
zip_int64_t zip_error_to_data(const zip_error_t* a, void* b, zip_uint64_t c)
{
    return zipLibrary().zip_error_to_data(a, b, c);
}
int zip_fclose(zip_file_t* a) { return zipLibrary().zip_fclose(a); }
zip_int64_t zip_file_add(zip_t* a, const char* b, zip_source_t* c, zip_flags_t d)
{
    return zipLibrary().zip_file_add(a, b, c, d);
}
void zip_file_attributes_init(zip_file_attributes_t* a) { zipLibrary().zip_file_attributes_init(a); }
int zip_file_get_external_attributes(zip_t* a, zip_uint64_t b, zip_flags_t c, zip_uint8_t* d, zip_uint32_t* e)
{
    return zipLibrary().zip_file_get_external_attributes(a, b, c, d, e);
}
const char* zip_file_strerror(zip_file_t* a) { return zipLibrary().zip_file_strerror(a); }
zip_file_t* zip_fopen_index(zip_t* a, zip_uint64_t b, zip_flags_t c) { return zipLibrary().zip_fopen_index(a, b, c); }
zip_int64_t zip_fread(zip_file_t* a, void* b, zip_uint64_t c) { return zipLibrary().zip_fread(a, b, c); }
zip_int64_t zip_get_num_entries(zip_t* a, zip_flags_t b) { return zipLibrary().zip_get_num_entries(a, b); }
zip_t* zip_open(const char* a, int b, int* c) { return zipLibrary().zip_open(a, b, c); }
zip_t* zip_open_from_source(zip_source_t* a, int b, zip_error_t* c) { return zipLibrary().zip_open_from_source(a, b, c); }
zip_source_t* zip_source_buffer_create(const void* a, zip_uint64_t b, int c, zip_error_t* d)
{
    return zipLibrary().zip_source_buffer_create(a, b, c, d);
}
int zip_source_close(zip_source_t* a) { return zipLibrary().zip_source_close(a); }
zip_error_t* zip_source_error(zip_source_t* a) { return zipLibrary().zip_source_error(a); }
void zip_source_free(zip_source_t* a) { zipLibrary().zip_source_free(a); }
zip_source_t* zip_source_function(zip_t* a, zip_source_callback b, void* c)
{
    return zipLibrary().zip_source_function(a, b, c);
}
// zip_source_keep and zip_source_free both reach libzip itself, so the reference counting of a
// source stays entirely inside the library.
void zip_source_keep(zip_source_t* a) { zipLibrary().zip_source_keep(a); }
int zip_source_open(zip_source_t* a) { return zipLibrary().zip_source_open(a); }
zip_int64_t zip_source_read(zip_source_t* a, void* b, zip_uint64_t c) { return zipLibrary().zip_source_read(a, b, c); }
int zip_source_stat(zip_source_t* a, zip_stat_t* b) { return zipLibrary().zip_source_stat(a, b); }
int zip_stat_index(zip_t* a, zip_uint64_t b, zip_flags_t c, zip_stat_t* d) { return zipLibrary().zip_stat_index(a, b, c, d); }
void zip_stat_init(zip_stat_t* a) { zipLibrary().zip_stat_init(a); }
const char* zip_strerror(zip_t* a) { return zipLibrary().zip_strerror(a); }

// Variadic, so it cannot be handed over; it only joins the commands' bits,
// with the macro libzip's header gives for one command.
zip_int64_t zip_source_make_command_bitmap(zip_source_cmd_t first, ...)
{
    // The first command is named, so it is ORed in without any check. Example: (ZIP_SOURCE_OPEN,
    // ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, -1) starts with OPEN's bit, then the loop adds READ and
    // CLOSE and stops at -1.
    zip_int64_t bitmap = ZIP_SOURCE_MAKE_COMMAND_BITMASK(first);
    va_list commands;
    va_start(commands, first);
    // The loop reads the remaining arguments back as int and stops at the first negative one, so a
    // caller that leaves out the negative terminator makes va_arg read past the arguments given.
    for (int command = va_arg(commands, int); command >= 0; command = va_arg(commands, int))
        bitmap |= ZIP_SOURCE_MAKE_COMMAND_BITMASK(command);
    va_end(commands);
    return bitmap;
}

}  // extern "C"
