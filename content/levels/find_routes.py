#!/usr/bin/env python3
"""Searches tap times that win a compiled level map in the discrete model of the larva's stepping rules, with
the spikes and the blocks running into the larva that check_routes.py adds, for writing a level's `solution`.

    find_routes.py --model <larva_grid_model.py> <map.xml> ... [--slot 0.5] [--horizon 60] [--keep 3]

Taps are tried on a lattice of `slot` seconds from 1 s on (1.0 gives taps on whole seconds, always 0.4 s after
a block tick and so inside the window of steps that involve moving blocks). The search goes slot by slot over
every reachable state of the model (tap or wait) and prints the earliest wins as `solution` lines. By default it
keeps to routes the game's physics carries safely: no long tail step, and no moving block that carries one leg
while the other stands elsewhere; --permissive allows both. The model is a design aid: every line it prints
still has to win in the game, which the replay tests (tests/content_replay) check.
"""
import argparse
import copy
import importlib.util
import os
import sys


def load(name, path):
    loader = importlib.util.spec_from_file_location(name, path)
    mod = importlib.util.module_from_spec(loader)
    loader.loader.exec_module(mod)
    return mod


def make_search_sim(model, routes):
    class SearchSim(routes.make_checked_sim(model)):
        """The checked simulation, run in pieces, marking routes the physics does not carry well."""

        def __init__(s, info, horizon):
            blocks = [model.Block(d, c, kind=k, track=info.tracks.get(d), bomb=info.bombs.get(d, 0))
                      for d, k, c in info.blocks]
            super().__init__(blocks, info.start, info.flip, False)
            s.ticks = [0.6 + n for n in range(int(horizon) + 3)]
            s.events = [(x, 'tick') for x in s.ticks]
            s.taps = []
            s.risky = False

        def perform(s, which, f):
            if f[4]:
                s.risky = True  # a long tail step
            super().perform(which, f)

        def tick(s):
            legs = {w: s.leg[w][2] for w in 'HT' if s.leg[w][0] is not None}
            before = {b.name: b.to for b in s.blocks if b.dynamic() and not b.gone}
            super().tick()
            moved = [b for b in s.blocks if b.dynamic() and not b.gone and before.get(b.name) != b.to]
            for b in moved:
                on = [w for w in 'HT' if legs.get(w) is b or
                      (s.leg[w][0] is None and s.pending[w] and s.pending[w][0] is b)]
                if len(on) == 1:
                    s.risky = True
            # A block carrying the larva must not take its arch into a block that stands where it arrives.
            if moved and s.hazard is None:
                ends = {b.name: b.rect(s.t, True) for b in s.blocks if b.dynamic() and not b.gone}
                for cell in s.air_cells(ends):
                    for b in s.blocks:
                        if not b.gone and model.overlap(b.rect(s.t, True), cell, 0.5):
                            s.hazard = (s.t, 'the larva is carried into %s' % b.name)

        def advance(s, until):
            """Plays the events before `until`, as the model's run loop does."""
            while s.events and not s.result:
                s.events.sort(key=lambda e: (e[0], 0 if e[1] == 'tick' else 1))
                if s.events[0][0] >= until - 1e-9:
                    break
                t, e = s.events.pop(0)
                s.t = t
                if e == 'tap':
                    s.request()
                elif e == 'tick':
                    s.tick()
                elif e == 'retry':
                    s.queued = False
                    s.request()
                elif e[0] == 'stepblock':
                    s.leg[e[1]][2] = e[2] or s.leg[e[1]][2]
                elif e[0] == 'land':
                    _, w, cp, cr, blk = e
                    got, _ = s.catch(cp, cr, t, False)
                    if blk is None or got is not blk or blk.movemode(t):
                        s.result = ('fail', t)
                        break
                    s.leg[w] = [cp, cr, blk]
                    if blk.kind == 'bomb' and not blk.bomb_on:
                        blk.bomb_on = True
                elif e[0] == 'done':
                    if e[1] == 'T' and s.leg['T'][2].kind == 'finish':
                        s.result = ('win', t)
                        break
                    s.ready[e[1]] = True
                    if s.queued:
                        s.queued = False
                        s.request()
                elif e[0] == 'burst':
                    b = e[1]
                    b.gone = True
                    if s.leg['H'][2] is b or s.leg['T'][2] is b:
                        s.result = ('fail', t)
            if not s.result:
                s.t = max(s.t, until)

        def cut(s, info, now):
            """Whether a spike has cut a leg by `now`."""
            for cell, face, phase in info.spikes:
                owner = next(b for b in s.blocks if b.pos0 == (44 * cell[0], 44 * cell[1] + 11))
                for a0, a1 in routes.spike_out(phase, s.ticks, now):
                    for w in 'HT':
                        for t0, t1, blk, f in s.stances[w]:
                            t1 = now if t1 is None else t1
                            if blk is owner and f == face and max(t0, a0) < min(t1, a1, now + 1e-9):
                                return True
            return False

        def key(s):
            """What decides the future: the legs, the pending events, the bombs."""
            def leg(w):
                p, r, b = s.leg[w]
                return (p, r, b.name if b else None)
            pending = tuple(sorted((round(t - s.t, 3), str(e[0]) if isinstance(e, tuple) else e)
                                   for t, e in s.events if e != 'tick'))
            bombs = tuple((b.name, b.bomb, b.bomb_on, b.gone) for b in s.blocks if b.kind == 'bomb')
            faces = tuple(s.pending[w] and s.pending[w][1] for w in 'HT')
            return (leg('H'), leg('T'), s.ready['H'], s.ready['T'], s.count % 2, s.queued, pending, bombs, faces)

    return SearchSim


