# Cross build for 64-bit ARM Linux (phones such as the PinePhone and the Librem 5) with Debian's
# cross compiler (g++-aarch64-linux-gnu) and the arm64 libraries of multiarch -dev packages
# (dpkg --add-architecture arm64; apt-get install libsdl2-dev:arm64 ...):
#   cmake -S . -B build/arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/Toolchain-arm64.cmake
# scripts/package.sh --arch arm64 does all of it.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(TORNEVIK_TRIPLET aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${TORNEVIK_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${TORNEVIK_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${TORNEVIK_TRIPLET})

# Multiarch puts the target's libraries beside the host's under /, so the sysroot is / and only the
# library folders differ: pkg-config reads the target's .pc files and nothing of the host's.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${TORNEVIK_TRIPLET}/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# The Debian architecture of the package that CPack makes, which would otherwise be this machine's.
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)

# The arm64 programs that CMake and CTest start themselves (googletest's test discovery, a test
# named by its target) run under qemu's user-mode emulation; scripts/test-arm64.sh has the kernel
# start every other one through qemu too.
find_program(TORNEVIK_QEMU NAMES qemu-aarch64-static qemu-aarch64)
if(TORNEVIK_QEMU)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${TORNEVIK_QEMU} -L /)
endif()
