# Front door of the project: `make test`, `make run`, `make bench`, `make install`.
BUILD   ?= build
RELEASE ?= build-release
PREFIX  ?= /usr/local
JOBS    ?= $(shell nproc)

.PHONY: all deps configure build test bench run install clean format

all: build

deps:
	@scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFILMVIEW_WERROR=ON

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: deps
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DFILMVIEW_TESTS=OFF
	cmake --build $(RELEASE) -j $(JOBS)
	@for b in $(RELEASE)/bench/*/bench_*; do [ -x "$$b" ] && "$$b" || exit 1; done

# Films written while playing stay out of the sources, in films/.
run: build
	mkdir -p films
	cd films && $(abspath $(BUILD))/src/player/filmview $(ARGS)

install: deps
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DFILMVIEW_TESTS=OFF -DFILMVIEW_BENCH=OFF -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --build $(RELEASE) -j $(JOBS)
	cmake --install $(RELEASE)

format:
	find src tests bench fuzz -name '*.cpp' -o -name '*.hpp' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(RELEASE)
