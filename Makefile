# `make run` and `make test` set up everything on a fresh Debian machine.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
SANITIZE ?= OFF
WERROR ?= $(if $(CI),ON,OFF)
DEBUG_INFO ?= ON
# Sources compiled in batches: ON or OFF (docs/building.md).
UNITY ?= OFF
# Benchmarks: ON (optimized), CHECK (compiled without optimization, to prove they build) or OFF.
BENCH ?= ON
# Test programs run in shards of their tests: ON or OFF (docs/building.md).
SHARDS ?= OFF
# gcc (the system's g++) or clang (Debian's clang 16, which the sanitizer and fuzz builds use).
COMPILER ?= gcc
FUZZ ?= OFF
JOBS ?= $(shell nproc)
BUILD_TARGET ?= all
TEST_LABEL ?=
# `make fuzz`: seconds each fuzz target runs.
SECONDS ?= 60
FUZZ_DIR ?= build-fuzz
APP := $(BUILD_DIR)/app/kelvane

PREFIX ?= /usr/local

COMPILERS_gcc :=
COMPILERS_clang := CC=clang-16 CXX=clang++-16

.PHONY: deps configure build test run bench fuzz install package clean

deps:
	./scripts/install-deps.sh

configure: deps
	$(COMPILERS_$(COMPILER)) cmake -S . -B $(BUILD_DIR) -G Ninja \
	  -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
	  -DKELVANE_SANITIZE=$(SANITIZE) \
	  -DKELVANE_FUZZ=$(FUZZ) \
	  -DKELVANE_DEBUG_INFO=$(DEBUG_INFO) \
	  -DKELVANE_UNITY=$(UNITY) \
	  -DKELVANE_TEST_SHARDS=$(SHARDS) \
	  -DKELVANE_BENCH=$(BENCH) \
	  -DKELVANE_WERROR=$(WERROR)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target $(BUILD_TARGET)

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS) $(if $(TEST_LABEL),-L $(TEST_LABEL))

run: build
	@if [ -x $(APP) ]; then exec $(APP); \
	else echo "The Kelvane application is not built yet: only its libraries and their tests exist." >&2; exit 1; fi

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

# The fuzz targets as libFuzzer programs (clang, with the sanitizers), each run for SECONDS.
fuzz:
	$(MAKE) build BUILD_DIR=$(FUZZ_DIR) COMPILER=clang SANITIZE=ON FUZZ=ON UNITY=ON BUILD_TARGET=fuzz_targets
	./scripts/run-fuzzers.sh $(FUZZ_DIR) $(SECONDS)

install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX) --strip

package: build
	cd $(BUILD_DIR) && cpack -G DEB

clean:
	rm -rf $(BUILD_DIR)
