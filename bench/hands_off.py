#!/usr/bin/env python3
"""Whether a level drives itself: plays each level with no hand on the wheel.

For each level and each lever mode (the lever as the level starts it, and held at full
speed) it runs --level L --autoplay --hands-off=MODE once and prints how the attempt
ended, how far along the course it got (the HUD's gauge) and whether the car got stuck against a rail.

    bench/hands_off.py                      # all 24 levels, build/rel
    bench/hands_off.py --levels 0-8 --modes full --jobs 8
"""
import argparse
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile


def parse_levels(text):
    out = []
    for part in text.split(','):
        if '-' in part:
            a, b = part.split('-')
            out.extend(range(int(a), int(b) + 1))
        else:
            out.append(int(part))
    return out


def play(game, level, mode, seed):
    with tempfile.TemporaryDirectory() as folder:
        report = os.path.join(folder, 'r.json')
        cmd = [game, '--headless', '--no-render', '--level', str(level), '--autoplay', '--hands-off=' + mode,
               '--seed', str(seed), '--report', report]
        done = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=900)
        try:
            with open(report) as f:
                runs = [r for r in json.load(f).get('levels', []) if r['index'] == level]
        except (OSError, ValueError):
            runs = []
    run = runs[0] if runs else {}
    hud = run.get('hud') or {}
    return {
        'level': level,
        'mode': mode,
        'exit': done.returncode,
        'won': bool(run.get('won')),
        'end': run.get('end', '-') + ('/' + run['volume'] if run.get('volume') else ''),
        'time': run.get('time', 0.0),
        'progress': hud.get('progress', 0.0),
        'stuck': done.stdout.count('Car stuck'),
    }


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument('--game', default='build/rel/zorvan-drive')
    ap.add_argument('--levels', default='0-23')
    ap.add_argument('--modes', default='start,full')
    ap.add_argument('--seed', type=int, default=1)
    ap.add_argument('--jobs', type=int, default=4)
    args = ap.parse_args()
    modes = args.modes.split(',')
    jobs = [(l, m) for l in parse_levels(args.levels) for m in modes]
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        results = list(pool.map(lambda j: play(args.game, j[0], j[1], args.seed), jobs))
    print('level  lever  won  end                 time-s  progress  stuck')
    for r in results:
        print(f'{r["level"] + 1:5d}  {r["mode"]:5s}  {"WON" if r["won"] else "no ":3s}  {r["end"]:18s}'
              f'  {r["time"]:6.1f}  {r["progress"]:8.2f}  {r["stuck"]:5d}')
    won = sum(r['won'] for r in results)
    print(f'{won} of {len(results)} won hands-off')
    return 1 if won else 0


if __name__ == '__main__':
    sys.exit(main())
