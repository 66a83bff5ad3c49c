# Mivo: two commands, `make run` and `make test`. Everything they need is installed by
# scripts/bootstrap.sh on the first run.
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: all bootstrap build run test lint bench fuzz clean

all: build

bootstrap:
	@./scripts/bootstrap.sh

build/release/CMakeCache.txt: | bootstrap
	cmake --preset release

build/dev/CMakeCache.txt: | bootstrap
	cmake --preset dev

build: bootstrap build/release/CMakeCache.txt
	cmake --build --preset release -j $(JOBS)

# The app alone: the benchmarks and tools of the release tree are built by `make build`.
run: bootstrap build/release/CMakeCache.txt
	cmake --build --preset release -j $(JOBS) --target mivo
	@./scripts/run.sh $(ARGS)

test: bootstrap build/dev/CMakeCache.txt
	cmake --build --preset dev -j $(JOBS)
	ctest --preset dev -j $(JOBS)

# clang-format and clang-tidy, as make test runs them (it runs them as one of its tests).
lint: bootstrap build/dev/CMakeCache.txt
	@./scripts/lint.py --build build/dev

bench: build
	@./scripts/bench.sh

# Every fuzz harness for FUZZ_SECONDS each (default 60), built by clang with libFuzzer, ASan and
# UBSan; fails on any finding and prints its reproducer (scripts/fuzz.sh, docs/reliability.md, fuzz/README.md).
FUZZ_SECONDS ?= 60
build/fuzz/CMakeCache.txt: | bootstrap
	cmake --preset fuzz

fuzz: bootstrap build/fuzz/CMakeCache.txt
	cmake --build --preset fuzz -j $(JOBS)
	@FUZZ_SECONDS=$(FUZZ_SECONDS) ./scripts/fuzz.sh

clean:
	rm -rf build

# Installing: `make install` (PREFIX, default /usr/local; DESTDIR for staging) puts the release
# build in place by the GNUInstallDirs layout, `make uninstall` removes what that install wrote,
# `make deb` builds the Debian package into build/packages, and `make screenshots` remakes the
# metainfo's screenshots with the headless runner.
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: install uninstall deb screenshots

install: build
	DESTDIR="$(DESTDIR)" cmake --install build/release --prefix "$(PREFIX)"

uninstall:
	DESTDIR="$(DESTDIR)" cmake -DMANIFEST=build/release/install_manifest.txt -P cmake/Uninstall.cmake

deb: build
	cpack --config build/release/CPackConfig.cmake -B "$(CURDIR)/build/packages"
	@ls -1 build/packages/*.deb

screenshots: build
	@./scripts/screenshots.sh
