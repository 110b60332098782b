# Set-up and everyday commands; see README.md.
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: deps configure build test check-asan demo install uninstall bench fuzz difftest clean

# Extra options for every CMake configure, e.g.
#   make test CMAKE_ARGS="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DTARVEL_NO_SIMULATOR=ON"
CMAKE_ARGS ?=

# Every build folder of this Makefile is made with Ninja.  CMake cannot
# change the generator of a folder, so one configured by hand with another
# (plain `cmake` takes Unix Makefiles) is named with the command that mends it.
GENERATOR = Ninja
define check_generator
	@if [ -f "$(1)/CMakeCache.txt" ]; then \
		used=$$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' "$(1)/CMakeCache.txt"); \
		if [ -n "$$used" ] && [ "$$used" != "$(GENERATOR)" ]; then \
			echo "$(1)/ was configured with the generator '$$used'; make builds it with '$(GENERATOR)'." >&2; \
			echo "Remove the folder and run make again: rm -rf $(1) && make $(or $(MAKECMDGOALS),$@)" >&2; \
			exit 1; \
		fi; \
	fi
endef

deps:
	./tools/install-deps.sh

# WERROR=ON makes every warning an error (CI turns it on).
WERROR ?= OFF
configure: deps
	$(call check_generator,$(BUILD_DIR))
	cmake -S . -B $(BUILD_DIR) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DH8_WERROR=$(WERROR) $(CMAKE_ARGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The whole suite but the execution tests, built with the address and
# undefined-behaviour checks and the standard library's assertions in a
# build folder of its own.
ASAN_BUILD_DIR ?= build-asan
check-asan: deps
	$(call check_generator,$(ASAN_BUILD_DIR))
	cmake -S . -B $(ASAN_BUILD_DIR) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DH8_SANITIZE=ON \
		-DH8_WERROR=$(WERROR) $(CMAKE_ARGS)
	cmake --build $(ASAN_BUILD_DIR) -j $(JOBS)
	cd $(ASAN_BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest -LE run --output-on-failure -j $(JOBS)

# Only the three programs (each with its window module), not the tests and
# benchmarks: the demo shows the compiler at work soon after the set-up.
demo: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target tarvel wendlow talbrook
	./tools/demo.sh $(BUILD_DIR)

# The three programs, stripped, and their window modules under PREFIX
# (bin/ and lib/h8tools/), staged under DESTDIR when it is given; CMake lists
# what it installed in $(BUILD_DIR)/install_manifest.txt, which `make
# uninstall` removes.  It builds nothing, so that `sudo make install` after a
# build leaves build/ yours: build first (make build or make demo).
PREFIX ?= /usr/local
MANIFEST = $(BUILD_DIR)/install_manifest.txt
install:
	@for p in compiler/tarvel converter/wendlow sender/talbrook; do \
		[ -x "$(BUILD_DIR)/$$p" ] || { echo "$(BUILD_DIR)/$$p is missing: run make build (or make demo) first" >&2; exit 1; }; \
	done
	rm -f "$(MANIFEST)"
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix "$(PREFIX)" --strip

# Removes the files of the last `make install` from this build folder, and
# the module folder once it is empty.  The manifest's last line has no line end.
uninstall:
	@[ -f "$(MANIFEST)" ] || { echo "$(MANIFEST) is missing: nothing was installed from $(BUILD_DIR)" >&2; exit 1; }
	@while IFS= read -r f || [ -n "$$f" ]; do \
		[ -z "$$f" ] || { echo "removing $$f"; rm -f "$$f"; }; \
	done < "$(MANIFEST)"
	@sed -n 's|/[^/]*-window\.so$$||p' "$(MANIFEST)" | sort -u | while IFS= read -r d; do \
		rmdir "$$d" 2>/dev/null || true; \
	done
	rm -f "$(MANIFEST)"

bench: build
	./bench/run.sh $(BUILD_DIR)

# The compiler's fuzzing target (clang, sanitizers) in its own build folder,
# run for FUZZ_SECONDS; not part of `make test`.
FUZZ_SECONDS ?= 60
fuzz: deps
	$(call check_generator,build-fuzz)
	CMAKE_ARGS="$(CMAKE_ARGS)" ./fuzz/run.sh $(FUZZ_SECONDS) build-fuzz

# Random programs compiled by tarvel (run on the simulator) and by fpc -Mtp,
# compared; disagreements and their reduced forms go to build-difftest/findings/
# (build-difftest-CPU/ for CPU=2000 or CPU=300L: the programs get that {$CPU}
# line and run on the simulator's matching mode).  FEATURES and WITHOUT choose
# the generator's features (comma-separated; default all).  Not part of `make test`.
N ?= 200
SEED ?= 1
CPU ?= 300H
FEATURES ?=
WITHOUT ?=
DIFFTEST_DIR = build-difftest$(if $(filter-out 300H,$(CPU)),-$(CPU))
difftest: configure
	./tools/progen/install-fpc.sh
	cmake --build $(BUILD_DIR) -j $(JOBS) --target tarvel
	python3 tools/progen/progen.py --n $(N) --seed $(SEED) --jobs $(JOBS) --cpu $(CPU) \
		$(if $(FEATURES),--features $(FEATURES)) $(if $(WITHOUT),--without $(WITHOUT)) \
		--tarvel $(BUILD_DIR)/compiler/tarvel --out $(DIFFTEST_DIR)

clean:
	rm -rf $(BUILD_DIR)
