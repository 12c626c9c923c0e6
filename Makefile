# Front door of the project: `make test`, `make run`, `make stategen`, `make bench`, `make fuzz`,
# `make install`; `make check` is the quick edit loop (one tree, no sanitizers), `make golden`
# re-blesses screens.
BUILD    ?= build
RUNTREE  ?= build-run
RELEASE  ?= build-release
BENCHDIR ?= build-bench
SANITIZE ?= build-sanitize
TSAN     ?= build-tsan
WEB      ?= build-web
WEB_PORT ?= 8016
PREFIX   ?= /usr/local
JOBS     ?= $(shell nproc)
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := film_file film_header film_panels coefficient_file start_list numbers key_script

# A sanitizer report ends the program with an error and a stack that names the line.
export UBSAN_OPTIONS ?= print_stacktrace=1:halt_on_error=1

.PHONY: all deps deps-run run-build configure build test check golden sanitize sanitize-build tsan fuzz bench run stategen install clean format \
  web-deps web web-serve web-test web-test-deps web-bench

all: build

# What building and running the two programs needs (make run, make stategen, make install),
# and everything else the tests, benchmarks and checks need.
deps-run:
	@scripts/install-deps.sh packages-run.txt

deps: deps-run
	@scripts/install-deps.sh packages.txt

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFILMVIEW_WERROR=ON

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Every test of the default tree, every label, then every test again under AddressSanitizer and
# UndefinedBehaviorSanitizer, where the fuzz targets also run a few seconds each, the suites that
# compute films on several threads under ThreadSanitizer, and the page in a browser.
test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory sanitize
	$(MAKE) --no-print-directory tsan
	$(MAKE) --no-print-directory web-test

# The edit loop: the default tree's fast labels, `unit` (in the test's own process) and `program`
# (the built programs run as children); not `window` (real windows on a private X server) nor
# `slow` (the install tree). `ctest -L window` runs those alone.
check: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -LE 'window|slow'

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
	@if [ -x /usr/bin/chromium ] && command -v em++ >/dev/null; then \
	  $(MAKE) --no-print-directory web-bench; \
	else echo "web page: not measured (make web-deps installs Chromium and em++)"; fi

# The page's kernels in node, then the web page's speed and its films against the native ones,
# in headless Chromium.
web-bench: web web-test-deps
	cmake --build $(WEB) -j $(JOBS) --target web_kernels
	node $(WEB)/src/player/web_kernels.js
	node web/test/bench.mjs $(abspath $(WEB)) $(abspath $(BUILD))

# The two programs alone, in a tree of their own without tests or benchmarks, so that a first
# `make run` installs and compiles only what they need.
run-build: deps-run
	cmake -S . -B $(RUNTREE) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFILMVIEW_TESTS=OFF -DFILMVIEW_BENCH=OFF
	cmake --build $(RUNTREE) -j $(JOBS) --target filmview stategen

# Films written while playing stay out of the sources, in films/.
run: run-build
	mkdir -p films
	cd films && $(abspath $(RUNTREE))/src/player/filmview $(ARGS)

# stategen writes its coefficient files where `make run` finds them, in films/, and their films
# are computed beside them, so that the next `make run` lists them.
stategen: run-build
	mkdir -p films
	cd films && $(abspath scripts/stategen-films.sh) $(abspath $(RUNTREE))/src/generator/stategen \
	  $(abspath $(RUNTREE))/src/player/filmview

install: deps-run
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DFILMVIEW_TESTS=OFF -DFILMVIEW_BENCH=OFF -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --build $(RELEASE) -j $(JOBS)
	cmake --install $(RELEASE)

# clang-format comes from scripts/packages.txt like every other tool.
format: deps
	find src tests bench fuzz tools web -name '*.cpp' -o -name '*.hpp' | xargs clang-format -i

# The web page: build-web/filmview.html, made by Debian's em++; the programs it runs at build
# time (font tables, the first visit's films) come from the native tree.
export NODE_PATH := /usr/share/nodejs
web-deps:
	@scripts/install-deps.sh packages-web.txt

web: web-deps build
	emcmake cmake -S . -B $(WEB) -DCMAKE_BUILD_TYPE=Release -DFILMVIEW_HOST_BUILD=$(abspath $(BUILD))
	cmake --build $(WEB) -j $(JOBS) --target filmview

# Serves the page, and nothing else of build-web/, on this machine only, for trying it out.
web-serve: web
	@web/serve.py $(WEB)/filmview.html $(WEB_PORT)

# The page in Debian's headless Chromium, driven by puppeteer-core from npm.
web-test-deps:
	cd web/test && npm install --no-audit --no-fund --loglevel=error

web-test: web web-test-deps
	node web/test/run.mjs $(abspath $(WEB)) $(abspath $(BUILD))

clean:
	rm -rf $(BUILD) $(RUNTREE) $(RELEASE) $(BENCHDIR) $(SANITIZE) $(TSAN) $(WEB)
