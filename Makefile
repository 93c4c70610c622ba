# A thin layer over CMake: installs what is missing, builds, stages, runs or tests.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps build run test bench clean

all: build

deps:
	@tools/install-deps.sh

build: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/stage/vetrina

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# The benchmarks, in a Release build of their own; they write bench/RESULTS.md.
BENCH_DIR ?= build-bench
bench: deps
	cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DVETRINA_BENCH=ON
	cmake --build $(BENCH_DIR) -j $(JOBS) --target bench_run

clean:
	rm -rf $(BUILD_DIR) $(BENCH_DIR)
