# `make run` and `make test` set up everything on a fresh Debian machine.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
SANITIZE ?= OFF
WERROR ?= $(if $(CI),ON,OFF)
JOBS ?= $(shell nproc)
BUILD_TARGET ?= all
TEST_LABEL ?=
APP := $(BUILD_DIR)/app/kelvane

PREFIX ?= /usr/local

.PHONY: deps configure build test run bench install package clean

deps:
	./scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja \
	  -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
	  -DKELVANE_SANITIZE=$(SANITIZE) \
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

install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

package: build
	cd $(BUILD_DIR) && cpack -G DEB

clean:
	rm -rf $(BUILD_DIR)
