# Tavrik: `make run` and `make test` do all set-up on a fresh Debian 12 machine.
MAKEFLAGS += --no-print-directory
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer,
# and the libFuzzer harnesses of fuzz/, from one second build folder built
# with clang: the project is compiled once for both. Any sanitizer report
# fails the test. Each test program runs once, as a whole, line tables are
# all the debug information the reports need, and the code is not optimised
# (a fifth less compile time than -O1 for some seconds more of tests): all
# keep CI quick. `make test-asan ASAN_OPT=-O1` for faster fuzzing.
ASAN_BUILD_DIR ?= build-asan
ASAN_OPT ?= -O0
FUZZ_SECONDS ?= 5
ASAN_CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="$(ASAN_OPT) -gline-tables-only" \
	-DCMAKE_C_FLAGS_DEBUG="$(ASAN_OPT) -gline-tables-only" -DTAVRIK_BUILD_FUZZ=ON -DTAVRIK_BUILD_BENCH=OFF \
	-DTAVRIK_TESTS_PER_PROGRAM=ON -DTAVRIK_FUZZ_SECONDS=$(FUZZ_SECONDS)
ASAN_ENV = ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# Compiler caches hit across clones of the same tree.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := true

.PHONY: all deps configure configure-asan build build-program test test-asan fuzz fuzz-check run bench clean format \
	screenshots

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

configure-asan:
	@./tools/install-deps.sh fuzz
	@CC=clang CXX=clang++ cmake -S . -B $(ASAN_BUILD_DIR) $(ASAN_CMAKE_FLAGS) > /dev/null

test-asan: configure-asan
	@cmake --build $(ASAN_BUILD_DIR) --parallel $(JOBS)
	@cd $(ASAN_BUILD_DIR) && $(ASAN_ENV) ctest --output-on-failure --parallel $(JOBS) --timeout 900 -LE fuzz

fuzz: configure-asan
	@cmake --build $(ASAN_BUILD_DIR) --parallel $(JOBS) --target tavrik_fuzzers

# Replays every harness's seed corpus, then fuzzes each for FUZZ_SECONDS.
fuzz-check: fuzz
	@cd $(ASAN_BUILD_DIR) && ctest --output-on-failure --parallel $(JOBS) -L fuzz -R '\.Replay$$'
	@cd $(ASAN_BUILD_DIR) && ctest --output-on-failure --parallel $(JOBS) -L fuzz -R '\.Run$$'

# The README's screenshots (docs/screenshots/), taken by the operator's day
# on the real program; needs root, Xvfb, xdotool, xwd and convert.
screenshots: configure
	@./tools/screenshots.sh $(BUILD_DIR) $(JOBS)

run: build-program
	@./tools/run.sh $(BUILD_DIR)/tavrik

bench: configure
	@cmake --build $(BUILD_DIR) --parallel $(JOBS) --target tavrik_bench
	@$(BUILD_DIR)/bench/tavrik_bench

format:
	@find app engine net proxy ui util platform tests bench tools fuzz \( -name '*.cpp' -o -name '*.h' \) | xargs clang-format -i

clean:
	@rm -rf $(BUILD_DIR) $(ASAN_BUILD_DIR)
