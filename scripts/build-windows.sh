#!/usr/bin/env bash
# Cross-builds the plug-in for Windows on x86-64 with Debian's MinGW-w64 and
# installs the Debian packages it needs with apt-get when missing. The bundles
# land in build-windows/plugin/SarnelChannel_artefacts/Release/:
#   VST3/Norv Audio Sarnel Channel.vst3       Contents/x86_64-win/Norv Audio Sarnel Channel.vst3
#   AAX/Norv Audio Sarnel Channel.aaxplugin   Contents/x64/Norv Audio Sarnel Channel.aaxplugin
#
#   scripts/build-windows.sh           the two bundles
#   scripts/build-windows.sh --tests   the bundles and the test programs that run under Wine
#
# Debian has no MinGW build of libpng and libjpeg: they are built from Debian's
# source packages, fetched with a sources list of this script's own (the
# machine's apt configuration stays as it is), and kept in
# build-windows/third-party between runs.
set -euo pipefail
# A command that fails inside $(...) stops the script too.
shopt -s inherit_errexit
cd "$(dirname "$0")/.."

build=build-windows
third_party="$PWD/$build/third-party"
prefix="$third_party/prefix"
toolchain="$PWD/cmake/MinGW-x86_64.cmake"

tests=OFF
case "$#:${1:-}" in
    0:) ;;
    1:--tests) tests=ON ;;
    *)
        echo "build-windows: unknown option in \"$*\"" >&2
        echo "usage: scripts/build-windows.sh [--tests]" >&2
        exit 2
        ;;
esac

scripts/install-deps.sh g++-mingw-w64-x86-64-posix libz-mingw-w64-dev dpkg-dev binutils-mingw-w64-x86-64 wine wine64

# The deb-src line of the Debian archive the machine installs from: its main
# archive for the release it runs (the security archive may not serve sources).
debianSources()
{
    local codename site keyring=/usr/share/keyrings/debian-archive-keyring.gpg options=""
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    site=$(apt-get indextargets --format '$(SITE) $(RELEASE) $(TARGET_OF)' | awk -v suite="$codename" '$2 == suite && $3 == "deb" { print $1; exit }')

    if [ -z "$site" ]; then
        echo "build-windows: apt has no index of Debian $codename: no archive to fetch sources from" >&2
        echo "build-windows: (apt-get update fetches the indexes of the machine's sources)" >&2
        exit 1
    fi

    [ -f "$keyring" ] && options="[signed-by=$keyring] "
    echo "deb-src ${options}$site $codename main"
}

# apt-get with a sources list, lists and cache of this script's own.
apt="$third_party/apt"
privateApt()
{
    local options=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/sources.list.d"
                   -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache")
    [ "$(id -u)" -eq 0 ] && options+=(-o APT::Sandbox::User=root)
    apt-get "${options[@]}" -qq "$@"
}

# Fetches the lists; the stamp tells when (apt dates the lists themselves by
# the archive's dates).
updateLists()
{
    privateApt update || { echo "build-windows: apt could not fetch the source lists of Debian's archive" >&2; exit 1; }
    touch "$apt/lists.stamp"
}

# Unpacks Debian's source of a package in third-party/src and names its folder
# in $fetched. The lists are fetched when there are none, and once more when a
# fetch fails with lists more than a day old.
fetchSource()
{
    local package=$1
    mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/sources.list.d" "$third_party/src"
    debianSources >"$apt/sources.list"

    [ -f "$apt/lists.stamp" ] || updateLists

    if ! (rm -rf "$third_party/src/$package"[-_]* && cd "$third_party/src" && privateApt source "$package"); then
        if [ -n "$(find "$apt/lists.stamp" -mmin -1440)" ]; then
            echo "build-windows: apt could not fetch the source of $package from Debian's archive" >&2
            exit 1
        fi

        echo "build-windows: the source lists are more than a day old: fetching them again" >&2
        updateLists
        fetchSource "$package"
        return
    fi

    fetched=$(find "$third_party/src" -mindepth 1 -maxdepth 1 -type d -name "$package-*" | sort | tail -n1)
}

