#!/usr/bin/env python3
"""Checks the recorded solutions of compiled level maps against the discrete model of the larva's stepping
rules (candidate tables, tail shape test, timing gate, queueing, tracks, bombs, finish).

    check_routes.py --model <larva_grid_model.py> <map.xml> ...

Each <solution> of a map is played with block ticks at 0.6 s, 1.6 s, ... after the level start; m_000.xml is
played as the tutorial plays it (its script's taps and block moves). The model knows nothing of spikes or of
blocks running into the larva, so this script adds both: a leg standing on (or landing on, or a tail leaving)
a face while its spike is out is cut, and a moving block entering a cell that the larva's arch fills, or
pulling the legs more than 90 points apart, ends the level. Prints one line per solution (with the model's
trace when --trace is given) and exits with status 1 when any outcome differs from the expected one.
"""
import argparse
import importlib.util
import math
import os
import sys
import xml.etree.ElementTree as ET

CELL = 44.0
BLOCK = 33.0
FACES = {0: 'top', 90: 'right', 180: 'bottom', 270: 'left'}
NORMAL = {'top': (0, 1), 'right': (1, 0), 'bottom': (0, -1), 'left': (-1, 0)}
SPIKE_FACE = {0: 'top', -90: 'right', 180: 'bottom', 90: 'left'}


def load_model(path):
    loader = importlib.util.spec_from_file_location('larva_grid_model', path)
    mod = importlib.util.module_from_spec(loader)
    loader.loader.exec_module(mod)
    return mod


def face_of(rotation):
    return FACES[int(round(rotation)) % 360]


class MapInfo:
    """What the model needs from a compiled map."""

    def __init__(self, path):
        root = ET.parse(path).getroot()
        self.name = os.path.basename(path)
        self.blocks = []      # (displayID, kind, cell)
        self.tracks = {}
        self.bombs = {}
        self.spikes = []      # (block cell, face, phase)
        self.solutions = []   # (name, expect, taps)
        spike_items = {}
        head = None
        for e in root.iter('item'):
            b = e.get('bodyID', '')
            x, y = float(e.get('x', 0)), float(e.get('y', 0))
            if b.startswith('larva'):
                if b.startswith('larvaHead'):
                    head = (b, x, y)
                continue
            if b.startswith('spike'):
                spike_items[e.get('displayID')] = (x, y, float(e.get('rotation', 0)))
                continue
            kind = ('finish' if b.startswith('blockFinish') else 'dynamic' if b.startswith('blockDynamic')
                    else 'bomb' if b.startswith('blockBombA') else 'plain')
            self.blocks.append((e.get('displayID'), kind, (round(x / CELL), round((y - 11) / CELL))))
        for e in root.iter('motion'):
            pts = [tuple(int(v) for v in p.split(',')) for p in e.get('move').split('|') if p]
            self.tracks[e.get('displayID')] = pts
        for e in root.iter('joint'):
            sid = e.get('startID', '')
            if e.get('jointType') != 'revolute' or '.' in sid:
                continue
            value = float(e.get('breakSecond', 0))
            if sid in spike_items:
                x, y, r = spike_items[sid]
                face = SPIKE_FACE[int(round(r))]
                # The spike's origin is a corner of its block: back to the block's lower-left corner.
                bx = x - (BLOCK if face in ('right', 'bottom') else 0)
                by = y - (BLOCK if face in ('top', 'right') else 0)
                self.spikes.append(((round(bx / CELL), round((by - 11) / CELL)), face, int(math.floor(value + 0.5))))
            else:
                self.bombs[sid] = int(value)
        for e in root.iter('solution'):
            self.solutions.append((e.get('name'), e.get('expect'), [float(t) for t in e.get('taps').split()]))
        bid, hx, hy = head
        self.flip = bid.startswith('larvaHeadB')
        left = hx - (5.5 if self.flip else 27.5)
        self.start = (round(left / CELL), round((hy - 5.5) / CELL) - 1)


