# Thin wrapper over CMake: `make run` starts prepay, `make test` runs every test.
# Each first installs the Debian packages it needs and this machine lacks
# (packages/program.txt, and packages/tests.txt for the tests).
JOBS ?= $(shell nproc)
# The program alone (make run, install, deb): needs none of the tests' libraries.
BUILD_RUN := build-run
BUILD := build
BUILD_SAN := build-sanitize
BUILD_BENCH := build-bench
BUILD_FUZZ := build-fuzz
PREFIX ?= /usr/local
DESTDIR ?=
FUZZ_SECONDS ?= 60
# A fixed seed and number of runs make a fuzzing run repeatable (CI); 0 and -1 leave them free.
FUZZ_SEED ?= 0
FUZZ_RUNS ?= -1
PROGRAM_PACKAGES := packages/program.txt
TEST_PACKAGES := packages/program.txt packages/tests.txt

.PHONY: all build run test test-plain test-sanitize bench fuzz install uninstall deb \
	packages test-packages format clean

all: build

packages:
	packages/install-missing $(PROGRAM_PACKAGES)

test-packages:
	packages/install-missing $(TEST_PACKAGES)
	packages/install-node-modules tests/browser

build: packages
	cmake -S . -B $(BUILD_RUN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPREPAY_TESTS=OFF
	cmake --build $(BUILD_RUN) -j $(JOBS)

run: build
	./$(BUILD_RUN)/prepay $(ARGS)

# The manifest is kept apart: cpack (make deb) writes one of its own.
# The folders it makes are noted too, for `make uninstall`.
install: build
	PREPAY_CREATED_FOLDERS="$(CURDIR)/$(BUILD_RUN)/created_folders.txt" DESTDIR="$(DESTDIR)" \
	  cmake --install $(BUILD_RUN) --prefix "$(PREFIX)"
	cp $(BUILD_RUN)/install_manifest.txt $(BUILD_RUN)/installed_manifest.txt

# Removes what the last `make install` wrote, and the folders the installs made
# once they are empty; give it the same DESTDIR.
uninstall:
	DESTDIR="$(DESTDIR)" cmake -DMANIFEST=$(BUILD_RUN)/installed_manifest.txt \
	  -DCREATED=$(CURDIR)/$(BUILD_RUN)/created_folders.txt -P cmake/uninstall.cmake

# The Debian package, in this folder: apt-get install ./prepay_*.deb
deb: build
	cd $(BUILD_RUN) && cpack -G DEB
	cp $(BUILD_RUN)/prepay_*.deb .

test: test-plain test-sanitize

test-plain: test-packages
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPREPAY_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-sanitize: test-packages
	cmake -S . -B $(BUILD_SAN) -DCMAKE_BUILD_TYPE=Debug -DPREPAY_SANITIZE=ON -DPREPAY_TESTS=ON
	cmake --build $(BUILD_SAN) -j $(JOBS)
	cd $(BUILD_SAN) && ctest --output-on-failure -j $(JOBS)

bench: test-packages
	cmake -S . -B $(BUILD_BENCH) -DCMAKE_BUILD_TYPE=Release -DPREPAY_BENCH=ON -DPREPAY_TESTS=OFF
	cmake --build $(BUILD_BENCH) -j $(JOBS) --target prepay_bench prepay prepay-export prepay_minimal_curses
	./$(BUILD_BENCH)/prepay_bench
	python3 bench/processes.py $(BUILD_BENCH)
	python3 bench/batch_export.py $(BUILD_BENCH)
	python3 bench/client_book.py $(BUILD_BENCH)
	node bench/plan_page.mjs $(BUILD_BENCH)

# Runs each fuzz target for FUZZ_SECONDS on a working copy of its seed corpus,
# with its dictionary fuzz/<target>.dict when there is one.
fuzz: test-packages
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
	rm -rf $(BUILD_RUN) $(BUILD) $(BUILD_SAN) $(BUILD_BENCH) $(BUILD_FUZZ) prepay_*.deb
