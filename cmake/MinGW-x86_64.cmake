# Cross-compiling for Windows on x86-64 with Debian's MinGW-w64 compilers, in
# the posix thread model (std::thread and std::mutex on winpthreads).
#
# The modules and test programs link the C and C++ runtimes and every library
# statically, so that a module needs nothing beside it but Windows' own DLLs.
# Libraries come from the MinGW root and from NORV_MINGW_PREFIX, the folder
# where scripts/build-windows.sh installs the ones it builds.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(norv_mingw_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${norv_mingw_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${norv_mingw_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${norv_mingw_triple}-windres)

# The toolchain is read again for every check CMake compiles.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES NORV_MINGW_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/${norv_mingw_triple} ${NORV_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} "${NORV_MINGW_PREFIX}/lib/pkgconfig:/usr/${norv_mingw_triple}/lib/pkgconfig")

# -static also makes a bare -lz (Debian's JUCE configuration adds one) take
# libz.a rather than the import library of zlib1.dll.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -static)
set(CMAKE_MODULE_LINKER_FLAGS_INIT -static)

# Only static archives, never import libraries: read after the platform's own
# list of library suffixes, which this replaces.
set(CMAKE_USER_MAKE_RULES_OVERRIDE ${CMAKE_CURRENT_LIST_DIR}/MinGWStaticLibraries.cmake)
