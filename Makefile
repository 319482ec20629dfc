# SPDX-License-Identifier: GPL-3.0-or-later
#
# The two commands of the README: `make run` and `make test`; and for
# administrators and packagers `make install`, `make uninstall`, `make deb`.
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
PREFIX ?= /usr/local
DEB_BUILD ?= build-deb

.PHONY: all deps deps-test deps-fuzz configure build programs run test test-sanitize bench fuzz \
  install uninstall deb format clean

all: build

# Running needs only what builds and runs the programs; the test and fuzz
# tools come with the targets that use them.
deps:
	@scripts/install-deps.sh build run

deps-test:
	@scripts/install-deps.sh build run test

deps-fuzz:
	@scripts/install-deps.sh build run fuzz

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

configure: deps $(BUILD)/CMakeCache.txt

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# What running needs and nothing more: the two programs with their help
# documents; the tests and benchmarks are built by `make test` and `make bench`.
programs: configure
	cmake --build $(BUILD) -j $(JOBS) --target tavo_programmes tavodpr_help resultats_help

run: programs
	$(BUILD)/src/tavodpr $(ARGS)

test: deps-test build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-sanitize: deps-test
	cmake -S . -B $(SANITIZE_BUILD) -DTAVO_SANITIZE=ON -DTAVO_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug $(CMAKE_FLAGS)
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j $(JOBS)

# Configured again: a build first made by make run had no Google Benchmark.
bench: deps-test configure
	cmake -S . -B $(BUILD)
	cmake --build $(BUILD) -j $(JOBS)
	scripts/run-benchmarks.sh $(BUILD)

fuzz: deps-fuzz
	scripts/run-fuzz.sh

# The default prefix /usr/local needs root; `make install PREFIX=$$HOME/.local`
# does not. What was installed, and the folders the installation made, are
# written down in the build folder for `make uninstall`.
install: programs
	scripts/install.sh $(BUILD) $(PREFIX)

uninstall:
	cmake -DMANIFEST=$(BUILD)/installed-files.txt -DFOLDERS=$(BUILD)/installed-folders.txt \
	  -P cmake/TavoUninstall.cmake

# One .deb per program in $(DEB_BUILD)/packages, checked by lintian, then
# built again elsewhere to check that the bytes are the same.
deb: deps-test
	scripts/make-deb.sh $(DEB_BUILD)
	scripts/check-reproducible.sh $(DEB_BUILD)/packages

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(DEB_BUILD)
