# Poincaré-disk geometry and the main window's drawing constants, for the end-to-end
# tests to know where things are on the screen and which colour they should have.
# Set on the command line: w and h (client width and height, px), top (client top in the
# window, px).
# Functions that give two numbers leave them in globals (named after the function).

BEGIN {
    PI = 3.141592654
    K = 96 / 25.4                      # px per mm at 96 dpi
    # The disk as large as the smaller of the height and the width right of the panel
    # allows; with more room beside it than the design window has, it moves right until
    # centred between the log column and the right edge (13 mm each side), and the log
    # column widens with the rest. Too narrow for the height, it is centred in the height.
    R = h / K / 2 - 2.5                # DiskRadius, mm
    L = 2490 * 25.4 / 1440 + 3         # DiskLeft, mm: the instruction panel's width + 3
    T = 1                              # the disk's top, mm
    LOGW = 2505 * 25.4 / 1440          # the log column's width, mm
    LOGR = (30 + 2505) * 25.4 / 1440   # its right edge at the design width
    CW = w / K
    if ((CW - L - 3) / 2 < R) {
        R = (CW - L - 3) / 2; T = 1 + (h / K - 5 - 2 * R) / 2
    } else if (CW - L - 2 * R - 3 > 10) {
        room = CW - L - 2 * R - 3
        if (L + room - 10 - LOGR <= 13) L += room - 10
        else { L = CW - 13 - 2 * R; LOGW += L - 13 - LOGR }
    }
    COLR = 30 * 25.4 / 1440 + LOGW     # the log column's right edge, mm
    split("FF0000 FF6400 FFAA00 FFD200 FFE100 FFFF00 E1FF00 C8FF00 96FF00 00FF00 " \
          "00FF64 00FFAA 00FFD2 00FFE6 00FFFF 00E1FF 00D2FF 00B4FF 0078FF 0000FF", RAMP, " ")
}

function tanh(x) { return (exp(2 * x) - 1) / (exp(2 * x) + 1) }
function acosh(x) { return log(x + sqrt(x * x - 1)) }
function round(x) { return int(x + (x < 0 ? -0.5 : 0.5)) }

# Model point to window pixels (SX, SY) and back (MX, MY), as the program maps them.
function to_px(x, y) { SX = round((R + x * R + L) * K); SY = top + round((R - y * R + T) * K) }
function to_model(px, py,    xm, ym) {
    xm = px / K; ym = (py - top) / K
    MX = ((xm - L) - R) / R; MY = ((R + T) - ym) / R
}

# The point at hyperbolic distance d from the centre, polar angle deg degrees: (PX, PY).
function polar(d, deg) {
    PX = tanh(d / 2) * cos(deg * PI / 180); PY = tanh(d / 2) * sin(deg * PI / 180)
}

function hdist(x1, y1, x2, y2,    dd) {
    dd = (x1 - x2) ^ 2 + (y1 - y2) ^ 2
    return acosh(1 + 2 * dd / ((1 - x1 * x1 - y1 * y1) * (1 - x2 * x2 - y2 * y2)))
}

# The circle orthogonal to the boundary through P and Q: (OX, OY, ORR); DIAM = 1 when
# the geodesic is a diameter.
function carrier(px, py, qx, qy,    det, a, b) {
    det = 4 * (px * qy - py * qx)
    DIAM = (det < 1e-9 && det > -1e-9)
    if (DIAM) return
    a = px * px + py * py + 1; b = qx * qx + qy * qy + 1
    OX = (a * 2 * qy - b * 2 * py) / det
    OY = (2 * px * b - 2 * qx * a) / det
    ORR = sqrt(OX * OX + OY * OY - 1)
}

# A point of the geodesic through P and Q: the chord point P + t (Q - P) taken to the
# carrying circle from its centre, (GX, GY). For 0 < t < 1 it lies on the segment.
function geopoint(px, py, qx, qy, t,    mx, my, n) {
    carrier(px, py, qx, qy)
    mx = px + t * (qx - px); my = py + t * (qy - py)
    if (DIAM) { GX = mx; GY = my; return }
    n = sqrt((mx - OX) ^ 2 + (my - OY) ^ 2)
    GX = OX + ORR * (mx - OX) / n; GY = OY + ORR * (my - OY) / n
}

# The Euclidean circle (EX, EY, ER) of the hyperbolic circle about C through Q.
function hcircle(cx, cy, qx, qy,    rh, dc, r1, r2, n) {
    rh = hdist(cx, cy, qx, qy)
    dc = hdist(0, 0, cx, cy)
    r1 = tanh((dc - rh) / 2); r2 = tanh((dc + rh) / 2)
    n = sqrt(cx * cx + cy * cy)
    EX = cx / n * (r1 + r2) / 2; EY = cy / n * (r1 + r2) / 2; ER = (r2 - r1) / 2
    return rh
}

# The colour ramp entry of a hyperbolic size at Length of Blue 13 (99 = infinite line).
function ramp_index(len,    k) { k = int(20 * len / 13); return k < 1 ? 1 : (k > 20 ? 20 : k) }
function ramp(len) { return RAMP[ramp_index(len)] }
# How far a size lies from the nearest step of the ramp, in ramp entries.
function ramp_margin(len,    k, f) {
    k = 20 * len / 13; f = k - int(k)
    if (k >= 20) return 1
    if (k < 1) return 1 - k
    return f < 1 - f ? f : 1 - f
}

# Where two circles meet: (I1X, I1Y) and (I2X, I2Y); returns how many points (0 or 2).
function meet(x1, y1, r1, x2, y2, r2,    d, a, hh, ux, uy) {
    d = sqrt((x2 - x1) ^ 2 + (y2 - y1) ^ 2)
    if (d == 0 || d > r1 + r2 || d < (r1 > r2 ? r1 - r2 : r2 - r1)) return 0
    a = (r1 * r1 - r2 * r2 + d * d) / (2 * d); hh = sqrt(r1 * r1 - a * a)
    ux = (x2 - x1) / d; uy = (y2 - y1) / d
    I1X = x1 + a * ux - hh * uy; I1Y = y1 + a * uy + hh * ux
    I2X = x1 + a * ux + hh * uy; I2Y = y1 + a * uy - hh * ux
    return 2
}

# Panel and file-window controls: twips inside their container to window pixels.
function twips(t) { return round(t / 15) }
