# The two set-up commands: `make run` and `make test`. Both install what is missing first.
BUILD_DIR ?= build
ASAN_DIR ?= build-asan
TSAN_DIR ?= build-tsan
FUZZ_DIR ?= build-fuzz
WINDOWS_DIR ?= build-windows
WEB_DIR ?= build-web
# The port make web-run serves the web version on; the page's offline copy belongs to this address.
WEB_PORT ?= 8642
JOBS ?= $(shell nproc)

.PHONY: run build test setup setup-test package clean bench fresh-check windows windows-package windows-test \
	windows-test-x64 web web-test web-run

# Configures and builds $(BUILD_DIR), with the tests when $(1) is ON.
define build
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORDEVAN_BUILD_TESTS=$(1)
	cmake --build $(BUILD_DIR) -j $(JOBS)
endef

# Cross-builds Kordevan.exe in $(1) for the Windows target $(2) (i686 or x86_64), with the tests when $(3)
# is ON.
define windows_build
	cmake -S . -B $(1) -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/$(2)-w64-mingw32.cmake -DCMAKE_BUILD_TYPE=Release \
		-DKORDEVAN_BUILD_TESTS=$(3)
	cmake --build $(1) -j $(JOBS)
endef

# Runs the tests of the Windows build tree $(1), then says how they ran (natively, emulated or skipped).
define windows_ctest
	(ctest --test-dir $(1) --output-on-failure -j $(JOBS); status=$$?; \
		python3 tests/windows/wine.py report $(1)/wine; exit $$status)
endef

run: build
	./$(BUILD_DIR)/kordevan

build: setup
	$(call build,OFF)

setup:
	scripts/setup.sh run

setup-test:
	scripts/setup.sh test

test: setup-test
	$(call build,ON)
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)
	cmake -S . -B $(ASAN_DIR) -DCMAKE_BUILD_TYPE=Debug -DKORDEVAN_SANITIZE=address,undefined
	cmake --build $(ASAN_DIR) -j $(JOBS)
	ctest --test-dir $(ASAN_DIR) --output-on-failure -j $(JOBS) -L sanitize
	cmake -S . -B $(TSAN_DIR) -DCMAKE_BUILD_TYPE=Debug -DKORDEVAN_SANITIZE=thread
	cmake --build $(TSAN_DIR) -j $(JOBS)
	ctest --test-dir $(TSAN_DIR) --output-on-failure -L thread
	cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DKORDEVAN_FUZZ=ON
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target wave_fuzzer
	rm -rf $(FUZZ_DIR)/corpus && cp -r tests/fuzz/corpus $(FUZZ_DIR)/corpus
	ASAN_OPTIONS=detect_leaks=1 $(FUZZ_DIR)/tests/fuzz/wave_fuzzer -max_total_time=60 -detect_leaks=1 -print_final_stats=1 \
		-artifact_prefix=$(FUZZ_DIR)/ $(FUZZ_DIR)/corpus
	$(MAKE) windows-test
	$(MAKE) web-test

# Release build of the program and the benchmarks in their own tree, then one table of medians and ratios;
# then the web version (make web) against its floor page in headless chromium and in each engine; then its
# long use in each engine (10,000 clicks); then Kordevan and the floor on Wayland, under weston nested in a
# virtual X server.
bench: setup-test web
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DKORDEVAN_BUILD_TESTS=OFF -DKORDEVAN_BUILD_BENCH=ON
	cmake --build build-bench -j $(JOBS)
	python3 bench/run.py --build-dir build-bench --web-site $(WEB_DIR)/site
	python3 bench/web/long_use.py --site $(WEB_DIR)/site
	python3 bench/wayland/wayland_bench.py --build-dir build-bench

# The Debian package: a Release build in its own tree; the .deb is left in $(BUILD_DIR)/.
package:
	scripts/setup.sh package
	cmake -S . -B $(BUILD_DIR)/package -DCMAKE_BUILD_TYPE=Release -DKORDEVAN_BUILD_TESTS=OFF
	cmake --build $(BUILD_DIR)/package -j $(JOBS)
	rm -f $(BUILD_DIR)/kordevan_*.deb
	cd $(BUILD_DIR)/package && cpack
	mv $(BUILD_DIR)/package/kordevan_*.deb $(BUILD_DIR)/

# `make test` and `make run` in a fresh minimal Debian 12 root, from the current commit (takes long; not in CI).
fresh-check:
	scripts/fresh_check.sh

# Kordevan.exe for 32-bit Windows, cross-built with mingw-w64: $(WINDOWS_DIR)/Kordevan.exe.
windows:
	scripts/setup.sh windows
	$(call windows_build,$(WINDOWS_DIR),i686,OFF)

# The Windows installer, for everyone or for the current user: $(WINDOWS_DIR)/Kordevan-<version>-setup.exe.
windows-package: windows
	cmake --build $(WINDOWS_DIR) --target windows_package

# The Windows suite (part of make test), on the 32-bit build and on a 64-bit one, which runs whatever the
# 32-bit one found. The 32-bit build's Wine tests run natively, or where the kernel runs no 32-bit programs
# under qemu-i386 (tests/windows/wine.py); each tree says at the end how its tests ran.
windows-test:
	$(call windows_build,$(WINDOWS_DIR),i686,ON)
	$(call windows_ctest,$(WINDOWS_DIR)) || { $(MAKE) windows-test-x64; exit 1; }
	$(MAKE) windows-test-x64

windows-test-x64:
	$(call windows_build,$(WINDOWS_DIR)-x64,x86_64,ON)
	$(call windows_ctest,$(WINDOWS_DIR)-x64)

# Configures and builds $(WEB_DIR) with Debian's emscripten, with the tests when $(1) is ON.
define web_build
	cmake -S . -B $(WEB_DIR) -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/emscripten.cmake -DCMAKE_BUILD_TYPE=Release \
		-DKORDEVAN_BUILD_TESTS=$(1)
	cmake --build $(WEB_DIR) -j $(JOBS)
endef

# The web version: a static site in $(WEB_DIR)/site (the page, kordevan.js and .wasm, fonts, icons).
web:
	scripts/setup.sh web
	$(call web_build,OFF)

# The web suite (part of make test): the program's and the layer's unit tests under node, and the page
# end to end in headless chromium.
web-test:
	$(call web_build,ON)
	ctest --test-dir $(WEB_DIR) --output-on-failure -j $(JOBS)

# Serves the web version's site on this machine only, at the address it prints.
web-run: web
	@echo "Kordevan on the web: open http://127.0.0.1:$(WEB_PORT)/ (Ctrl+C stops the server; WEB_PORT=... to change the port)"
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(WEB_DIR)/site

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(TSAN_DIR) $(FUZZ_DIR) $(WINDOWS_DIR) $(WINDOWS_DIR)-x64 $(WEB_DIR)
