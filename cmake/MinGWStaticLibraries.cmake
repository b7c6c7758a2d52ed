# Read by CMake after the platform's settings when cross-compiling with
# MinGW-x86_64.cmake: find_library and pkg-config imports take static
# archives only, so that no DLL of a library comes into a module's imports.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
