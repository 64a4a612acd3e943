#!/bin/sh
# STEADYX's and PHIQGEN's benchmarks beside their scipy counterparts, in one
# run: the solution at n = 10 and 20 on one thread and on STEADYX's helpers,
# the exact Q at n = 20 and the stiff model, then the scipy scripts with one
# BLAS thread. Usage: bench/scipy_compare.sh [build dir] (build/default).
set -e
here=$(dirname "$0")
build=${1:-$here/../build/default}
"$build/bench/steady_bench" --benchmark_filter='model:[01]' --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true 2>/dev/null | grep -E '_median|^-|Benchmark'
"$build/bench/stmq_bench" --benchmark_filter='Exact' --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true 2>/dev/null | grep -E '_median|^-|Benchmark'
/usr/bin/python3 "$here/steady_scipy.py"
/usr/bin/python3 "$here/stmq_scipy.py"
