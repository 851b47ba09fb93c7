# The two commands a user needs: `make run` and `make test`. Each installs what is missing,
# configures, builds and then runs the program or the tests (CMakePresets.json: the
# configure, build and test presets of one name go together).
#   make test PRESET=asan     the tests under AddressSanitizer + UndefinedBehaviorSanitizer
#   make bench                the benchmarks (never part of make test)
#   make fuzz                 every fuzz target for FUZZ_SECONDS each
#   make install              a Release build installed into $(DESTDIR)$(PREFIX)
#   make deb                  the Debian package build/release/tellavox_<version>_<arch>.deb,
#                             checked with lintian

PRESET ?= default
JOBS ?= 2
FUZZ_SECONDS ?= 60
PREFIX ?= /usr/local
DESTDIR ?=
BUILD := build/$(PRESET)

.PHONY: deps build run test bench fuzz release install deb clean

deps:
	@scripts/install-deps

build: deps
	cmake --preset $(PRESET)
	cmake --build --preset $(PRESET) -j $(JOBS)

run: build
	@if [ -x $(BUILD)/app/tellavox ]; then $(BUILD)/app/tellavox; \
	else echo "tellavox: nothing to run yet (the window is not built yet); the set-up is done."; fi

test: build
	ctest --preset $(PRESET) -j $(JOBS)

bench:
	@scripts/install-deps --bench
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS)
	@for b in build/bench/bench/tellavox_bench_*; do \
	  [ -x "$$b" ] || continue; echo "== $$b"; "$$b" || exit 1; done

fuzz:
	@scripts/install-deps --fuzz
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	@for f in build/fuzz/tests/fuzz/fuzz_*; do \
	  [ -x "$$f" ] || continue; echo "== $$f ($(FUZZ_SECONDS) s)"; \
	  mkdir -p build/fuzz/corpus/$$(basename $$f); \
	  "$$f" -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 build/fuzz/corpus/$$(basename $$f) \
	    tests/fuzz/seeds || exit 1; done

# What is installed and packaged: Release, production addresses, no tests.
release: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

# Stripped, as the package is. Writing to /usr/local needs root: `sudo make install`, or
# `make install PREFIX=$$HOME/.local` for one user.
install: release
	DESTDIR="$(DESTDIR)" cmake --install build/release --prefix "$(PREFIX)" --strip

deb: release
	@scripts/install-deps --deb
	rm -f build/release/tellavox_*.deb
	cd build/release && cpack -G DEB
	lintian --fail-on error --info build/release/tellavox_*.deb
	@ls -l build/release/tellavox_*.deb

clean:
	rm -rf build
