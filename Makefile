# Tavrik: `make run` and `make test` do all set-up on a fresh Debian 12 machine.
MAKEFLAGS += --no-print-directory
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release

# Compiler caches hit across clones of the same tree.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := true

.PHONY: all deps configure build build-program test run bench clean format

all: build

deps:
	@./tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS) > /dev/null

build: configure
	@cmake --build $(BUILD_DIR) --parallel $(JOBS)

# Only what the program needs: a first start does not wait for the tests.
build-program: configure
	@cmake --build $(BUILD_DIR) --parallel $(JOBS) --target tavrik

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure --parallel $(JOBS) --timeout 300

run: build-program
	@./tools/run.sh $(BUILD_DIR)/tavrik

bench: configure
	@cmake --build $(BUILD_DIR) --parallel $(JOBS) --target tavrik_bench
	@$(BUILD_DIR)/bench/tavrik_bench

format:
	@find app engine net proxy ui util platform tests bench tools \( -name '*.cpp' -o -name '*.h' \) | xargs clang-format -i

clean:
	@rm -rf $(BUILD_DIR)