def search(Sim, info, horizon, slot, keep, permissive):
    """Earliest wins: a list of tap lists and the time of the first win."""
    states = [Sim(info, horizon + 5)]
    wins = []
    t = 1.0
    while t <= horizon and states and not wins:
        following = {}
        for s in states:
            for tap in (False, True):
                if tap and (s.queued or not (s.ready['H'] and s.ready['T'])):
                    continue  # the game would queue or drop it
                c = copy.deepcopy(s)
                if tap:
                    c.events.append((round(t, 3), 'tap'))
                    c.taps.append(round(t, 3))
                c.advance(t + slot)
                if c.risky and not permissive:
                    continue
                if c.result and c.result[0] == 'win':
                    if not (c.hazard and c.hazard[0] <= c.result[1]) and not c.cut(info, c.result[1]):
                        wins.append(c)
                    continue
                if c.result or c.hazard or c.cut(info, c.t):
                    continue
                k = c.key()
                if k not in following or len(c.taps) < len(following[k].taps):
                    following[k] = c
        states = list(following.values())
        t = round(t + slot, 3)
    wins.sort(key=lambda c: (c.result[1], len(c.taps)))
    return [w.taps for w in wins[:keep]], (wins[0].result[1] if wins else None)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('--model', required=True, help='path of larva_grid_model.py')
    ap.add_argument('--slot', type=float, default=0.5, help='seconds between the times a tap may come')
    ap.add_argument('--horizon', type=float, default=60, help='the latest tap in seconds')
    ap.add_argument('--keep', type=int, default=3, help='how many of the earliest wins to print')
    ap.add_argument('--permissive', action='store_true', help='allow long tail steps and one-legged rides')
    ap.add_argument('maps', nargs='+')
    args = ap.parse_args()
    model = load('larva_grid_model', args.model)
    routes = load('check_routes', os.path.join(os.path.dirname(os.path.abspath(__file__)), 'check_routes.py'))
    Sim = make_search_sim(model, routes)
    missing = 0
    for path in args.maps:
        info = routes.MapInfo(path)
        found, at = search(Sim, info, args.horizon, args.slot, args.keep, args.permissive)
        if not found:
            print('%s: no win within %g s' % (info.name, args.horizon))
            missing += 1
            continue
        print('%s: first win at %.2f s' % (info.name, at))
        for taps in found:
            print('solution win ' + ' '.join('%g' % t for t in taps))
    return 1 if missing else 0


if __name__ == '__main__':
    sys.exit(main())
