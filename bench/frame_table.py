#!/usr/bin/env python3
"""The performance table: the game's frame and start-up against their floors.

    python3 bench/frame_table.py [BUILD_DIR] [--rounds N] [--frames N]

BUILD_DIR is an optimised build with the benchmarks (scripts/bench makes build/bench).
Each round runs, one after the other: bench_frame on all cores, bench_frame on the same
level laid three times end to end, bench_frame under `taskset -c 0,1` (the standard tier, then
the low-end tier's drawing quality), and a pair of
start-ups (the bare window, then the game's launch frame) on all cores and on two.
Every figure is a median taken inside one run (or a ratio of the two sides of one run or
one pair); the table gives the median over the rounds, with the lowest and highest.
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time


def run_frame(build, frames, extra, pin):
    with tempfile.NamedTemporaryFile(suffix=".json", delete=False) as f:
        path = f.name
    cmd = (["taskset", "-c", pin] if pin else []) + [
        os.path.join(build, "bench", "bench_frame"), "--frames", str(frames), "--json", path] + extra
    subprocess.run(cmd, cwd=build, check=True, stdout=subprocess.DEVNULL)
    with open(path) as f:
        result = json.load(f)
    os.unlink(path)
    return result


def first_frame_ms(cmd, build, pin):
    full = (["taskset", "-c", pin] if pin else []) + cmd
    start = time.monotonic_ns()
    out = subprocess.run(full, cwd=build, check=True, capture_output=True, text=True).stdout
    return (int(out.split()[0]) - start) / 1e6


def sim_without_render(build, pin):
    """bench_game's level frame (no drawing at all) and its bare-Bullet floor, in one run."""
    cmd = (["taskset", "-c", pin] if pin else []) + [
        os.path.join(build, "bench", "bench_game"), "--benchmark_filter=LevelFrame|BareBullet",
        "--benchmark_format=json", "--benchmark_min_time=2"]
    out = json.loads(subprocess.run(cmd, cwd=build, check=True, capture_output=True, text=True).stdout)
    figures = {b["name"]: (b["median_us"], b["p99_us"]) for b in out["benchmarks"]}
    return figures["BM_LevelFrame"], figures["BM_BareBulletStep"]


