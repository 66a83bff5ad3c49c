# Mivo: two commands, `make run` and `make test`. Everything they need is installed by
# scripts/bootstrap.sh on the first run.
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: all bootstrap build run test bench clean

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

bench: build
	@./scripts/bench.sh

clean:
	rm -rf build
