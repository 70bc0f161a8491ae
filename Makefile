# Thin wrapper over CMake: `make run` starts prepay, `make test` runs every test.
JOBS ?= $(shell nproc)
BUILD := build
BUILD_SAN := build-sanitize
BUILD_BENCH := build-bench
BUILD_FUZZ := build-fuzz
FUZZ_SECONDS ?= 60
# A fixed seed and number of runs make a fuzzing run repeatable (CI); 0 and -1 leave them free.
FUZZ_SEED ?= 0
FUZZ_RUNS ?= -1

.PHONY: all build run test test-plain test-sanitize bench fuzz format clean

all: build

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/prepay $(ARGS)

test: test-plain test-sanitize

test-plain: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-sanitize:
	cmake -S . -B $(BUILD_SAN) -DCMAKE_BUILD_TYPE=Debug -DPREPAY_SANITIZE=ON
	cmake --build $(BUILD_SAN) -j $(JOBS)
	cd $(BUILD_SAN) && ctest --output-on-failure -j $(JOBS)

bench:
	cmake -S . -B $(BUILD_BENCH) -DCMAKE_BUILD_TYPE=Release -DPREPAY_BENCH=ON
	cmake --build $(BUILD_BENCH) -j $(JOBS) --target prepay_bench prepay prepay-export prepay_minimal_curses
	./$(BUILD_BENCH)/prepay_bench
	python3 bench/processes.py $(BUILD_BENCH)

# Runs each fuzz target for FUZZ_SECONDS on a working copy of its seed corpus,
# with its dictionary fuzz/<target>.dict when there is one.
fuzz:
	cmake -S . -B $(BUILD_FUZZ) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPREPAY_FUZZ=ON
	cmake --build $(BUILD_FUZZ) -j $(JOBS)
	for target in $$(ls fuzz/corpus); do \
	  mkdir -p $(BUILD_FUZZ)/corpus/$$target && \
	  dict=; [ -f fuzz/$$target.dict ] && dict=-dict=fuzz/$$target.dict; \
	  ./$(BUILD_FUZZ)/prepay_$${target}_fuzzer -max_total_time=$(FUZZ_SECONDS) -timeout=10 \
	    -seed=$(FUZZ_SEED) -runs=$(FUZZ_RUNS) \
	    -rss_limit_mb=2048 -print_final_stats=1 $$dict $(BUILD_FUZZ)/corpus/$$target \
	    fuzz/corpus/$$target || exit 1; \
	done

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(BUILD_SAN) $(BUILD_BENCH) $(BUILD_FUZZ)
