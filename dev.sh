#!/usr/bin/env bash
# Velora's one entry point: installs what is missing, builds, and plays or tests.
#   bash dev.sh play    build and start the game
#   bash dev.sh test    build and run every test
#   bash dev.sh sanitize  build and run every test with AddressSanitizer and UndefinedBehaviorSanitizer
set -euo pipefail
cd "$(dirname "$0")"

install_missing() {
    local missing=()
    while read -r pkg; do
        [[ -z "$pkg" || "$pkg" == \#* ]] && continue
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done < packages
    if ((${#missing[@]})); then
        echo "Installing: ${missing[*]}"
        local sudo=""
        [[ $(id -u) -ne 0 ]] && sudo="sudo"
        $sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

jobs() { nproc 2>/dev/null || echo 4; }

configure() { # configure <dir> [cmake options...]
    local dir=$1
    shift
    cmake -S . -B "$dir" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
}

build() { # build <dir> [cmake options...]
    configure "$@"
    cmake --build "$1" -j "$(jobs)"
}

run_tests() { # run_tests <dir>
    ctest --test-dir "$1" --output-on-failure -j "$(jobs)"
}

case "${1:-}" in
play)
    install_missing
    # Only the game and what it is made from (the painter and the sound synthesiser): no test, no benchmark.
    configure build
    cmake --build build -j "$(jobs)" --target velora
    exec ./build/src/velora
    ;;
test)
    install_missing
    build build
    run_tests build
    ;;
sanitize)
    install_missing
    # Leak reports are off: the toolkit keeps some allocations until exit by design. The build-time tools
    # run instrumented too, so the options hold for the build as well as for the tests.
    export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1
    build build-sanitize -DVELORA_SANITIZE=ON -DVELORA_BENCH=OFF
    run_tests build-sanitize
    ;;
*)
    echo "usage: bash dev.sh play|test|sanitize" >&2
    exit 2
    ;;
esac
