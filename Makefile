# make run   - install what is missing, build the release preset, play the shipped script from the boot to home on a fresh data folder
# make test  - install what is missing, build the dev preset (sanitizers), run every test
# make bench - build the release preset and run the benchmarks (JSON in build/release/bench-results/)
# make fuzz  - build the fuzz targets with clang and libFuzzer; with FUZZ_SECONDS=N also run each
#              target N seconds from its seeds (fuzz/corpus/<target>/), failing on a finding
# make tsan  - build the suites that run threads with ThreadSanitizer (tsan preset) and run them
# make stress - run the whole dev suite RUNS times (default 10) while stress-ng loads every core
# make tidy  - configure the dev preset and run clang-tidy (.clang-tidy) over every source of engine/, src/, tools/

JOBS ?= $(shell nproc)
RUN_ARGS ?= --data-dir $$(mktemp -d /tmp/quarn-run.XXXXXX)
RUNS ?= 10
FUZZ_SECONDS ?= 0

.PHONY: all deps run test tsan stress bench fuzz tidy clean

all: test

deps:
	@bash scripts/install-deps


test: deps
	cmake --preset dev
	cmake --build --preset dev -j $(JOBS)
	ctest --preset dev -j $(JOBS)

# The tsan presets build and run only the suites that run threads (the thread
# pool, the master data loader, web requests, and every suite that links the
# loopback HTTP peer quarn_test_support_http); CMakePresets.json lists them.
tsan: deps
	cmake --preset tsan
	cmake --build --preset tsan -j $(JOBS)
	ctest --preset tsan -j $(JOBS)

stress: deps
	JOBS=$(JOBS) bash scripts/stress-test $(RUNS)

run: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target quarn
	./build/release/src/quarn $(RUN_ARGS)

bench: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	bash scripts/run-benchmarks build/release

fuzz: deps
	bash scripts/install-deps --fuzz
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	@if [ "$(FUZZ_SECONDS)" != 0 ]; then bash scripts/run-fuzz build/fuzz $(FUZZ_SECONDS); fi

# clang-tidy reads the dev preset's compile_commands.json (configuring is enough,
# nothing is built). Any finding fails the target: .clang-tidy makes every
# warning an error, and run-clang-tidy exits non-zero when a file has one. The
# dev preset compiles with g++; -Wno-unknown-warning-option keeps a warning
# option only g++ knows from failing clang's parse.
TIDY_SOURCES = $(CURDIR)/(engine|src|tools)/.*\.cpp$$
TIDY_BUILD ?= build/dev

tidy: deps
	@dpkg-query -W -f='$${Status}' clang-tidy 2>/dev/null | grep -q "install ok installed" || \
	  { echo "tidy: installing clang-tidy"; \
	    sudo=$$( [ "$$(id -u)" -ne 0 ] && echo sudo ); \
	    DEBIAN_FRONTEND=noninteractive $$sudo apt-get update -q && \
	    DEBIAN_FRONTEND=noninteractive $$sudo apt-get install -y -q --no-install-recommends clang-tidy; }
	cmake --preset dev -B $(TIDY_BUILD)
	@if command -v run-clang-tidy >/dev/null; then \
	  run-clang-tidy -p $(TIDY_BUILD) -j $(JOBS) -quiet -extra-arg=-Wno-unknown-warning-option '$(TIDY_SOURCES)'; \
	else \
	  find $(CURDIR)/engine $(CURDIR)/src $(CURDIR)/tools -name '*.cpp' -print0 | \
	    xargs -0 -n 1 -P $(JOBS) clang-tidy -p $(TIDY_BUILD) --quiet --extra-arg=-Wno-unknown-warning-option; \
	fi

clean:
	rm -rf build