def make_checked_sim(model):
    class CheckedSim(model.Sim):
        """The model's simulation, recording every leg's stances and the blocks' moves against the larva."""

        def __init__(s, blocks, start, flip, log):
            super().__init__(blocks, start, flip=flip, log=log)
            s.lines = []
            s.stances = {w: [[0.0, None, s.leg[w][2], face_of(s.leg[w][1])]] for w in 'HT'}
            s.pending = {'H': None, 'T': None}
            s.hazard = None  # (time, cause) of the first predicted crush or tear
            s.steps = 0

        def say(s, *a):
            line = '%6.2f ' % s.t + ' '.join(str(x) for x in a)
            s.lines.append(line)
            if s.log:
                print('    ' + line)

        def perform(s, which, f):
            cp, cr, blk, trk, long = f
            # A tail keeps its collisions as it leaves; a head step is world-only for its first 0.3 s.
            s.stances[which][-1][1] = s.t + (0.1 if which == 'T' else 0.0)
            s.stances[which].append([s.t + 0.3, None, blk, face_of(cr)])
            s.pending[which] = (blk, face_of(cr))
            s.steps += 1
            super().perform(which, f)

        def air_cells(s, movers):
            """Rectangles of the cells the larva's arch fills, with this tick's movers where `movers` has them."""
            cells, feet = [], []
            for w in 'HT':
                places = [(s.leg[w][2], face_of(s.leg[w][1]))]
                if s.leg[w][0] is None and s.pending[w]:
                    places.append(s.pending[w])
                for blk, face in places:
                    if blk is None:
                        continue
                    r = movers.get(blk.name, blk.rect(s.t))
                    n = NORMAL[face]
                    cells.append((r[0] + n[0] * CELL, r[1] + n[0] * CELL, r[2] + n[1] * CELL, r[3] + n[1] * CELL))
                    feet.append((blk, n, r))
            # Round a convex corner (both legs on one block, on faces at right angles) the arch also fills the
            # diagonal cell beyond the corner.
            if len(feet) == 2 and feet[0][0] is feet[1][0] and feet[0][1][0] * feet[1][1][0] + \
                    feet[0][1][1] * feet[1][1][1] == 0:
                (_, n1, r), (_, n2, _) = feet
                dx, dy = (n1[0] + n2[0]) * CELL, (n1[1] + n2[1]) * CELL
                cells.append((r[0] + dx, r[1] + dx, r[2] + dy, r[3] + dy))
            return cells

        def tick(s):
            before = {b.name: b.to for b in s.blocks if b.dynamic() and not b.gone}
            super().tick()
            moving = [b for b in s.blocks if b.dynamic() and not b.gone and before.get(b.name) != b.to]
            if moving and s.hazard is None:
                for k in range(33):
                    f = k / 32.0
                    movers = {}
                    for b in moving:
                        p0, p1 = before[b.name], b.to
                        x, y = p0[0] + (p1[0] - p0[0]) * f, p0[1] + (p1[1] - p0[1]) * f
                        movers[b.name] = (x, x + BLOCK, y, y + BLOCK)
                    for cell in s.air_cells(movers):
                        for name, r in movers.items():
                            if model.overlap(r, cell, 0.5):
                                s.hazard = (s.t, 'the block %s runs into the larva' % name)
                                break
                        if s.hazard:
                            break
                    if s.hazard:
                        break
            H, T = s.leg['H'][0], s.leg['T'][0]
            if s.hazard is None and H and T and math.hypot(H[0] - T[0], H[1] - T[1]) > 90:
                s.hazard = (s.t, 'a moving block pulls the legs %.0f points apart' % math.hypot(H[0] - T[0],
                                                                                            H[1] - T[1]))

    return CheckedSim


def spike_out(spike_phase, ticks, until):
    """Intervals in which a spike's body is active: from 0.3 s after an extending tick to 0.1 s after the next."""
    out = []
    if spike_phase == 0:
        out.append((0.0, ticks[0] + 0.1))
    for k in range(1, len(ticks)):
        if (k - spike_phase) % 4 == 0 and ticks[k - 1] <= until:
            out.append((ticks[k - 1] + 0.3, ticks[k] + 0.1))
    return out


def play(model, info, taps, ticks, until, trace):
    blocks = []
    for did, kind, cell in info.blocks:
        blocks.append(model.Block(did, cell, kind=kind, track=info.tracks.get(did), bomb=info.bombs.get(did, 0)))
    sim = make_checked_sim(model)(blocks, info.start, info.flip, trace)
    result = sim.run(taps, until, ticks)
    end = result[1] if result else until
    reason = next((l.split(None, 1)[1] for l in reversed(sim.lines) if 'fail' in l or 'BAD' in l), 'the model')
    outcome = (result[0], result[1], reason) if result else ('none', None, '')
    # Spikes: the first stance on a spiked face that meets an active interval cuts the leg.
    cuts = []
    for cell, face, phase in info.spikes:
        owner = next(b for b in blocks if b.pos0 == (CELL * cell[0], CELL * cell[1] + 11))
        for a0, a1 in spike_out(phase, ticks, end):
            for w in 'HT':
                for t0, t1, blk, f in sim.stances[w]:
                    t1 = end if t1 is None else t1
                    if blk is owner and f == face and max(t0, a0) < min(t1, a1):
                        cuts.append((max(t0, a0), 'the spike on the %s face of %s cuts the %s' %
                                     (face, owner.name, 'head' if w == 'H' else 'tail')))
    hazards = sorted(cuts + ([sim.hazard] if sim.hazard else []))
    if hazards and (outcome[1] is None or hazards[0][0] < outcome[1] + 1e-9):
        outcome = ('fail', hazards[0][0], hazards[0][1])
    warnings = [l for l in sim.lines if 'WARNING' in l]
    return outcome, sim.steps, warnings


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('--model', required=True, help='path of larva_grid_model.py')
    ap.add_argument('--trace', action='store_true', help="print the model's trace of every solution")
    ap.add_argument('maps', nargs='+')
    args = ap.parse_args()
    model = load_model(args.model)
    bad = 0
    for path in args.maps:
        info = MapInfo(path)
        runs = []
        if info.name == 'm_000.xml':
            taps, moves = model.tutorial_times(1)
            runs.append(('tutorial', 'win', taps, moves, 24))
        for name, expect, taps in info.solutions:
            until = taps[-1] + 3
            ticks = [0.6 + n for n in range(int(until) + 3)]
            runs.append((name, expect, taps, ticks, until))
        if not runs:
            print('%s: no solution to check' % info.name)
            bad += 1
        for name, expect, taps, ticks, until in runs:
            if args.trace:
                print('%s %s:' % (info.name, name))
            (result, at, cause), steps, warnings = play(model, info, taps, ticks, until, args.trace)
            ok = result == expect and not warnings
            bad += 0 if ok else 1
            when = ' at %.2f s' % at if at is not None else ''
            why = ' (%s)' % cause if result == 'fail' else ''
            print('%-14s %-9s %-4s%s%s, %d taps, %d steps, expected %s: %s' %
                  (info.name, name, result, when, why, len(taps), steps, expect, 'ok' if ok else 'MISMATCH'))
            for w in warnings:
                print('    ' + w)
    return 1 if bad else 0


if __name__ == '__main__':
    sys.exit(main())
