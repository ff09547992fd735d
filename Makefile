# The two commands of the README. Each installs what is missing, configures and builds.
JOBS ?= $(shell nproc)
RUN_DIR := build/release
TEST_DIR := build/test
CMAKE_GEN := -G Ninja

WEB_DEPS ?= $(HOME)/.cache/farm-web-deps
# Debian's emscripten runs its JavaScript tools with Debian's node modules.
WEB_ENV := NODE_PATH=/usr/share/nodejs

.PHONY: run test bench web deps format clean

deps:
	@bash scripts/install-deps.sh

run: deps
	cmake -S . -B $(RUN_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DFARM_TESTS=OFF -DFARM_BENCH=OFF
	cmake --build $(RUN_DIR) -j $(JOBS) --target farm
	bash scripts/run-game.sh $(RUN_DIR)/app/farm $(ARGS)

test: deps web
	cmake -S . -B $(TEST_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DFARM_SANITIZE=ON -DFARM_BENCH=OFF \
	    -DFARM_WEB_TESTS=ON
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

bench: deps
	cmake -S . -B build/bench $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DFARM_TESTS=OFF
	cmake --build build/bench -j $(JOBS)
	bash scripts/run-benchmarks.sh build/bench

format:
	find engine game app server tests bench -name '*.?pp' | xargs clang-format -i

clean:
	rm -rf build
