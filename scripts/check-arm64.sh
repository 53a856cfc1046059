#!/usr/bin/env bash
# Builds the tree for aarch64 Linux with Debian's cross compiler and runs it here under qemu's
# user-mode emulator: the headless game, an offscreen screenshot and the whole test suite; then
# compares the resources the cross build packed with those a native build writes.
#
# The arm64 libraries come from Debian's arm64 packages, downloaded with an apt state of their own
# under the build folder and unpacked there into a sysroot: nothing is installed for arm64 and the
# machine's package architectures stay as they are. Only the cross compiler and qemu are installed
# on the machine (scripts/arm64-packages.txt).
#
# Then every source is checked against clang and LLVM's C++ library, the pair the Android NDK
# compiles with (syntax only, with the tree's warnings as errors), and last what of the Android
# project can be checked without the NDK (scripts/check-android-project.sh).
#
#   scripts/check-arm64.sh [BUILD_DIR]      (default build/arm64; JOBS=3 by default)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=scripts/arm64-apt.sh
source "$root/scripts/arm64-apt.sh"
build="$(realpath -m "${1:-$root/build/arm64}")"
jobs="${JOBS:-3}"
sysroot="$build/sysroot"
apt_dir="$build/apt"
start=$SECONDS
phase_start=$SECONDS

phase() {
    echo "== $1 (previous step: $((SECONDS - phase_start)) s)"
    phase_start=$SECONDS
}

# The arm64 packages the build and the tests need: the engine's libraries with their headers, the
# tests' framework, and the software renderer the offscreen screenshot draws with.
arm64_packages=(
    libsdl2-dev libgles-dev libegl-dev libbullet-dev librecast-dev libopenal-dev libsqlite3-dev
    nlohmann-json3-dev libtweeny-dev libcurl4-openssl-dev libstb-dev libfmt-dev libcli11-dev
    libglm-dev libzip-dev libvorbis-dev libgtest-dev libgmock-dev libegl-mesa0 libgl1-mesa-dri libc6-dev
)

phase "host packages"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/install-deps.sh" "$root/scripts/arm64-packages.txt"

