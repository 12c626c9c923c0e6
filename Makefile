# Front door of the project: `make test`, `make run`, `make stategen`, `make bench`, `make fuzz`,
# `make install`; `make check` is the quick edit loop (one tree, no sanitizers), `make golden`
# re-blesses screens.
BUILD    ?= build
RELEASE  ?= build-release
BENCHDIR ?= build-bench
SANITIZE ?= build-sanitize
TSAN     ?= build-tsan
PREFIX   ?= /usr/local
JOBS     ?= $(shell nproc)
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := film_file film_header film_panels coefficient_file start_list numbers key_script

# A sanitizer report ends the program with an error and a stack that names the line.
export UBSAN_OPTIONS ?= print_stacktrace=1:halt_on_error=1

.PHONY: all deps configure build test check golden sanitize sanitize-build tsan fuzz bench run stategen install clean format

all: build

deps:
	@scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFILMVIEW_WERROR=ON

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Every test, then every test again under AddressSanitizer and UndefinedBehaviorSanitizer, where
# the fuzz targets also run a few seconds each, and the suites that compute films on several
# threads under ThreadSanitizer.
test: check
	$(MAKE) --no-print-directory sanitize
	$(MAKE) --no-print-directory tsan

# The edit loop: the default tree and its tests only.
check: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Re-writes the golden screens from the program as it is; look at every changed picture.
golden: build
	FILMVIEW_BLESS_GOLDEN=1 $(BUILD)/tests/player/GoldenScreenTest
	git status --short tests/fixtures/golden

sanitize: sanitize-build
	cd $(SANITIZE) && ctest --output-on-failure -j $(JOBS)

sanitize-build: deps
	CC=clang CXX=clang++ cmake -S . -B $(SANITIZE) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DFILMVIEW_WERROR=ON -DFILMVIEW_FUZZ=ON -DFILMVIEW_BENCH=OFF
	cmake --build $(SANITIZE) -j $(JOBS)

# ThreadSanitizer cannot share a program with AddressSanitizer, so it has a tree of its own,
# kept small: only the suites that compute films are built and run there.
tsan: deps
	CC=clang CXX=clang++ cmake -S . -B $(TSAN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DFILMVIEW_WERROR=ON -DFILMVIEW_TSAN=ON -DFILMVIEW_BENCH=OFF
	cmake --build $(TSAN) -j $(JOBS) --target computation_tests
	cd $(TSAN) && TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
	  ctest --output-on-failure -j $(JOBS)

# Each fuzz target for FUZZ_SECONDS; what a target finds is kept in $(SANITIZE)/fuzz/findings/.
fuzz: sanitize-build
	@failed=; for t in $(FUZZ_TARGETS); do \
	  echo "== fuzz_$$t for $(FUZZ_SECONDS) s"; \
	  $(SANITIZE)/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 \
	    -print_final_stats=1 -artifact_prefix=$(abspath $(SANITIZE))/fuzz/findings/$$t- \
	    $(abspath $(SANITIZE))/fuzz/corpus/$$t $(abspath $(SANITIZE))/fuzz/seeds/$$t \
	    $(abspath fuzz/regressions)/$$t \
	    2>$(SANITIZE)/fuzz/$$t.log || failed="$$failed $$t"; \
	  grep -E "^(stat::number_of_executed_units|stat::peak_rss_mb|SUMMARY|==[0-9]+==ERROR)" \
	    $(SANITIZE)/fuzz/$$t.log || true; \
	done; \
	if [ -n "$$failed" ]; then echo "fuzz findings in:$$failed (see $(SANITIZE)/fuzz/findings/)"; exit 1; fi

# A tree of its own: the install tree leaves the benchmarks out. Then filmview in its window on
# a private Xvfb screen (skipped when Xvfb is missing).
bench: deps
	cmake -S . -B $(BENCHDIR) -DCMAKE_BUILD_TYPE=Release -DFILMVIEW_TESTS=OFF -DFILMVIEW_BENCH=ON
	cmake --build $(BENCHDIR) -j $(JOBS)
	@for b in $(BENCHDIR)/bench/*/bench_*; do [ -x "$$b" ] && "$$b" || exit 1; done
	bench/player/window_bench.sh $(BENCHDIR)/src/player/filmview

# Films written while playing stay out of the sources, in films/.
run: build
	mkdir -p films
	cd films && $(abspath $(BUILD))/src/player/filmview $(ARGS)

# stategen writes its coefficient files where `make run` finds them, in films/.
stategen: build
	mkdir -p films
	cd films && $(abspath $(BUILD))/src/generator/stategen

install: deps
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DFILMVIEW_TESTS=OFF -DFILMVIEW_BENCH=OFF -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --build $(RELEASE) -j $(JOBS)
	cmake --install $(RELEASE)

# clang-format comes from scripts/packages.txt like every other tool.
format: deps
	find src tests bench fuzz -name '*.cpp' -o -name '*.hpp' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(RELEASE) $(BENCHDIR) $(SANITIZE) $(TSAN)
