# Two commands do everything on a fresh Debian 12 machine (as root):
#   make run    install what is missing, build, generate the demo data, start the game
#   make test   install what is missing, build, run every test
# Extra targets for developers: make build, make test-asan, make fuzz, make bench, make clean.
# Compiles go through ccache when it is installed; its cache lives outside the tree (ccache's
# default folder, or CCACHE_DIR), so a fresh clone reuses what an earlier build left there.

BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
TSAN_BUILD ?= build-tsan
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=

PACKAGES := build-essential binutils cmake ninja-build pkg-config clang libclang-rt-dev llvm lld ccache \
	libgtest-dev libgmock-dev libbenchmark-dev libsdl2-dev libpng-dev zlib1g-dev \
	libogg-dev libvorbis-dev libssl-dev \
	libavformat-dev libavcodec-dev libswscale-dev libavutil-dev \
	libgtk-3-dev libgl1-mesa-dri libegl-mesa0 libgl-dev libegl-dev xvfb xauth \
	libfreetype-dev fonts-dejavu-core

.PHONY: run test build deps configure configure-asan build-asan test-asan fuzz bench clean \
	configure-tsan build-tsan test-tsan FORCE

# One dpkg query for the whole list: make test runs this on every call.
deps:
	@installed=" $$(dpkg-query -W -f='$${db:Status-Abbrev}$${Package}\n' $(PACKAGES) 2>/dev/null | \
		sed -n 's/^ii *//p' | tr '\n' ' ')"; \
	missing=""; for p in $(PACKAGES); do \
		case "$$installed" in *" $$p "*) ;; *) missing="$$missing $$p" ;; esac; \
	done; \
	if [ -n "$$missing" ]; then \
		echo "Installing:$$missing"; \
		if [ "$$(id -u)" != 0 ]; then echo "Run as root (or install:$$missing)"; exit 1; fi; \
		apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $$missing; \
	fi

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_ARGS)

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD) && ./Tarnvale

test: build
	cd $(BUILD) && ctest --output-on-failure --no-tests=error -j $(JOBS)

# The sanitizers find their faults as well at -O1, which runs the suite several times faster
# than -O0; line tables are all the debug information their stack traces need. Assertions
# stay on. The tree is compiled with clang: it compiles the instrumented code in about 60% of
# GCC's processor time, and its sanitizers check more (float-to-integer overflow, for one).
# ASAN_CC=gcc ASAN_CXX=g++ builds it with GCC instead. One compiler for the whole tree, as the
# sanitizers' runtime belongs to the compiler that instrumented the code.
ASAN_CC  ?= clang
ASAN_CXX ?= clang++
ASAN_ARGS := -DTV_SANITIZE=ON -DTV_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug \
	$(if $(ASAN_CXX),-DCMAKE_C_COMPILER=$(ASAN_CC) -DCMAKE_CXX_COMPILER=$(ASAN_CXX)) \
	"-DCMAKE_C_FLAGS_DEBUG=-O1 -g1" "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1"

# The tree's settings as last configured, rewritten only when they change: the tree is
# configured again when this file changes or another compiler is named on the command line
# (CMake then starts the tree's cache afresh for the new compiler).
$(ASAN_BUILD)/make-args: FORCE
	@mkdir -p $(@D); printf '%s\n' '$(ASAN_ARGS)' | cmp -s - $@ || printf '%s\n' '$(ASAN_ARGS)' > $@

$(ASAN_BUILD)/build.ninja: Makefile $(ASAN_BUILD)/make-args | deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja $(ASAN_ARGS)

configure-asan: deps $(ASAN_BUILD)/build.ninja

build-asan: configure-asan
	cmake --build $(ASAN_BUILD) -j $(JOBS)

# AddressSanitizer's allocator hands the free pages of every size class back to the system
# every five seconds by default, and the programs fault them in again at once: a quarter of a
# match program's processor time, and nothing the checks need. The tests' processes are short.
# The quarantine that holds freed blocks back from reuse (so that a use after the free is
# caught) is 128 MB instead of 256: a test program then touches half the fresh pages and
# spends a fifth less processor time (the fuzz replays, a third less), while a stale pointer
# is still caught until 128 MB more have been freed.
test-asan: build-asan
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_release_to_os_interval_ms=-1:quarantine_size_mb=128 \
		UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --output-on-failure --no-tests=error -j $(JOBS)

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DTV_FUZZ=ON -DTV_SANITIZE=ON -DTV_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(FUZZ_BUILD) -j $(JOBS)

bench: build

# --- ThreadSanitizer: the tests of threaded code only (the movie decoder and its users) ---
TSAN_TESTS := platform_movie_tests system_movie_tests sound_stress_tests
# Compiled by clang at -O1 with line tables, like the sanitizer tree: the CI builds these
# programs from an empty cache while the other suites run, and clang does it in three quarters
# of GCC's unoptimised processor time. TSAN_CC=gcc TSAN_CXX=g++ builds them with GCC instead.
TSAN_CC  ?= clang
TSAN_CXX ?= clang++
TSAN_ARGS := -DTV_TSAN=ON -DTV_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug \
	$(if $(TSAN_CXX),-DCMAKE_C_COMPILER=$(TSAN_CC) -DCMAKE_CXX_COMPILER=$(TSAN_CXX)) \
	"-DCMAKE_C_FLAGS_DEBUG=-O1 -g1" "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1"

$(TSAN_BUILD)/build.ninja: Makefile | deps
	cmake -S . -B $(TSAN_BUILD) -G Ninja $(TSAN_ARGS)

configure-tsan: deps $(TSAN_BUILD)/build.ninja

build-tsan: configure-tsan
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target $(TSAN_TESTS)

test-tsan: build-tsan
	cd $(TSAN_BUILD) && TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
		ctest --output-on-failure --no-tests=error -R '^(platform_movie_tests|system_movie_tests|sound_stress_tests)$$'
# --- end ThreadSanitizer ---

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(TSAN_BUILD)
