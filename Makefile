# make run   - install what is missing, build the release preset, run the client for a few seconds
# make test  - install what is missing, build the dev preset (sanitizers), run every test
# make bench - build the release preset and run the benchmarks (JSON in build/release/bench-results/)
# make fuzz  - build the fuzz targets with clang and libFuzzer
# make tsan  - build the suites that run threads with ThreadSanitizer (tsan preset) and run them
# make stress - run the whole dev suite RUNS times (default 10) while stress-ng loads every core

JOBS ?= $(shell nproc)
RUN_ARGS ?= --seconds 3
RUNS ?= 10

.PHONY: all deps run test tsan stress bench fuzz clean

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

clean:
	rm -rf build
