#!/usr/bin/env python3
"""The difficulty curve as the player model meets it.

Plays every level on its own (--level L --autoplay-human=1) for a number of seeds and
prints, per level and per world, how often it was won at the first attempt, how often
within three, the mean attempts of the wins and the median margin to the road's edge.

    bench/human_curve.py                           # 20 seeds, all 24 levels, build/rel
    bench/human_curve.py --seeds 5 --levels 0-5 --jobs 4 -- --human-noise=18
"""
import argparse
import concurrent.futures
import json
import os
import statistics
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


def play(game, level, seed, extra):
    with tempfile.TemporaryDirectory() as folder:
        report = os.path.join(folder, 'r.json')
        cmd = [game, '--headless', '--no-render', '--level', str(level), '--autoplay-human=1',
               '--seed', str(seed), '--report', report] + extra
        subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=900)
        try:
            with open(report) as f:
                runs = [r for r in json.load(f).get('levels', []) if r['index'] == level]
        except (OSError, ValueError):
            runs = []
    won = [r for r in runs if r['won']]
    return {
        'level': level,
        'seed': seed,
        'attempts': won[0]['attempts'] if won else None,  # None: not won within the tries allowed
        'margin': won[0]['margin'] if won else None,
        'ends': [r['end'] + ('/' + r['volume'] if r.get('volume') else '') for r in runs if not r['won']],
    }


def summary(results):
    n = len(results)
    first = sum(1 for r in results if r['attempts'] == 1)
    three = sum(1 for r in results if r['attempts'] is not None and r['attempts'] <= 3)
    wins = [r['attempts'] for r in results if r['attempts'] is not None]
    margins = [r['margin'] for r in results if r['margin'] is not None]
    return (100.0 * first / n, 100.0 * three / n, statistics.mean(wins) if wins else float('nan'),
            statistics.median(margins) if margins else float('nan'))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument('--game', default='build/rel/zorvan-drive')
    ap.add_argument('--seeds', type=int, default=20)
    ap.add_argument('--levels', default='0-23')
    ap.add_argument('--jobs', type=int, default=4)
    ap.add_argument('--world-size', type=int, default=6)
    ap.add_argument('--json', help='also write every result here')
    ap.add_argument('extra', nargs='*', help='flags for the game, after --')
    args = ap.parse_args()
    levels = parse_levels(args.levels)
    jobs = [(l, s) for l in levels for s in range(1, args.seeds + 1)]
    results = []
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for r in pool.map(lambda j: play(args.game, j[0], j[1], args.extra), jobs):
            results.append(r)
    if args.json:
        with open(args.json, 'w') as f:
            json.dump(results, f, indent=1)

    print(f'{len(args.extra) and " ".join(args.extra) or "default limits"}, seeds 1-{args.seeds}')
    print('level  1st-try%  <=3-tries%  mean-tries  median-margin-m  losses')
    for level in levels:
        rs = [r for r in results if r['level'] == level]
        first, three, tries, margin = summary(rs)
        ends = {}
        for r in rs:
            for e in r['ends']:
                ends[e] = ends.get(e, 0) + 1
        losses = ', '.join(f'{k} {v}' for k, v in sorted(ends.items()))
        print(f'{level + 1:5d}  {first:8.0f}  {three:10.0f}  {tries:10.2f}  {margin:15.2f}  {losses}')
    worlds = sorted({l // args.world_size for l in levels})
    print('world  1st-try%  <=3-tries%  mean-tries  median-margin-m')
    for w in worlds:
        rs = [r for r in results if r['level'] // args.world_size == w]
        first, three, tries, margin = summary(rs)
        print(f'{w + 1:5d}  {first:8.0f}  {three:10.0f}  {tries:10.2f}  {margin:15.2f}')
    return 0


if __name__ == '__main__':
    sys.exit(main())
