#!/usr/bin/env python3
# road-points.py: writes game/play/RoadPoints.cpp, the points of the traffic's
# road network laid on the demonstration cities' street grids.
#
# Each road is given as the crossings of its map's street grid that it runs
# through (crossing (i, j) lies at (x0 + i pitch, y0 + j pitch), the grids of
# tools/demo/CityLayout.cpp). A road keeps to the right-hand lane of its
# streets, 12 units (lane 0) or 28 units (lane 1) right of the middle, starts
# just past its first crossing, turns only at crossings and ends at the stop
# line of its last one; its points are shared out over its pieces by length.
# A two-point link crosses the junction's crossing straight on; a curve (15
# points) is a Bezier turn through it. Point counts and links are read from
# the network's own tables (RoadNetwork.cpp and the present RoadPoints.cpp),
# so only the paths below are this script's own.
#
#     python3 tools/demo/road-points.py > game/play/RoadPoints.cpp
import math, os, re, sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')
HALF, STOP, LANES, Z = 40.0, 48.0, (12.0, 28.0), '410.728'
GRIDS = {1: (200.0, 3250.0, 330.0), 2: (300.0, 300.0, 320.0)}   # x0, y0, pitch

# Stage 1 (map10), roads 56 to 99: the crossings each road runs through.
S1 = {
    56: [(15, 0), (12, 0)],
    57: [(12, 0), (9, 0)],
    58: [(9, 0), (9, 2)],
    59: [(12, 0), (12, 2)],
    60: [(12, 2), (9, 2)],
    61: [(14, 2), (14, 5), (6, 5)],
    62: [(9, 2), (6, 2)],
    63: [(6, 2), (3, 2)],
    64: [(6, 2), (6, 4)],
    65: [(3, 2), (3, 4)],
    66: [(6, 4), (3, 4)],
    67: [(6, 5), (6, 8)],
    68: [(6, 8), (8, 8)],
    69: [(8, 8), (8, 10)],
    70: [(3, 6), (1, 6)],
    71: [(1, 6), (1, 8), (3, 8)],
    72: [(3, 6), (3, 8)],
    73: [(3, 8), (6, 8)],
    74: [(6, 8), (6, 10), (8, 10)],
    75: [(14, 2), (12, 2)],
    76: [(6, 4), (6, 5)],
    77: [(3, 4), (3, 6)],
    78: [(12, 0), (15, 0)],
    79: [(9, 0), (12, 0)],
    80: [(9, 2), (9, 0)],
    81: [(12, 2), (12, 0)],
    82: [(9, 2), (12, 2)],
    83: [(6, 5), (14, 5), (14, 2)],
    84: [(6, 2), (9, 2)],
    85: [(3, 2), (6, 2)],
    86: [(6, 4), (6, 2)],
    87: [(3, 4), (3, 2)],
    88: [(3, 4), (6, 4)],
    89: [(6, 8), (6, 5)],
    90: [(8, 8), (6, 8)],
    91: [(8, 10), (8, 8)],
    92: [(1, 6), (3, 6)],
    93: [(3, 8), (1, 8), (1, 6)],
    94: [(3, 8), (3, 6)],
    95: [(6, 8), (3, 8)],
    96: [(8, 10), (6, 10), (6, 8)],
    97: [(12, 2), (14, 2)],
    98: [(6, 5), (6, 4)],
    99: [(3, 6), (3, 4)],
}
# Stage 2 (map20), roads 0 to 55.
S2 = {
    0: [(9, 7), (2, 7), (2, 4)],
    1: [(6, 3), (8, 3)],
    2: [(8, 3), (9, 3)],
    3: [(7, 1), (8, 1)],
    4: [(5, 1), (7, 1)],
    5: [(4, 1), (5, 1)],
    6: [(2, 4), (2, 3), (6, 3)],
    7: [(7, 5), (4, 5), (4, 1)],
    8: [(8, 3), (8, 4)],
    9: [(8, 1), (8, 3)],
    10: [(9, 3), (9, 4)],
    11: [(9, 4), (9, 5)],
    12: [(9, 5), (9, 7)],
    13: [(8, 4), (8, 5), (7, 5)],
    14: [(5, 2), (6, 2)],
    15: [(6, 2), (6, 4)],
    16: [(6, 4), (8, 4)],
    17: [(4, 4), (4, 5)],
    18: [(4, 5), (5, 5), (5, 4)],
    19: [(4, 5), (4, 6), (6, 6)],
    20: [(6, 6), (6, 7), (7, 7)],
    21: [(8, 2), (9, 2)],
    22: [(7, 2), (8, 2)],
    23: [(7, 1), (7, 2)],
    24: [(9, 1), (7, 1)],
    25: [(6, 6), (4, 6)],
    26: [(9, 2), (9, 1)],
    27: [(6, 4), (5, 4)],
    28: [(3, 4), (4, 4)],
    29: [(6, 5), (6, 4)],
    30: [(5, 4), (5, 5), (6, 5)],
    31: [(3, 7), (4, 7), (4, 5)],
    32: [(3, 5), (3, 7)],
    33: [(5, 4), (3, 4), (3, 5)],
    34: [(7, 7), (7, 6), (6, 6)],
    35: [(3, 4), (3, 3)],
    36: [(3, 3), (3, 2), (5, 2)],
    37: [(4, 5), (3, 5), (3, 4)],
    38: [(5, 3), (5, 4)],
    39: [(5, 4), (4, 4)],
    40: [(6, 5), (9, 5), (9, 4)],
    41: [(9, 4), (8, 4)],
    42: [(8, 4), (5, 4)],
    43: [(5, 7), (6, 7)],
    44: [(2, 1), (2, 4)],
    45: [(5, 1), (2, 1)],
    46: [(2, 4), (2, 5)],
    47: [(5, 4), (5, 1)],
    48: [(4, 4), (5, 4)],
    49: [(6, 6), (6, 5)],
    50: [(6, 7), (6, 6)],
    51: [(5, 4), (6, 4)],
    52: [(6, 4), (6, 6)],
    53: [(6, 6), (7, 6), (7, 4)],
    54: [(7, 4), (7, 3), (5, 3)],
    55: [(5, 6), (5, 7)],
}
# Roads in the second lane (where two roads share a street's first lane).
LANES_ROADS = {39: 1, 42: 1}

