# The two commands of the README, and the benchmarks. Each installs what is missing first.
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: deps run test bench build-dev build-release format clean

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

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build
