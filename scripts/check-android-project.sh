#!/usr/bin/env bash
# Checks what of the Android build can be checked without the NDK and SDK: the manifest is
# well-formed and asks for what the game needs (OpenGL ES 3.0, landscape, fullscreen), every
# Gradle script parses, and the android-arm64 preset stops with its message where no NDK is set
# (the test AndroidBuild.NamesWhatIsMissing covers the toolchain's and the source trees' stops).
#
#   scripts/check-android-project.sh WORK_DIR      (WORK_DIR: a scratch folder of its own)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
work="$(realpath -m "$1")"
mkdir -p "$work"
failures=0
fail() {
    echo "android project: $1" >&2
    failures=$((failures + 1))
}

manifest="$root/android/app/src/main/AndroidManifest.xml"
if xmllint --noout "$manifest"; then
    # The attributes are in the android namespace; local names keep the paths short.
    attribute() { xmllint --xpath "string(//*[local-name()='$1']/@*[local-name()='$2'])" "$manifest"; }
    gl_feature="//*[local-name()='uses-feature'][@*[local-name()='glEsVersion']]"
    [ "$(xmllint --xpath "string($gl_feature/@*[local-name()='glEsVersion'])" "$manifest")" = 0x00030000 ] &&
        [ "$(xmllint --xpath "string($gl_feature/@*[local-name()='required'])" "$manifest")" = true ] ||
        fail "the manifest does not require OpenGL ES 3.0"
    case "$(attribute activity screenOrientation)" in
    landscape | sensorLandscape | userLandscape) ;;
    *) fail "the activity is not landscape only" ;;
    esac
    [[ "$(attribute application theme)" == *Fullscreen* ]] || fail "the application's theme is not fullscreen"
else
    fail "the manifest is not well-formed XML"
fi

# Syntax only: the scripts' meaning needs the Android plugin, which is not at hand here.
if [ -z "${JAVA_HOME:-}" ] || [ ! -x "$JAVA_HOME/bin/java" ]; then
    JAVA_HOME="$(dirname "$(dirname "$(readlink -f "$(command -v java)")")")"
    export JAVA_HOME
fi
cat >"$work/ParseOnly.groovy" <<'EOF'
import org.codehaus.groovy.control.CompilationFailedException
import org.codehaus.groovy.control.CompilationUnit
import org.codehaus.groovy.control.Phases

int failed = 0
args.each { path ->
    def unit = new CompilationUnit()
    unit.addSource(new File(path))
    try {
        unit.compile(Phases.CONVERSION)
    } catch (CompilationFailedException e) {
        System.err.println(e.message)
        failed++
    }
}
System.exit(failed ? 1 : 0)
EOF
mapfile -t scripts < <(cd "$root" && git ls-files 'android/*.gradle')
if ! (cd "$root" && groovy "$work/ParseOnly.groovy" "${scripts[@]}" 2> >(grep -v '^WARNING' >&2)); then
    fail "a Gradle script does not parse"
fi

if (cd "$root" && env -u ANDROID_NDK_HOME -u ANDROID_NDK_ROOT \
    cmake --preset android-arm64 -B "$work/preset" >"$work/preset.log" 2>&1); then
    fail "the android-arm64 preset configured without an NDK"
elif ! tr -s ' \n' ' ' <"$work/preset.log" | grep -q 'needs the Android NDK'; then
    fail "the android-arm64 preset failed without saying that it needs the NDK (see $work/preset.log)"
fi

if [ "$failures" -gt 0 ]; then
    exit 1
fi
echo "android project: manifest (GLES 3.0 required, landscape, fullscreen), ${#scripts[@]} Gradle scripts" \
    "parsed, the preset stops at the missing NDK"
