# A thin layer over CMake: installs what is missing, builds, stages, runs or tests.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps build run test test-sanitized fuzz bench package screenshots clean

all: build

deps:
	@tools/install-deps.sh

# The program, its tools and the demo content; the tests build with `make test`.
build: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/stage/vetrina

test: build
	cmake --build $(BUILD_DIR) -j $(JOBS) --target all_tests
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# Every test again in a build of its own with AddressSanitizer and UndefinedBehaviorSanitizer,
# leak checking on. The build runs programs too (content generators, test listing), so it gets
# the same settings. Leaks suppressed are third-party libraries' only.
ASAN_DIR ?= build-asan
SANITIZE := -fsanitize=address,undefined -fno-omit-frame-pointer
SANITIZER_ENV := ASAN_OPTIONS=detect_leaks=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
test-sanitized: deps
	cmake -S . -B $(ASAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
		-DCMAKE_CXX_FLAGS="-O1 $(SANITIZE)" \
		-DCMAKE_EXE_LINKER_FLAGS="$(SANITIZE)" -DCMAKE_SHARED_LINKER_FLAGS="$(SANITIZE)"
	$(SANITIZER_ENV) cmake --build $(ASAN_DIR) -j $(JOBS) --target all all_tests
	$(SANITIZER_ENV) ctest --test-dir $(ASAN_DIR) --output-on-failure -j $(JOBS)

# The fuzz targets, built with clang in a build of their own, each run for FUZZ_SECONDS over its
# seed corpus. New inputs go to $(FUZZ_DIR)/corpus; crash inputs to tests/fuzz/crashes, where
# make test replays them.
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := descriptions bitmap jpeg
fuzz: deps
	cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DVETRINA_FUZZ=ON
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	@failed=""; for target in $(FUZZ_TARGETS); do \
		mkdir -p $(FUZZ_DIR)/corpus/$$target tests/fuzz/crashes/$$target; \
		LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
		$(FUZZ_DIR)/tests/fuzz/fuzz_$$target -max_total_time=$(FUZZ_SECONDS) -timeout=10 \
			-print_final_stats=1 -artifact_prefix=tests/fuzz/crashes/$$target/ \
			$(FUZZ_DIR)/corpus/$$target tests/fuzz/corpus/$$target || failed="$$failed $$target"; \
	done; \
	if [ -n "$$failed" ]; then echo "Fuzzing found inputs to fix in:$$failed"; exit 1; fi

# The benchmarks, in a Release build of their own; they write bench/RESULTS.md.
BENCH_DIR ?= build-bench
bench: deps
	cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DVETRINA_BENCH=ON
	cmake --build $(BENCH_DIR) -j $(JOBS) --target bench_run

# The .deb and the .tar.gz of the installed program, made in $(BUILD_DIR). dpkg-shlibdeps works
# out the .deb's library dependencies; it must be there when the build is configured.
package:
	@tools/install-deps.sh dpkg-dev
	$(MAKE) build
	cd $(BUILD_DIR) && cpack

# The README's screenshots, taken from the staged program and its demo content under a virtual
# display.
screenshots: build
	@tools/install-deps.sh imagemagick
	tools/make_screenshots.sh $(BUILD_DIR)/stage/vetrina docs/screenshots
	tools/make_fullscreen_screenshot.sh $(BUILD_DIR)/stage/vetrina docs/screenshots

clean:
	rm -rf $(BUILD_DIR) $(BENCH_DIR) $(ASAN_DIR) $(FUZZ_DIR)
