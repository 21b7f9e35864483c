# The two commands of the README, plus a few conveniences.
JOBS ?= $(shell nproc)
RELEASE := build/release
TESTING := build/test

.PHONY: all deps configure-release run test bench screenshot clean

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
	cd $(TESTING) && ctest --output-on-failure -j$(JOBS)

bench: configure-release
	@cmake --build $(RELEASE) -j$(JOBS) --target drill_bench
	$(RELEASE)/bench/drill_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
		--benchmark_out=build/bench-results.json --benchmark_out_format=json

screenshot: configure-release
	@cmake --build $(RELEASE) -j$(JOBS) --target drillwright
	SDL_VIDEODRIVER=offscreen $(RELEASE)/app/drillwright --screenshot build/screenshot.png --frames 90

clean:
	rm -rf build
