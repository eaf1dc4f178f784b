#!/usr/bin/env bash
# Checks that a module exports PyloInterface and no other symbol of its own.
set -euo pipefail
module=$1
defined=$(nm -D --defined-only "$module" | awk '{print $NF}' | sort -u)
if [ "$defined" != "PyloInterface" ]; then
  echo "defined dynamic symbols of $module:"
  echo "$defined"
  echo "expected PyloInterface only"
  exit 1
fi
echo "exports: PyloInterface"
