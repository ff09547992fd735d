# The two commands of the README. Each installs what is missing, configures and builds.
JOBS ?= $(shell nproc)
RUN_DIR := build/release
TEST_DIR := build/test
CMAKE_GEN := -G Ninja

WEB_DEPS ?= $(HOME)/.cache/farm-web-deps
# Debian's emscripten runs its JavaScript tools with Debian's node modules.
WEB_ENV := NODE_PATH=/usr/share/nodejs

FUZZ_DIR := build/fuzz
# How long make fuzz runs each fuzz target, in seconds (make test: 20).
FUZZ_SECONDS ?= 300

.PHONY: run test bench web fuzz fuzz-build deps deps-play format clean

# make run installs what building and playing need; everything else needs the rest as well.
deps-play:
	@bash scripts/install-deps.sh play

deps:
	@bash scripts/install-deps.sh

run: deps-play
	cmake -S . -B $(RUN_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DFARM_TESTS=OFF -DFARM_BENCH=OFF
	cmake --build $(RUN_DIR) -j $(JOBS) --target farm
	bash scripts/run-game.sh $(RUN_DIR)/app/farm $(ARGS)

test: deps web fuzz-build
	cmake -S . -B $(TEST_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DFARM_SANITIZE=ON -DFARM_BENCH=OFF \
	    -DFARM_WEB_TESTS=ON -DFARM_FUZZ_TESTS=ON
	cmake --build $(TEST_DIR) -j $(JOBS)
	@# The optimised build warns differently; make sure what make run plays still builds. Its
	@# farm-storage also serves the page to the browser test.
	cmake -S . -B $(RUN_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DFARM_TESTS=OFF -DFARM_BENCH=OFF
	cmake --build $(RUN_DIR) -j $(JOBS) --target farm farm-storage
	cd tests/web && npm ci --no-audit --no-fund --loglevel=error
	cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS)

# The browser build: build/web/ holds the page, its script, the wasm and the packed content
# under names with their content hash, the service worker, the manifest and icons, each file
# also compressed.
web: deps
	JOBS=$(JOBS) bash scripts/build-web-deps.sh $(WEB_DEPS)
	$(WEB_ENV) emcmake cmake -S . -B build/web-obj $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release \
	    -DFARM_WEB_DEPS=$(WEB_DEPS)/prefix
	$(WEB_ENV) cmake --build build/web-obj -j $(JOBS) --target farm
	python3 scripts/package-web.py build/web-obj/app build/web

# The fuzz targets (tests/fuzz), built by clang with libFuzzer and the sanitizers.
fuzz-build: deps
	CC=clang-14 CXX=clang++-14 cmake -S . -B $(FUZZ_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug \
	    -DFARM_FUZZ=ON -DFARM_TESTS=OFF -DFARM_BENCH=OFF
	cmake --build $(FUZZ_DIR) -j $(JOBS)

# Each fuzz target for FUZZ_SECONDS, one after another, going on from what the last make fuzz
# found; a crash's input joins its corpus.
fuzz: fuzz-build
	@status=0; for target in tests/fuzz/*Fuzz.cpp; do \
	  name=$$(basename $$target Fuzz.cpp); \
	  bash tests/fuzz/run-fuzzer.sh $(FUZZ_DIR)/tests/fuzz/fuzz_$$name $$name $(FUZZ_SECONDS) keep \
	    || status=1; \
	done; exit $$status

bench: deps
	cmake -S . -B build/bench $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DFARM_TESTS=OFF
	cmake --build build/bench -j $(JOBS)
	bash scripts/run-benchmarks.sh build/bench

format:
	find engine game app server tests bench -name '*.?pp' | xargs clang-format -i

clean:
	rm -rf build
