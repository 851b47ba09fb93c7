# The two commands a user needs: `make run` and `make test`. Each installs what is missing,
# configures, builds and then runs the program or the tests.
#   make test PRESET=asan     the tests under AddressSanitizer + UndefinedBehaviorSanitizer
#   make bench                the benchmarks (never part of make test)
#   make fuzz                 every fuzz target for FUZZ_SECONDS each

PRESET ?= default
JOBS ?= 2
FUZZ_SECONDS ?= 60
BUILD := build/$(PRESET)

.PHONY: deps build run test bench fuzz clean

deps:
	@scripts/install-deps

build: deps
	cmake --preset $(PRESET)
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@if [ -x $(BUILD)/app/tellavox ]; then $(BUILD)/app/tellavox; \
	else echo "tellavox: nothing to run yet (the window is not built yet); the set-up is done."; fi

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench:
	@scripts/install-deps
	cmake --preset bench
	cmake --build build/bench -j $(JOBS)
	@for b in build/bench/bench/tellavox_bench_*; do \
	  [ -x "$$b" ] || continue; echo "== $$b"; "$$b" || exit 1; done

fuzz:
	@scripts/install-deps --fuzz
	cmake --preset fuzz
	cmake --build build/fuzz -j $(JOBS)
	@for f in build/fuzz/tests/fuzz/fuzz_*; do \
	  [ -x "$$f" ] || continue; echo "== $$f ($(FUZZ_SECONDS) s)"; \
	  mkdir -p build/fuzz/corpus/$$(basename $$f); \
	  "$$f" -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 build/fuzz/corpus/$$(basename $$f) \
	    tests/fuzz/seeds || exit 1; done

clean:
	rm -rf build
