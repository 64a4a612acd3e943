#!/usr/bin/python3
"""scipy's counterpart of stmq_bench's exact Q: Van Loan's block exponential
expm([[-F, G G'], [0, F']] dt) of the 20-state model of stmq_bench (F a
random 0.15 times uniform matrix minus I, G uniform, dt = 1), with
Q = Phi (top right block), Phi the transpose of the bottom right block.

BLAS and LAPACK are held to one thread (set before numpy is imported).
Also shows where Van Loan in doubles fails: a stiff stable model
(eigenvalues -1 ... -1e4, as tests/stmq/reference.h builds it) at dt = 1,
whose block matrix holds e^(1e4): its Q is compared with the Lyapunov form
Q = P - Phi P Phi' (F P + P F' + G G' = 0).
"""
import os

for name in ("OMP_NUM_THREADS", "OPENBLAS_NUM_THREADS", "MKL_NUM_THREADS", "BLIS_NUM_THREADS"):
    os.environ.setdefault(name, "1")

import statistics  # noqa: E402
import sys  # noqa: E402
import timeit  # noqa: E402

import numpy as np  # noqa: E402
import scipy  # noqa: E402
from scipy.linalg import expm, solve_continuous_lyapunov  # noqa: E402


def van_loan(f, g, dt):
    n = len(f)
    block = np.zeros((2 * n, 2 * n))
    block[:n, :n] = -f
    block[:n, n:] = g @ g.T
    block[n:, n:] = f.T
    e = expm(block * dt)
    phi = e[n:, n:].T
    return phi @ e[:n, n:]


def main():
    repeats = int(sys.argv[1]) if len(sys.argv) > 1 else 7
    print(f"scipy {scipy.__version__}, numpy {np.__version__}, one BLAS thread")
    rng = np.random.default_rng(1)
    n = 20
    f = 0.15 * rng.uniform(-1, 1, (n, n)) - np.eye(n)
    g = rng.uniform(-1, 1, (n, n))
    timer = timeit.Timer(lambda: van_loan(f, g, 1.0))
    number, _ = timer.autorange()
    times = [t / number * 1e6 for t in timer.repeat(repeats, number)]
    print(f"exact Q n=20 (Van Loan expm) median {statistics.median(times):.1f} us"
          f"  (min {min(times):.1f}, max {max(times):.1f}, {number} per timing)")

    # The stiff case: Van Loan in doubles against the Lyapunov form.
    rng = np.random.default_rng(3)
    v = np.eye(n) + rng.uniform(-0.3, 0.3, (n, n))
    d = np.diag(-(10.0 ** (4.0 * np.arange(n) / (n - 1))))
    fs = v @ d @ np.linalg.inv(v)
    gs = rng.uniform(-1, 1, (n, n))
    p = solve_continuous_lyapunov(fs, -gs @ gs.T)
    phi = expm(fs)
    want = p - phi @ p @ phi.T
    with np.errstate(all="ignore"):
        got = van_loan(fs, gs, 1.0)
    scale = np.sqrt(np.abs(np.outer(np.diag(want), np.diag(want))))
    if np.all(np.isfinite(got)):
        print(f"stiff n=20 dt=1: Van Loan's largest error against the variances' sizes "
              f"{np.max(np.abs(got - want) / scale):.3g}")
    else:
        print("stiff n=20 dt=1: Van Loan's Q is not finite (its block matrix holds e^(1e4))")

if __name__ == "__main__":
    main()
