# Shortcuts for developers; the README's commands are scripts/run.sh and
# scripts/test.sh, which work before make is installed.
.PHONY: run test build bench format clean
run:
	bash scripts/run.sh $(ARGS)
test:
	bash scripts/test.sh
build:
	bash scripts/build.sh
bench: build
	@for b in build/bench/*; do [ -f "$$b" ] && [ -x "$$b" ] && "$$b"; done; true
format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i
clean:
	rm -rf build