def spread(values, fmt="{:.1f}"):
    med = statistics.median(values)
    return f"{fmt.format(med)} ({fmt.format(min(values))}–{fmt.format(max(values))})"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default="build/bench")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--frames", type=int, default=900)
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    os.environ.setdefault("SDL_VIDEODRIVER", "offscreen")
    os.environ.setdefault("SDL_AUDIODRIVER", "dummy")
    bare_cmd = [os.path.join(build, "bench", "bench_first_frame_bare")]
    game_cmd = [os.path.join(build, "zorvan-drive"), "--headless", "--exit-after-first-frame"]

    full, long, two, low, plain = [], [], [], [], []
    starts = {None: [], "0,1": []}
    for r in range(args.rounds):
        print(f"round {r + 1} of {args.rounds}", file=sys.stderr)
        full.append(run_frame(build, args.frames, [], None))
        long.append(run_frame(build, args.frames, ["--stretch", "3"], None))
        two.append(run_frame(build, args.frames, [], "0,1"))
        low.append(run_frame(build, args.frames, ["--low-end"], "0,1"))
        plain.append(sim_without_render(build, None))
        for pin in starts:
            for _ in range(5):
                b = first_frame_ms(bare_cmd, build, pin)
                g = first_frame_ms(game_cmd, build, pin)
                starts[pin].append((g, b))

    def med(runs, key, side, q="median", scale=1.0):
        return [r[key][side][q] * scale for r in runs]

    def ratio(runs, key, game, floor):
        return [r[key][game]["median"] / r[key][floor]["median"] for r in runs]

    ms = 1e-3
    rows = []
    rows.append(("simulation CPU per frame, longest level (all but drawing)",
                 f"{spread(med(full, 'simulationMicroseconds', 'game'))} µs median, p99 "
                 f"{spread(med(full, 'simulationMicroseconds', 'game', 'p99'))} µs",
                 f"bare Bullet, same bodies: {spread(med(full, 'simulationMicroseconds', 'bareBullet'))} µs",
                 spread(ratio(full, "simulationMicroseconds", "game", "bareBullet"), "{:.2f}") + "×"))
    rows.append(("simulation CPU per frame, longest level, no drawing in the process (bench_game)",
                 f"{spread([g[0] for g, _ in plain])} µs median, p99 {spread([g[1] for g, _ in plain])} µs",
                 f"bare Bullet, same bodies: {spread([b[0] for _, b in plain])} µs",
                 spread([g[0] / b[0] for g, b in plain], "{:.2f}") + "×"))
    rows.append((f"cost growth with level length ({full[0]['levelMetres']:.0f} → {long[0]['levelMetres']:.0f} m)",
                 f"{spread(med(full, 'simulationMicroseconds', 'game'))} → "
                 f"{spread(med(long, 'simulationMicroseconds', 'game'))} µs; render CPU "
                 f"{spread(med(full, 'renderThreadMicroseconds', 'game', scale=ms), '{:.2f}')} → "
                 f"{spread(med(long, 'renderThreadMicroseconds', 'game', scale=ms), '{:.2f}')} ms; draws "
                 f"{full[0]['drawCalls']:.0f} → {long[0]['drawCalls']:.0f}",
                 f"bare Bullet {spread(med(full, 'simulationMicroseconds', 'bareBullet'))} → "
                 f"{spread(med(long, 'simulationMicroseconds', 'bareBullet'))} µs",
                 spread([l["simulationMicroseconds"]["game"]["median"] / f["simulationMicroseconds"]["game"]["median"]
                         for f, l in zip(full, long)], "{:.2f}") + "× game"))
    for pin, label in ((None, "all cores"), ("0,1", "taskset -c 0,1")):
        pairs = starts[pin]
        rows.append((f"start to first presented frame, {label}",
                     f"{spread([g for g, _ in pairs])} ms",
                     f"bare SDL window + GL context, one clear and swap: {spread([b for _, b in pairs])} ms",
                     spread([g / b for g, b in pairs], "{:.2f}") + "×"))
    for runs, label in ((full, f"{full[0]['cores']} cores"), (two, "taskset -c 0,1")):
        rows.append((f"render, 540×960 on llvmpipe, {label}",
                     f"{spread(med(runs, 'renderWallMicroseconds', 'game', scale=ms), '{:.2f}')} ms wall, p99 "
                     f"{spread(med(runs, 'renderWallMicroseconds', 'game', 'p99', ms), '{:.2f}')}; "
                     f"{spread(med(runs, 'renderProcessMicroseconds', 'game', scale=ms), '{:.1f}')} ms CPU (all threads), "
                     f"{spread(med(runs, 'renderThreadMicroseconds', 'game', scale=ms), '{:.2f}')} ms main thread",
                     f"bare GL, same draws: {spread(med(runs, 'renderWallMicroseconds', 'bareGl', scale=ms), '{:.2f}')} ms "
                     f"wall, p99 {spread(med(runs, 'renderWallMicroseconds', 'bareGl', 'p99', ms), '{:.2f}')}; "
                     f"{spread(med(runs, 'renderProcessMicroseconds', 'bareGl', scale=ms), '{:.1f}')} ms CPU, "
                     f"{spread(med(runs, 'renderThreadMicroseconds', 'bareGl', scale=ms), '{:.2f}')} ms main thread",
                     f"{spread(ratio(runs, 'renderWallMicroseconds', 'game', 'bareGl'), '{:.2f}')}× wall, "
                     f"{spread(ratio(runs, 'renderProcessMicroseconds', 'game', 'bareGl'), '{:.2f}')}× CPU, "
                     f"{spread(ratio(runs, 'renderThreadMicroseconds', 'game', 'bareGl'), '{:.2f}')}× main thread"))
    rows.append(("whole frame, low-end tier (--low-end), taskset -c 0,1",
                 f"{spread([r['frameWallMicroseconds']['median'] * ms for r in low], '{:.2f}')} ms wall, p99 "
                 f"{spread([r['frameWallMicroseconds']['p99'] * ms for r in low], '{:.2f}')}; render "
                 f"{spread(med(low, 'renderWallMicroseconds', 'game', scale=ms), '{:.2f}')} ms wall, p99 "
                 f"{spread(med(low, 'renderWallMicroseconds', 'game', 'p99', ms), '{:.2f}')}",
                 f"bare GL, same draws: {spread(med(low, 'renderWallMicroseconds', 'bareGl', scale=ms), '{:.2f}')} ms "
                 f"wall, p99 {spread(med(low, 'renderWallMicroseconds', 'bareGl', 'p99', ms), '{:.2f}')}",
                 f"{spread(ratio(low, 'renderWallMicroseconds', 'game', 'bareGl'), '{:.2f}')}× render wall"))
    print(f"{args.rounds} rounds, {args.frames} frames in play each; level {full[0]['level']}; "
          f"median (lowest–highest) over the rounds\n")
    print("| What | Game | Floor in the same run | Ratio |")
    print("|---|---|---|---|")
    for row in rows:
        print("| " + " | ".join(row) + " |")
    stages = {k: statistics.median(r["simulationStageMedianMicroseconds"][k] for r in full)
              for k in full[0]["simulationStageMedianMicroseconds"]}
    print("\nsimulation by stage, median µs: " + ", ".join(f"{k} {v:.0f}" for k, v in stages.items()))
    print(f"draws {full[0]['drawCalls']:.0f}, triangles {full[0]['triangles']:.0f} per frame (median); "
          f"frames where the GL capture missed a draw: {sum(r['drawMismatchFrames'] for r in full + long + two + low)}")


if __name__ == "__main__":
    main()
