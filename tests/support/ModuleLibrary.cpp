/*
 * Loads a plug-in library with the platform loader and keeps its handle, recording the loader's
 * message when loading fails. Lookups and the process check go through the same handle and path
 * conversion, and unload clears the handle so that the destructor's own unload does nothing after
 * an explicit one.
 */
#include "ModuleLibrary.h"

#if defined(_WIN32)
    #include <windows.h>
#else
    #include <dlfcn.h>
#endif

namespace
{
#if defined(_WIN32)
std::wstring windowsPath (const std::string& utf8Path)
{
    // With a length of -1 the count includes the closing null, so "a/b" gives 4, and the resize
    // below trims the string back to 3.
    const auto length = MultiByteToWideChar (CP_UTF8, 0, utf8Path.c_str(), -1, nullptr, 0);
    std::wstring path ((size_t) length, L'\0');
    MultiByteToWideChar (CP_UTF8, 0, utf8Path.c_str(), -1, path.data(), length);
    path.resize ((size_t) length - 1);

    for (auto& c : path)
        if (c == L'/')
            c = L'\\';

    return path;
}

std::string lastErrorText()
{
    const auto error = GetLastError();
    char* text = nullptr;
    // The system allocates the text, which LocalFree releases; when no message exists the text
    // stays null and only the number is reported.
    FormatMessageA (FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                    nullptr, error, 0, reinterpret_cast<char*> (&text), 0, nullptr);
    std::string message = "error " + std::to_string (error) + (text != nullptr ? ": " + std::string (text) : std::string());
    LocalFree (text);

    while (! message.empty() && (message.back() == '\n' || message.back() == '\r'))
        message.pop_back();

    return message;
}
#endif
}

ModuleLibrary::ModuleLibrary (const std::string& path)
{
#if defined(_WIN32)
    handle = LoadLibraryW (windowsPath (path).c_str());
    if (handle == nullptr)
        loaderFailure = lastErrorText();
#else
    // RTLD_NOW resolves every symbol now, so an unresolved one fails here with dlerror's text
    // rather than at a later call.
    handle = dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        loaderFailure = dlerror();
#endif
}

ModuleLibrary::~ModuleLibrary()
{
    unload();
}

void* ModuleLibrary::symbol (const char* name) const
{
    if (handle == nullptr)
        return nullptr;

#if defined(_WIN32)
    return reinterpret_cast<void*> (GetProcAddress (static_cast<HMODULE> (handle), name));
#else
    return dlsym (handle, name);
#endif
}

void ModuleLibrary::unload()
{
    if (handle == nullptr)
        return;

#if defined(_WIN32)
    FreeLibrary (static_cast<HMODULE> (handle));
#else
    dlclose (handle);
#endif
    handle = nullptr;
}

bool ModuleLibrary::isInProcess (const std::string& path)
{
#if defined(_WIN32)
    HMODULE module = nullptr;
    // The reference count is left unchanged, so the check does not keep the library loaded.
    return GetModuleHandleExW (GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, windowsPath (path).c_str(), &module) != 0;
#else
    // RTLD_NOLOAD loads nothing: a handle comes back only if the library is already in, and the
    // dlclose drops the reference this call added.
    auto* handle = dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);

    if (handle == nullptr)
        return false;

    dlclose (handle);
    return true;
#endif
}
