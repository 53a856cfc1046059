#!/usr/bin/env bash
# Fetches the arm64 builds of the shared libraries a phone package carries, for bench_package to
# measure: the Debian packages that hold the given host libraries, plus the TLS library the phone's
# web client is built on (mbedTLS: see cmake/NrAndroidDeps.cmake). Each package is downloaded with
# an apt state of its own under OUT_DIR and unpacked there with dpkg-deb; nothing is installed and
# the machine's package architectures stay as they are.
#
#   scripts/phone-libraries.sh OUT_DIR HOST_LIBRARY...
#
# Unpacks into OUT_DIR/root and writes OUT_DIR/packages.txt (the packages, one a line, as
# NAME VERSION). A second run with the same packages does nothing.
set -euo pipefail
# shellcheck source=scripts/arm64-apt.sh
source "$(dirname "${BASH_SOURCE[0]}")/arm64-apt.sh"
if [ $# -lt 1 ]; then
    echo "usage: $0 OUT_DIR HOST_LIBRARY..." >&2
    exit 2
fi
out="$(realpath -m "$1")"
shift
apt_dir="$out/apt"
root="$out/root"

# mbedTLS: the TLS, X.509 and crypto libraries.
packages=(libmbedtls14 libmbedx509-1 libmbedcrypto7)
for lib in "$@"; do
    owner="$(dpkg-query -S "$(readlink -f "$lib")" 2>/dev/null | head -n 1 | cut -d: -f1)" || true
    if [ -z "$owner" ]; then
        echo "phone-libraries: no Debian package holds $lib" >&2
        exit 1
    fi
    packages+=("$owner")
done
mapfile -t packages < <(printf '%s\n' "${packages[@]}" | LC_ALL=C sort -u)
wanted="${packages[*]}"
if [ "$(cat "$out/.wanted" 2>/dev/null)" = "$wanted" ] && [ -s "$out/packages.txt" ]; then
    exit 0
fi

rm -rf "$apt_dir" "$root" "$out/.wanted" "$out/packages.txt"
mkdir -p "$apt_dir/debs" "$root"
arm64_apt "$apt_dir" 'APT::Sandbox::User "root";'
# The same versions as the host's, where the host has the package.
versioned=()
for p in "${packages[@]}"; do
    v="$(dpkg-query -W -f='${Version}' "$p" 2>/dev/null || true)"
    if [ -n "$v" ] && apt-cache show "$p=$v" >/dev/null 2>&1; then
        versioned+=("$p=$v")
    else
        versioned+=("$p")
    fi
done
(cd "$apt_dir/debs" && apt-get -qq download "${versioned[@]}")
for deb in "$apt_dir"/debs/*.deb; do
    dpkg-deb -x "$deb" "$root"
    dpkg-deb -f "$deb" Package Version | paste -sd' ' | sed 's/Package: //; s/ Version: / /' >>"$out/packages.txt"
done
rm -rf "$apt_dir/debs" "$apt_dir/cache"
echo "$wanted" >"$out/.wanted"