def sgn(v): return (v > 0) - (v < 0)
def dirv(a, b): return (sgn(b[0] - a[0]), sgn(b[1] - a[1]))
def right(d): return (d[1], -d[0])

def compress(path):
    out = [path[0]]
    for q in path[1:]:
        if q == out[-1]: continue
        if len(out) >= 2 and dirv(out[-2], out[-1]) == dirv(out[-1], q): out[-1] = q
        else: out.append(q)
    return out

def road_points(grid, path, lane, n):
    x0, y0, pitch = grid
    w = lambda g: (x0 + g[0] * pitch, y0 + g[1] * pitch)
    path = compress(path); off = LANES[lane]
    ds = [dirv(a, b) for a, b in zip(path, path[1:])]
    I = w(path[0]); d = ds[0]; r = right(d)
    pts = [(I[0] + d[0] * STOP + r[0] * off, I[1] + d[1] * STOP + r[1] * off)]
    for j in range(1, len(path) - 1):
        I = w(path[j]); r1 = right(ds[j - 1]); r2 = right(ds[j])
        pts.append((I[0] + off * (r1[0] + r2[0]), I[1] + off * (r1[1] + r2[1])))
    I = w(path[-1]); d = ds[-1]; r = right(d)
    pts.append((I[0] - d[0] * STOP + r[0] * off, I[1] - d[1] * STOP + r[1] * off))
    L = [math.dist(a, b) for a, b in zip(pts, pts[1:])]
    k = [1] * len(L)
    for _ in range(n - len(pts)):
        i = max(range(len(L)), key=lambda i: L[i] / k[i]); k[i] += 1
    out = [pts[0]]
    for (a, b), kk in zip(zip(pts, pts[1:]), k):
        for t in range(1, kk + 1):
            out.append((a[0] + (b[0] - a[0]) * t / kk, a[1] + (b[1] - a[1]) * t / kk))
    return out, ds[0], ds[-1]

def bezier(ctrl, n):
    out = []
    for i in range(n):
        t = i / (n - 1); k = len(ctrl) - 1; x = y = 0.0
        for j, p in enumerate(ctrl):
            c = math.comb(k, j) * t ** j * (1 - t) ** (k - j); x += c * p[0]; y += c * p[1]
        out.append((x, y))
    out[0] = ctrl[0]; out[-1] = ctrl[-1]
    return out

def connector(a, da, b, db, count):
    if count == 2: return [a, b]
    if da == db: reach = 30
    elif da == (-db[0], -db[1]): reach = 90
    else:
        c = (b[0], a[1]) if da[0] != 0 else (a[0], b[1])
        return bezier([a, c, b], count)
    return bezier([a, (a[0] + da[0] * reach, a[1] + da[1] * reach),
                   (b[0] - db[0] * reach, b[1] - db[1] * reach), b], count)

def main():
    src = open(os.path.join(ROOT, 'game', 'play', 'RoadPoints.cpp')).read()
    counts = {int(a): int(b) for a, b in re.findall(r'// road (\d+): (\d+) points', src)}
    links = [(int(a), int(b), int(c)) for a, b, c in re.findall(r'// road (\d+) to road (\d+): (\d+) points', src)]
    head = src[:src.index('// ---- road polylines')]
    pts, dirs = {}, {}
    for paths, grid in ((S1, GRIDS[1]), (S2, GRIDS[2])):
        for r, path in paths.items():
            pts[r], d0, d1 = road_points(grid, path, LANES_OF.get(r, 0), counts[r])
            dirs[r] = (d0, d1)
    def block(name, p, comment):
        rows = [comment, 'const float %s[] = {' % name]
        rows += ['    %.2ff, %.2ff, %sf,' % (x, y, Z) for x, y in p]
        return rows + ['    0.0f, 0.0f, 0.0f,', '};', '']
    out = ['// ---- road polylines ------------------------------------------------------------', '']
    for r in range(100):
        out += block('g_aRoadPoints_%02d' % r, pts[r], '// road %d: %d points' % (r, counts[r]))
    out += ['// ---- connector polylines -------------------------------------------------------', '']
    for a, b, c in links:
        out += block('g_aLinkPoints_%02d_%02d' % (a, b), connector(pts[a][-1], dirs[a][1], pts[b][0], dirs[b][0], c),
                     '// road %d to road %d: %d points' % (a, b, c))
    while out[-1] == '': out.pop()
    sys.stdout.write(head + '\n'.join(out) + '\n')

LANES_OF = LANES_ROADS

if __name__ == '__main__':
    main()
