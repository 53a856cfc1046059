# Sourced by the scripts that fetch Debian's arm64 packages without installing them.
#
#   arm64_apt DIR [APT_OPTION_LINE...]
#
# Sets up in DIR an apt of this machine's sources and keys that sees arm64 as its only
# architecture and an empty package list (so it fetches every package the wanted ones need), adds
# the given option lines to its configuration, exports it as APT_CONFIG and updates its lists. The
# machine's own apt state and package architectures are left as they are.
arm64_apt() {
    local dir="$1"
    shift
    mkdir -p "$dir/state/lists/partial" "$dir/cache/archives/partial"
    : >"$dir/state/status"
    {
        echo 'APT::Architecture "arm64";'
        echo 'APT::Architectures { "arm64"; };'
        if [ $# -gt 0 ]; then printf '%s\n' "$@"; fi
        echo "Dir::State \"$dir/state\";"
        echo "Dir::State::status \"$dir/state/status\";"
        echo "Dir::Cache \"$dir/cache\";"
    } >"$dir/apt.conf"
    export APT_CONFIG="$dir/apt.conf"
    apt-get -qq update
}
