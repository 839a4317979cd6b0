# Two commands do everything on a fresh Debian 12 machine (as root):
#   make run    install what is missing, build, generate the demo data, start the game
#   make test   install what is missing, build, run every test
# Extra targets for developers: make build, make test-asan, make fuzz, make bench, make clean.

BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
TSAN_BUILD ?= build-tsan
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=

PACKAGES := build-essential cmake ninja-build pkg-config clang ccache \
	libgtest-dev libgmock-dev libbenchmark-dev libsdl2-dev libpng-dev zlib1g-dev \
	libogg-dev libvorbis-dev libssl-dev \
	libavformat-dev libavcodec-dev libswscale-dev libavutil-dev \
	libgtk-3-dev libgl1-mesa-dri libegl-mesa0 libgl-dev libegl-dev xvfb xauth

.PHONY: run test build deps configure test-asan fuzz bench clean test-tsan

deps:
	@missing=""; for p in $(PACKAGES); do \
		dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "ok installed" || missing="$$missing $$p"; \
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

test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DTV_SANITIZE=ON -DTV_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
		UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --output-on-failure --no-tests=error -j $(JOBS)

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DTV_FUZZ=ON -DTV_SANITIZE=ON -DTV_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(FUZZ_BUILD) -j $(JOBS)

bench: build

# --- ThreadSanitizer: the tests of threaded code only (the movie decoder and its users) ---
TSAN_TESTS := platform_movie_tests system_movie_tests
test-tsan: deps
	cmake -S . -B $(TSAN_BUILD) -G Ninja -DTV_TSAN=ON -DTV_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target $(TSAN_TESTS)
	cd $(TSAN_BUILD) && TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
		ctest --output-on-failure --no-tests=error -R '^(platform_movie_tests|system_movie_tests)$$'
# --- end ThreadSanitizer ---

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(TSAN_BUILD)
