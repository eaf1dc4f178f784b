# Set-up and everyday commands. `make run` and `make test` install what they need.
JOBS      ?= $(shell nproc)
BUILD     ?= build
ASAN      ?= build-asan
FUZZ      ?= build-fuzz
TSAN      ?= build-tsan
FUZZ_SECS ?= 25
CMAKE_GEN := -G Ninja

.PHONY: all deps build run test test-main test-asan test-tsan test-fuzz bench clean

all: build

deps:
	@bash tools/install-deps.sh

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@bash tools/run-sample.sh $(BUILD)

test-main: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: deps
	cmake -S . -B $(ASAN) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DPYLO_SANITIZE=ON
	cmake --build $(ASAN) -j $(JOBS)
	cd $(ASAN) && ctest --output-on-failure -j $(JOBS) -LE nosan

# Files read and written on several threads at once, under ThreadSanitizer:
# only that driver and the libraries it links are built.
test-tsan: deps
	cmake -S . -B $(TSAN) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPYLO_TSAN=ON
	cmake --build $(TSAN) -j $(JOBS) --target concurrent_files_tests
	cd $(TSAN) && ctest --output-on-failure -R '^concurrent_files_tests\.'

test-fuzz: deps
	cmake -S . -B $(FUZZ) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPYLO_FUZZ=ON \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(FUZZ) -j $(JOBS) --target pylo_fuzzers
	bash tools/run-fuzzers.sh $(FUZZ) $(FUZZ_SECS)

# Fuzzing and the sanitizer builds first, so the run closes with the main suite's summary.
test: test-fuzz test-asan test-tsan test-main

bench: build
	bash tools/run-benchmarks.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN) $(TSAN) $(FUZZ)
