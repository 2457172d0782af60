# Front door of the project: installs what a fresh Debian 12 machine lacks,
# configures with CMake + Ninja and builds, runs or tests.
SHELL := /bin/bash

BUILD_DIR  ?= build
TEST_DIR   ?= build-test
BENCH_DIR  ?= build-bench
PAQUETE_DIR ?= build-paquete
PROGRAM    := $(BUILD_DIR)/Quillane/quillane

PACKAGES := cmake ninja-build g++ make pkg-config qt6-base-dev qt6-base-dev-tools \
            libgl-dev sqlite3 libzip-dev zip unzip qt6-svg-dev \
            libgtest-dev libgmock-dev xdg-utils zlib1g-dev libqt6svg6 qt6-translations-l10n \
            poppler-utils

.PHONY: deps configure build run test bench paquete clean

deps:
	@missing=""; \
	for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Instalando paquetes:$$missing"; \
	  if [ "$$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi; \
	  $$sudo apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $$sudo apt-get install -y -qq --no-install-recommends $$missing; \
	fi

configure: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD_DIR)

run: build
	cd $(dir $(PROGRAM)) && ./$(notdir $(PROGRAM))

test: deps
	cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLANE_SANITIZE=ON
	cmake --build $(TEST_DIR)
	cd $(TEST_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $$(nproc)

bench: deps
	cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLANE_BENCH=ON
	cmake --build $(BENCH_DIR)
	cmake --build $(BENCH_DIR) --target run-benchmarks

# The Debian package of an installation under /usr, left in $(PAQUETE_DIR)/.
# dpkg-shlibdeps (dpkg-dev) names the library packages it depends on.
paquete: deps
	@dpkg-query -W -f='$${Status}' dpkg-dev 2>/dev/null | grep -q 'install ok installed' || { \
	  if [ "$$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi; \
	  DEBIAN_FRONTEND=noninteractive $$sudo apt-get install -y -qq --no-install-recommends dpkg-dev; }
	cmake -S . -B $(PAQUETE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DQUILLANE_TESTS=OFF
	cmake --build $(PAQUETE_DIR)
	cd $(PAQUETE_DIR) && cpack --config CPackConfig.cmake
	@ls $(PAQUETE_DIR)/*.deb

clean:
	rm -rf $(BUILD_DIR) $(TEST_DIR) $(BENCH_DIR) $(PAQUETE_DIR)
