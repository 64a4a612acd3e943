#!/usr/bin/python3
"""The Monte Carlo ensemble of covrun_bench's BM_EnsembleK1000N20M10Steps1000
written as fast as numpy allows, for a side-by-side measure: K = 1000 runs of
a constant random model with n = 20, m = 10 over N = 1000 steps, the runs
kept as the rows of matrices so that each step is a few matrix products over
all runs at once.

The model is made as the benchmark makes it (Phi scaled to a spectral radius
of 0.95, Q = 0.1 B B', R = C C' + 0.5 I, P0 = 10 I, x0 = 0, the truth the
filter's own model), with numpy's own generator: the numbers are not the
suite's, the work is the same. One covariance pass (Joseph form) gives the
gains, the whitening factors and the sigmas; then per step the truth's
measurement, the update of every run's estimate, the error's sums (Welford's
update over the runs would cost the same: here the plain sums of e and e^2),
the NEES, the prediction and the truth's next state. Prints the best of a
few runs in seconds, one number a line for a script to read:

    /usr/bin/python3 bench/ensemble_numpy.py          # best of 3
    OPENBLAS_NUM_THREADS=1 /usr/bin/python3 bench/ensemble_numpy.py

numpy's matrix products may use several threads; the closing note of the
comparison gives both.
"""
import sys
import time

import numpy as np

N_STATES, M_MEAS, STEPS, RUNS = 20, 10, 1000, 1000


def model(rng):
    phi = rng.uniform(-1, 1, (N_STATES, N_STATES))
    phi *= 0.95 / np.max(np.abs(np.linalg.eigvals(phi)))
    b = rng.uniform(-1, 1, (N_STATES, N_STATES))
    c = rng.uniform(-1, 1, (M_MEAS, M_MEAS))
    q = 0.1 * b @ b.T
    h = rng.uniform(-1, 1, (M_MEAS, N_STATES))
    r = c @ c.T + 0.5 * np.eye(M_MEAS)
    p0 = 10.0 * np.eye(N_STATES)
    return phi, q, h, r, p0


def plan(phi, q, h, r, p0):
    """Gains K(k) and whitening factors W(k) with NEES = |W e|^2."""
    gains, whiten, sigma = [], [], []
    p = p0.copy()
    eye = np.eye(N_STATES)
    for _ in range(STEPS):
        s = h @ p @ h.T + r
        k = np.linalg.solve(s, h @ p).T
        ikh = eye - k @ h
        p = ikh @ p @ ikh.T + k @ r @ k.T
        gains.append(k)
        l = np.linalg.cholesky(p)
        whiten.append(np.linalg.inv(l))
        sigma.append(np.sqrt(np.diag(p)))
        p = phi @ p @ phi.T + q
    return gains, whiten, sigma


def ensemble(phi, q, h, r, p0, rng):
    gains, whiten, sigma = plan(phi, q, h, r, p0)
    fq = np.linalg.cholesky(q).T  # rows of draws times fq: N(0, Q)
    fr = np.linalg.cholesky(r).T
    f0 = np.linalg.cholesky(p0).T
    phi_t, h_t = phi.T.copy(), h.T.copy()
    xhat = np.zeros((RUNS, N_STATES))
    x = xhat + rng.standard_normal((RUNS, N_STATES)) @ f0
    mean = np.empty((STEPS, N_STATES))
    sumsq = np.empty((STEPS, N_STATES))
    nees = np.empty(STEPS)
    for k in range(STEPS):
        z = x @ h_t + rng.standard_normal((RUNS, M_MEAS)) @ fr
        xplus = xhat + (z - xhat @ h_t) @ gains[k].T
        e = x - xplus
        mean[k] = e.sum(axis=0)
        sumsq[k] = np.einsum("ij,ij->j", e, e)
        w = e @ whiten[k].T
        nees[k] = np.einsum("ij,ij->", w, w)
        xhat = xplus @ phi_t
        x = x @ phi_t + rng.standard_normal((RUNS, N_STATES)) @ fq
    mean /= RUNS
    sample = np.sqrt(np.maximum(sumsq - RUNS * mean * mean, 0) / (RUNS - 1))
    return mean, sample, np.array(sigma), nees / RUNS


def main():
    repeats = int(sys.argv[1]) if len(sys.argv) > 1 else 3
    rng = np.random.default_rng(20)
    phi, q, h, r, p0 = model(rng)
    best = float("inf")
    for _ in range(repeats):
        start = time.perf_counter()
        mean, sample, sigma, nees = ensemble(phi, q, h, r, p0, rng)
        best = min(best, time.perf_counter() - start)
    # A consistent filter: the sample sigma over the filter's about 1.
    ratio = float(np.mean(sample / sigma))
    print(f"{best:.3f}")
    print(f"ratio {ratio:.3f} mean nees {float(np.mean(nees)):.2f}", file=sys.stderr)


if __name__ == "__main__":
    main()
