#!/usr/bin/env bash
# The bench page in a real browser: builds the site (cmake --preset web),
# installs axe-core from npm under build/web-test, and runs
# web/browser-test.py in headless Chromium against the native twoport-readings
# of a build folder (default build/dev), the model's texts its
# tests/model-texts prints and the desktop's diagram its tests/ui/diagram-svg
# paints. Without emscripten, Chromium or
# Selenium it says so and skips, except under CI=true, where it fails.
#   scripts/web-test.sh [NATIVE-BUILD-FOLDER] [unittest arguments]
set -euo pipefail
cd "$(dirname "$0")/.."
native=${1:-build/dev}
shift || true

missing=()
command -v emcc >/dev/null || missing+=(emscripten)
command -v chromium >/dev/null || missing+=(chromium)
command -v chromedriver >/dev/null || missing+=(chromium-driver)
# Debian's python3-selenium is for Debian's own Python, whichever is first on PATH.
python=
for candidate in python3 /usr/bin/python3; do
  if "$candidate" -c 'import selenium' 2>/dev/null; then python=$candidate; break; fi
done
[ -n "$python" ] || missing+=(python3-selenium)
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  if [ "${CI:-}" = true ]; then
    echo "web test: missing ${missing[*]}" >&2
    exit 1
  fi
  echo "web test skipped: ${missing[*]} not installed (scripts/install-dependencies.sh installs them)"
  exit 0
fi
readings=$native/tools/twoport-readings
texts=$native/tests/model-texts
diagram=$native/tests/ui/diagram-svg
for tool in "$readings" "$texts" "$diagram"; do
  if [ ! -x "$tool" ]; then
    echo "web test: $tool is not built; build $native first" >&2
    exit 1
  fi
done

export NODE_PATH=/usr/share/nodejs
cmake --preset web >/dev/null
cmake --build --preset web -j "$(nproc)"

axe=build/web-test/node_modules/axe-core/axe.min.js
if [ ! -f "$axe" ]; then
  mkdir -p build/web-test
  npm install --silent --no-audit --no-fund --prefix build/web-test axe-core@4
fi

"$python" web/browser-test.py --site build/web/site --readings "$readings" --model-texts "$texts" \
  --diagram-svg "$diagram" --axe "$axe" "$@"