# Configures, builds and installs a CMake project of a third-party library into the prefix.
buildLibrary()
{
    local name=$1 source=$2
    shift 2
    cmake -S "$source" -B "$third_party/build/$name" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DNORV_MINGW_PREFIX="$prefix" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >/dev/null
    cmake --build "$third_party/build/$name" -j"$(nproc)" >/dev/null
    cmake --install "$third_party/build/$name" >/dev/null
}

if [ ! -f "$prefix/lib/libpng16.a" ]; then
    echo "build-windows: building libpng from Debian's source"
    fetchSource libpng1.6
    buildLibrary libpng "$fetched" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
    # Linked statically, libpng needs zlib after it on the command line: a
    # plain requirement puts it there, where the private one would not count.
    sed -i 's/^Requires.private: zlib$/Requires: zlib/' "$prefix/lib/pkgconfig/libpng16.pc"
fi

if [ ! -f "$prefix/lib/libjpeg.a" ]; then
    echo "build-windows: building libjpeg-turbo from Debian's source"
    fetchSource libjpeg-turbo
    # No SIMD code: the plug-in never decodes a JPEG, and it would need nasm.
    buildLibrary libjpeg "$fetched" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF
    # JUCE's JPEG code reads libjpeg's internal header, and includes jpeglib.h
    # after <windows.h>, whose own "boolean" would otherwise hide libjpeg's.
    cp "$fetched/jpegint.h" "$prefix/include/"
    sed -i '/^#ifndef __RPCNDR_H__/,/^#endif/{/^#ifndef __RPCNDR_H__/d;/^#endif/d}' "$prefix/include/jconfig.h"
fi

cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DNORV_MINGW_PREFIX="$prefix" \
    -DJUCE_DIR="$(dirname "$(dpkg -L juce-modules-source | grep -m1 '/JUCEConfig.cmake$')")" \
    -DCMAKE_BUILD_TYPE=Release -DNORV_BUILD_TESTS="$tests"
cmake --build "$build" -j"$(nproc)"

# What a host sees of each module: its exported names, exactly, and the DLLs
# it needs, which must all be Windows' own.
systemDlls="advapi32 comdlg32 d2d1 dwrite dxgi gdi32 imm32 kernel32 msvcrt ole32 oleaut32 opengl32 rpcrt4 shell32 shlwapi user32 version wininet winmm ws2_32 wsock32"

checkModule()
{
    local dll=$1 expected=$2 exports imports
    [ -f "$dll" ] || { echo "build-windows: $dll was not built" >&2; exit 1; }

    exports=$(x86_64-w64-mingw32-objdump -p "$dll" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' | awk '/^\t\[/ { print $NF }' | sort | xargs)
    if [ "$exports" != "$expected" ]; then
        echo "build-windows: $dll exports \"$exports\", not \"$expected\"" >&2
        exit 1
    fi

    imports=$(x86_64-w64-mingw32-objdump -p "$dll" | awk '/DLL Name:/ { print tolower($3) }' | sort -u)
    for import in $imports; do
        if ! [[ " $systemDlls " == *" ${import%.dll} "* ]]; then
            echo "build-windows: $dll needs $import, which is not part of Windows" >&2
            exit 1
        fi
    done

    echo "build-windows: $dll: exports $exports; imports $(echo $imports)"
}

artefacts="$build/plugin/SarnelChannel_artefacts/Release"
product="Norv Audio Sarnel Channel"
checkModule "$artefacts/VST3/$product.vst3/Contents/x86_64-win/$product.vst3" "ExitDll GetPluginFactory InitDll"
checkModule "$artefacts/AAX/$product.aaxplugin/Contents/x64/$product.aaxplugin" \
    "ACFCanUnloadNow ACFGetClassFactory ACFGetSDKVersion ACFRegisterComponent ACFRegisterPlugin ACFShutdown ACFStartup"
