# The two entry points of the README: `make run` and `make test`. Each sets
# up the machine (tools/bootstrap), configures with Ninja and builds.
JOBS ?= $(shell nproc)
APP_DIR := build/app
TEST_DIR := build/test
BENCH_DIR := build/bench
FUZZ_DIR := build/fuzz
# The test build always runs under AddressSanitizer and UBSan (the test
# programs' own code under AddressSanitizer only); CI also
# treats warnings in project code as errors.
WERROR := $(if $(filter true,$(CI)),ON,OFF)
# CI builds everything once, so it compiles each library in batches of its
# files; a developer's build keeps one object a file for quick rebuilds.
UNITY_LIBS := $(if $(filter true,$(CI)),ON,OFF)
# Line tables are enough for sanitizer reports and halve the debug info
# that every compile and link writes.
TEST_DEBUG_FLAGS := -g1

PREFIX ?= /usr/local

.PHONY: bootstrap app run install test check-headers bench fuzz fuzz-check clean

bootstrap:
	bash tools/bootstrap

app: bootstrap
	cmake -S . -B $(APP_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMQ_BUILD_TESTS=OFF
	cmake --build $(APP_DIR) -j $(JOBS)

run: app
	bash tools/run-app $(APP_DIR)

# The program, its resources, the desktop entry, the MIME types and the
# icon under $(PREFIX); DESTDIR stages the whole tree elsewhere.
install: app
	cmake --install $(APP_DIR) --prefix $(PREFIX)

TEST_CONFIGURE := cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMQ_SANITIZE=ON \
	-DMQ_WERROR=$(WERROR) -DMQ_UNITY_LIBS=$(UNITY_LIBS) -DMQ_CHECK_HEADERS=ON \
	"-DCMAKE_CXX_FLAGS_DEBUG=$(TEST_DEBUG_FLAGS)" "-DCMAKE_C_FLAGS_DEBUG=$(TEST_DEBUG_FLAGS)"

test: bootstrap
	$(TEST_CONFIGURE)
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS)

# Every library header compiled on its own, without the precompiled header
# that would hide a missing include; uses the test build's configuration.
check-headers: bootstrap
	$(TEST_CONFIGURE)
	cmake --build $(TEST_DIR) -j $(JOBS) --target mq_header_check

bench: bootstrap
	cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DMQ_BUILD_TESTS=OFF -DMQ_BUILD_BENCH=ON
	cmake --build $(BENCH_DIR) -j $(JOBS)
	@ls $(BENCH_DIR)/bench 2>/dev/null || true

# The fuzz targets as libFuzzer programs and only the libraries they link,
# with clang and no precompiled header. -O1 with line tables is what
# libFuzzer advises, and compiles in much less time than -O2 -g. (The test
# build replays every seed already; this build is for fuzzing longer.)
FUZZ_FLAGS := -O1 -gline-tables-only -DNDEBUG
fuzz: bootstrap
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DMQ_BUILD_TESTS=OFF -DMQ_BUILD_FUZZ=ON -DMQ_SANITIZE=ON -DMQ_PCH=OFF \
		"-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=$(FUZZ_FLAGS)" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=$(FUZZ_FLAGS)"
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target mq_fuzzers
	@ls $(FUZZ_DIR)/fuzz 2>/dev/null || true

# Each libFuzzer program once over its committed seeds.
fuzz-check: fuzz
	bash tools/run-fuzz-seeds $(FUZZ_DIR)

clean:
	rm -rf build
