#!/usr/bin/env bash
# The class server beyond the suite (whose ctest runs its end-to-end and
# PostgreSQL tests): a short load of 300 simulated students, its
# percentiles printed, and a student's whole exercise on the page against a
# running server in headless Chromium, and three students on the page
# while the teacher's page follows them, its exports checked, and one
# student's diagrams, chart and report on it. Builds the site (cmake --preset web).
# --only load or --only pages runs one of the two parts (.ci/run runs the
# load alone, apart from the pages, which it runs beside its builds).
#   scripts/class-server-test.sh [--only load|pages] [NATIVE-BUILD-FOLDER]   (default build/dev)
set -euo pipefail
cd "$(dirname "$0")/.."
parts="load pages"
if [ "${1:-}" = --only ]; then
  case "${2:-}" in
    load | pages) parts=$2 ;;
    *) echo "class server test: --only takes load or pages" >&2; exit 2 ;;
  esac
  shift 2
fi
native=${1:-build/dev}
program=$native/server/twoport-class
if [ ! -x "$program" ]; then
  echo "class server test: $program is not built; build $native first" >&2
  exit 1
fi

if [[ " $parts " == *" load "* ]]; then
  echo "-- load: 300 students, 100 recalculations and 5 rows each within 15 s"
  scripts/class-load.sh "$native" 300 100 5 15
fi
[[ " $parts " == *" pages "* ]] || exit 0

python=
for candidate in python3 /usr/bin/python3; do
  if "$candidate" -c 'import selenium' 2>/dev/null; then python=$candidate; break; fi
done
if [ -z "$python" ] || ! command -v chromium >/dev/null || ! command -v emcc >/dev/null; then
  if [ "${CI:-}" = true ]; then
    echo "class server test: chromium, chromium-driver, python3-selenium or emscripten missing" >&2
    exit 1
  fi
  echo "the page's class test skipped: chromium, selenium or emscripten not installed"
  exit 0
fi
echo "-- the page: a whole exercise against the server in headless Chromium"
export NODE_PATH=/usr/share/nodejs
cmake --preset web >/dev/null
cmake --build --preset web -j "$(nproc)"
"$python" tests/server/page-test.py --program "$program" --site build/web/site

echo "-- three students on the page, the teacher's page following them, the exports, axe-core; in English"
axe=build/web-test/node_modules/axe-core/axe.min.js
if [ ! -f "$axe" ]; then
  npm install --silent --no-audit --no-fund --prefix build/web-test axe-core@4
fi
"$python" tests/server/teacher-test.py --program "$program" --readings "$native/tools/twoport-readings" \
  --web build/web/site --chromium --axe "$axe" PageTest EnglishPageTest

echo "-- one student's work on the teacher's page: the rows' diagrams, the load characteristic, the report"
"$python" tests/server/teacher-work-test.py --program "$program" --readings "$native/tools/twoport-readings" \
  --diagram-svg "$native/tests/ui/diagram-svg" --site build/web/site --axe "$axe"
