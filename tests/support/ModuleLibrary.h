#pragma once

#include <string>

// A plug-in module loaded with the platform's own loader, as a host loads one:
// the one place where the test hosts differ between platforms in how they
// load, look up and unload a library, and in how they hear why a module did
// not load.
class ModuleLibrary
{
public:
    explicit ModuleLibrary (const std::string& path);
    ~ModuleLibrary();

    ModuleLibrary (const ModuleLibrary&) = delete;
    ModuleLibrary& operator= (const ModuleLibrary&) = delete;

    bool isLoaded() const noexcept { return handle != nullptr; }

    // The loader's handle of the library, which some entry calls take.
    void* nativeHandle() const noexcept { return handle; }

    // The loader's own words when the library did not load; empty otherwise.
    const std::string& failure() const noexcept { return loaderFailure; }

    // An exported symbol; null when the library does not export it or is not loaded.
    void* symbol (const char* name) const;

    void unload();

    // True while the process has the library loaded.
    static bool isInProcess (const std::string& path);

private:
    void* handle = nullptr;
    std::string loaderFailure;
};