phase "arm64 sysroot"
mkdir -p "$build"
wanted="${arm64_packages[*]}"
if [ "$(cat "$sysroot/.packages" 2>/dev/null)" != "$wanted" ]; then
    rm -rf "$sysroot" "$apt_dir"
    mkdir -p "$sysroot"
    arm64_apt "$apt_dir" 'APT::Install-Recommends "false";'
    apt-get -qq -y --download-only install "${arm64_packages[@]}" >"$apt_dir/download.log"
    unset APT_CONFIG
    debs=("$apt_dir"/cache/archives/*.deb)
    for deb in "${debs[@]}"; do
        dpkg-deb -x "$deb" "$sysroot"
    done
    # Links that point at an absolute path are meant inside the sysroot.
    find "$sysroot" -type l -lname '/*' | while read -r link; do
        ln -sfn "$sysroot$(readlink "$link")" "$link"
    done
    rm -rf "$apt_dir/cache/archives"
    echo "$wanted" >"$sysroot/.packages"
    echo "sysroot: $(du -sh "$sysroot" | cut -f1) from ${#debs[@]} arm64 packages"
fi

phase "cross build"
export NR_ARM64_SYSROOT="$sysroot"
# ccache's base_dir makes the compiler print the sysroot's folders as relative paths, which CMake
# resolves against another folder: it then passes the sysroot's include folder again, in front of
# the compiler's own, and the C library's headers mix. No rewriting here.
export CCACHE_BASEDIR=
cmake -S "$root" -B "$build/tree" -G Ninja --toolchain "$root/cmake/Arm64LinuxToolchain.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DNR_SANITIZE=OFF -DNR_BUILD_TESTS=ON -DNR_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS=-Wno-psabi >/dev/null
cmake --build "$build/tree" -j "$jobs"
if file "$build/tree/app/nightrun" | grep -q 'ARM aarch64'; then
    echo "nightrun: $(file -b "$build/tree/app/nightrun" | cut -d, -f1-2)"
else
    echo "nightrun is not an aarch64 program" >&2
    exit 1
fi

run() { qemu-aarch64-static -L "$sysroot" "$@"; }
export ALSOFT_DRIVERS=null
# Mesa's software renderer starts a thread per core for each window; under emulation more threads
# than the check's jobs only contend (the screenshot took 10 minutes with 15 and 6.5 with 6).
export LP_NUM_THREADS="$jobs"

phase "headless game from the archive"
# The live object tree after the run shows the map was loaded from the archive and played.
run "$build/tree/app/nightrun" --headless --seed 1 --map 0 --play 0 --seconds 10 --dump-scene \
    --resources "$build/tree/resources.zip" --data-dir "$build/run-data" \
    >"$build/headless-scene.json" 2>"$build/headless.log"
python3 - "$build/headless-scene.json" <<'EOF'
import json, sys
tree = json.load(open(sys.argv[1]))
def walk(o):
    yield o
    for child in o.get("children", []):
        yield from walk(child)
names = {o["name"] for top in tree["objects"] for o in walk(top)}
count = sum(1 for top in tree["objects"] for _ in walk(top))
missing = {"Map_0", "Player", "GameManager"} - names
if tree["scene"] != "GameScene" or missing:
    sys.exit(f"the headless run ended in {tree['scene']} without {sorted(missing)}")
print(f"headless: 10 s of map 0 played in {tree['scene']}, {count} live objects")
EOF

phase "screenshot"
SDL_VIDEODRIVER=offscreen run "$build/tree/app/nightrun" --seed 1 --map 0 \
    --play 0 --fixed-step --screenshot "$build/arm64-screenshot.png" --at 2 --data-dir "$build/run-data" \
    >"$build/screenshot.log" 2>&1
ls -l "$build/arm64-screenshot.png"

phase "resources against a native build's"
# The host build of the content generators writes the same resources natively, beside its tools:
# every file it writes must be in the cross build's resources with the same bytes. (The cross
# build also copies in files of the build machine's, the font and the certificates.)
cmake --build "$build/tree/host-tools" --target nr_resource_archive >/dev/null
hashes() { (cd "$1" && find . -type f | LC_ALL=C sort | xargs sha256sum | LC_ALL=C sort); }
hashes "$build/tree/host-tools/resources" >"$build/resources-native.txt"
hashes "$build/tree/resources" >"$build/resources-cross.txt"
LC_ALL=C comm -23 "$build/resources-native.txt" "$build/resources-cross.txt" >"$build/resources.diff"
if [ -s "$build/resources.diff" ]; then
    echo "the cross build's resources differ from the native build's in:" >&2
    head -n 20 "$build/resources.diff" >&2
    exit 1
fi
echo "$(wc -l <"$build/resources-native.txt") generated resource files, byte for byte the native build's" \
    "($(wc -l <"$build/resources-cross.txt") files in all)"

# The two long checks both run; either failing fails the check.
failed=()
phase "test suite under qemu"
# A death test of gtest's threadsafe style runs its program again through /proc/self/exe, which
# qemu's user-mode emulator cannot start without binfmt (which would change the machine): that
# one is left to the native run.
reexecuting='^AudioDeviceDeathTest\.'
if ! ctest --test-dir "$build/tree" -j "$jobs" -E "$reexecuting" --output-on-failure --timeout 1500 \
    >"$build/ctest.log" 2>&1; then
    sed -n '/The following tests FAILED/,$p' "$build/ctest.log" >&2
    failed+=("the test suite")
fi
grep -E 'tests passed' "$build/ctest.log" || true
echo "left to the native run, as they start their own program again:" \
    "$(ctest --test-dir "$build/tree" -N -R "$reexecuting" | sed -n 's/^ *Test *#[0-9]*: //p' | tr '\n' ' ')"

phase "libc++ syntax pass"
# Configured only: clang and LLVM's C++ library, as the NDK compiles; every source checked.
cmake -S "$root" -B "$build/syntax" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS=-stdlib=libc++ -DCMAKE_BUILD_TYPE=Release -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON \
    -DCMAKE_C_COMPILER_LAUNCHER= -DCMAKE_CXX_COMPILER_LAUNCHER= -DNR_BUILD_BENCH=OFF >/dev/null
if ! python3 "$root/scripts/libcxx-syntax.py" "$build/syntax" "$jobs" >"$build/syntax.log"; then
    cat "$build/syntax.log" >&2
    failed+=("the libc++ syntax pass")
fi
tail -n 1 "$build/syntax.log"

phase "Android project"
if ! bash "$root/scripts/check-android-project.sh" "$build/android"; then
    failed+=("the Android project's check")
fi

phase "done"
if [ ${#failed[@]} -gt 0 ]; then
    echo "check-arm64 failed (${failed[*]}) after $((SECONDS - start)) s" >&2
    exit 1
fi
echo "check-arm64 passed in $((SECONDS - start)) s"
