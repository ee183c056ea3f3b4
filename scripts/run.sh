#!/usr/bin/env bash
# Installs what is needed, builds everything and starts the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j"$(nproc)"
if [[ -x "$root/build/bin/quillon" ]]; then
  exec "$root/build/bin/quillon"
fi
echo "Built into $root/build/bin (without the window program: the build has QUILLON_GUI off)."
