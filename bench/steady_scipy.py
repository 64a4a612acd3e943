#!/usr/bin/python3
"""scipy's counterpart of steady_bench: the steady-state filter of a random
detectable model (Phi scaled to spectral radius 0.8 or 1.2, Q = B B',
R = C C' + I/2, H random, m = n/2, the construction of tests/steady/models.h)
by solve_discrete_are, with the gain K = P- H' (H P- H' + R)^-1, P+ in
Joseph's form and the closed loop's roots eig((I - K H) Phi).

BLAS and LAPACK are held to one thread (set before numpy is imported), the
same as steady_bench's threads:1 rows. Prints the median and the spread of
repeated timings in milliseconds, one line per model.
"""
import os

for name in ("OMP_NUM_THREADS", "OPENBLAS_NUM_THREADS", "MKL_NUM_THREADS", "BLIS_NUM_THREADS"):
    os.environ.setdefault(name, "1")

import statistics  # noqa: E402
import sys  # noqa: E402
import timeit  # noqa: E402

import numpy as np  # noqa: E402
import scipy  # noqa: E402
from scipy.linalg import solve_discrete_are  # noqa: E402


def model(n, m, rho, seed):
    rng = np.random.default_rng(seed)
    phi = rng.uniform(-1, 1, (n, n))
    b = rng.uniform(-1, 1, (n, n))
    h = rng.uniform(-1, 1, (m, n))
    c = rng.uniform(-1, 1, (m, m))
    phi *= rho / np.max(np.abs(np.linalg.eigvals(phi)))
    return phi, b @ b.T, h, c @ c.T + 0.5 * np.eye(m)


def solution(phi, q, h, r):
    p = solve_discrete_are(phi.T, h.T, q, r)
    k = p @ h.T @ np.linalg.inv(h @ p @ h.T + r)
    ikh = np.eye(len(phi)) - k @ h
    p_plus = ikh @ p @ ikh.T + k @ r @ k.T
    roots = np.linalg.eigvals(ikh @ phi)
    return p_plus, k, roots


def main():
    repeats = int(sys.argv[1]) if len(sys.argv) > 1 else 7
    print(f"scipy {scipy.__version__}, numpy {np.__version__}, one BLAS thread")
    for n in (10, 20):
        for kind, rho in (("stable", 0.8), ("unstable", 1.2)):
            args = model(n, n // 2, rho, 1234 + n)
            timer = timeit.Timer(lambda: solution(*args))
            number, _ = timer.autorange()
            times = [t / number * 1e3 for t in timer.repeat(repeats, number)]
            print(f"steady n={n:2d} {kind:8s} median {statistics.median(times):.3f} ms"
                  f"  (min {min(times):.3f}, max {max(times):.3f}, {number} per timing)")


if __name__ == "__main__":
    main()
