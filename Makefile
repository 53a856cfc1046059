# The two commands of the README, and the benchmarks. Each installs what is missing first.
JOBS ?= $(shell nproc)
ARGS ?=
# Seconds each fuzzer runs for in `make fuzz`.
FUZZ_SECONDS ?= 60

.PHONY: deps run test bench fuzz check-arm64 build-dev build-release format format-check clean

deps:
	@bash scripts/install-deps.sh

build-release: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

build-dev: deps
	cmake --preset dev >/dev/null
	cmake --build --preset dev -j $(JOBS)

run: build-release
	./build/release/app/nightrun $(ARGS)

test: build-dev
	ctest --preset dev -j $(JOBS)

bench: build-release
	@set -e; for b in build/release/bench/*/bench_*; do echo "== $$b"; $$b; done

# The fuzzers: clang and libFuzzer are installed here only, from their own list, not by CI.
fuzz:
	@bash scripts/install-deps.sh scripts/fuzz-packages.txt
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)
	@bash scripts/run-fuzzers.sh $(FUZZ_SECONDS)

# The tree built for aarch64 and run under qemu: not part of `make test` (see the README).
check-arm64:
	@JOBS=$(JOBS) bash scripts/check-arm64.sh

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

format-check: deps
	git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror

clean:
	rm -rf build
