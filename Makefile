# The two commands of the README, plus a few conveniences.
JOBS ?= $(shell nproc)
# The build tool's own "Entering directory" lines are noise here.
MAKEFLAGS += --no-print-directory
RELEASE := build/release
TESTING := build/test

.PHONY: all deps configure-release run test bench screenshot sounds audio-check clean

all: run

deps:
	@scripts/setup-deps

configure-release: deps
	@cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DDRILL_TESTS=OFF >/dev/null

run: configure-release
	@cmake --build $(RELEASE) -j$(JOBS) --target drillwright
	$(RELEASE)/app/drillwright $(ARGS)

test: deps
	@cmake -S . -B $(TESTING) -DCMAKE_BUILD_TYPE=Debug -DDRILL_SANITIZE=ON -DDRILL_WERROR=ON -DDRILL_BENCH=OFF >/dev/null
	@cmake --build $(TESTING) -j$(JOBS)
	@cd $(TESTING) && ctest --output-on-failure -j$(JOBS)

bench: configure-release
	@cmake --build $(RELEASE) -j$(JOBS) --target drill_bench
	$(RELEASE)/bench/drill_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
		--benchmark_out=build/bench-results.json --benchmark_out_format=json

# Every sound of the game as WAV files in OUT (default build/sounds), for listening.
OUT ?= build/sounds
sounds: configure-release
	@cmake --build $(RELEASE) -j$(JOBS) --target export_sounds
	@$(RELEASE)/app/export_sounds $(OUT)

# Plays a scripted stretch of the game, records its sound and measures it: a report
# and a WAV in AUDIO_OUT (default build/audio-check). DISK=1 runs in real time with
# SDL's disk audio driver pulling the samples, as a sound card would.
AUDIO_OUT ?= build/audio-check
audio-check: configure-release
	@cmake --build $(RELEASE) -j$(JOBS) --target audio_check
	@$(RELEASE)/app/audio_check $(AUDIO_OUT) $(if $(DISK),--disk,)

screenshot: configure-release
	@cmake --build $(RELEASE) -j$(JOBS) --target drillwright
	SDL_VIDEODRIVER=offscreen $(RELEASE)/app/drillwright --screenshot build/screenshot.png --frames 90

clean:
	rm -rf build

# Installs the optimised game, its data, a desktop entry and an icon under PREFIX;
# `make uninstall` removes what the last install from this build put down.
PREFIX ?= /usr/local
.PHONY: install uninstall
install: configure-release
	@cmake --build $(RELEASE) -j$(JOBS) --target drillwright drillwright_icon
	@cmake --install $(RELEASE) --prefix $(PREFIX)

uninstall:
	@packaging/uninstall $(RELEASE)/install_manifest.txt

# Fuzzing harnesses (fuzz/), built with clang's libFuzzer in their own build folder;
# each runs for FUZZ_SECONDS on a corpus seeded from data/. Not part of `make test`.
FUZZ_SECONDS ?= 60
FUZZING ?= build/fuzz
.PHONY: fuzz
fuzz:
	@scripts/setup-deps --fuzz
	@cmake -S . -B $(FUZZING) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
		-DDRILL_FUZZ=ON -DDRILL_TESTS=OFF -DDRILL_BENCH=OFF >/dev/null
	@cmake --build $(FUZZING) -j$(JOBS) --target fuzz_language fuzz_scene fuzz_stores fuzz_replay
	fuzz/run $(FUZZING) $(FUZZ_SECONDS)
