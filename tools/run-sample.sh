#!/usr/bin/env bash
# `make run`: the test host loads the module and exercises it on a generated sample.
set -euo pipefail
build=$1
"$build/host/pylo-host" identify
