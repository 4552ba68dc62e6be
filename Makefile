# A thin wrapper around CMake. `make check` builds and runs every test twice:
# a normal build in build/ and an AddressSanitizer + UndefinedBehaviorSanitizer
# build in build-asan/, both with warnings as errors, and builds (without
# running) the Release configuration in build-release/, as packagers build it.

BUILD      ?= build
ASAN_BUILD ?= build-asan
RELEASE_BUILD ?= build-release
DEMO_BUILD ?= build-demo
# Warnings as errors: on under `make check`, where our compiler is used.
WERROR     ?= OFF
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=

# What building the programs needs from Debian (`make demo`), and what the
# tests need besides (`make check`). The one list: CI installs it through
# `make deps` as well (.ci/run).
BUILD_PACKAGES = cmake g++ make libarchive-dev zlib1g-dev libbz2-dev liblzma-dev libzstd-dev \
                 nettle-dev
PACKAGES = $(BUILD_PACKAGES) pkg-config libgtest-dev libbenchmark-dev libvterm-dev \
           groff-base dosbox nasm clang libclang-rt-14-dev valgrind dpkg-dev lintian locales patch

# What the benchmarks' references need besides, and strace for their counts of
# system calls and writes.
BENCH_PACKAGES = whiptail dialog strace libarchive-tools

.PHONY: all deps build check check-normal check-asan check-release demo bench soak fuzz install clean

all: build

deps:
	@scripts/ensure-packages $(PACKAGES)

build:
	cmake -S . -B $(BUILD) -DCALDERN_WERROR=$(WERROR) $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS)

check: WERROR = ON
check: deps check-normal check-asan check-release

check-normal: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

check-asan:
	cmake -S . -B $(ASAN_BUILD) -DCALDERN_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug \
	  -DCALDERN_WERROR=$(WERROR) $(CMAKE_ARGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)

check-release:
	cmake -S . -B $(RELEASE_BUILD) -DCMAKE_BUILD_TYPE=Release -DCALDERN_WERROR=$(WERROR) $(CMAKE_ARGS)
	cmake --build $(RELEASE_BUILD) -j $(JOBS)

# The programs alone, without the tests and their tools.
demo:
	@scripts/ensure-packages $(BUILD_PACKAGES)
	cmake -S . -B $(DEMO_BUILD) -DCALDERN_TESTS=OFF $(CMAKE_ARGS)
	cmake --build $(DEMO_BUILD) -j $(JOBS)
	demo/run-demo $(DEMO_BUILD)

# The soak of caldern-areas's imports, undos and uploads and the menu's
# uploads and downloads ended by signals for ten
# minutes (a minute of it runs with the tests); CALDERN_SOAK_SEED=N repeats
# the run whose seed a failure printed.
SOAK_SECONDS ?= 600
soak: build
	cd $(BUILD) && CALDERN_SOAK_SECONDS=$(SOAK_SECONDS) tests/test_soak

bench: deps
	@scripts/ensure-packages $(BENCH_PACKAGES)
	cmake -S . -B $(BUILD) -DCALDERN_BENCH=ON $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS)
	bench/run-bench $(BUILD)

fuzz: deps
	scripts/run-fuzz

install: build
	cmake --install $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(RELEASE_BUILD) $(DEMO_BUILD)
