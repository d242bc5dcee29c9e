// SPDX-License-Identifier: MIT
// The graded order of the sheets ("--folge gestuft"), for sheets and
// tests: every sheet holds each part count kept in equal share, its tasks
// go from easy to hard, and the sheets of a class set differ in their
// answers. Its rule, kept stable (a change gets a new name):
//
// 1. Shares. The part counts kept (--teile; unless it is given, those of
//    2 to 5 that the bounds give) that have exercises, n_1 < ... < n_k,
//    share the K tasks of a sheet: with K = q k + r, the r smallest take
//    q + 1 tasks each, the others q; m tasks of n. A sheet's tasks go by
//    ascending n.
// 2. Segments once. A stratum (n, d) holds h exercises with B.x > A.x,
//    ranked 1 to h in the list's order, and as many twins (B, A, n). Each
//    n uses each of its segments at most once on sheets 1 to T, in one
//    direction, so T = min over the n with a share of floor(h_n / m), h_n
//    the exercises of n with B.x > A.x: no exercise comes twice, and no two
//    sheets of 1 to T hold one segment with the same n, either way round.
// 3. The run of each n: T m places. Its strata by ascending d, each cut to
//    a quota: with c the least whole number for which the strata, each cut
//    to at most c, hold T m, a stratum of h < c keeps all h, the others c,
//    but the last e of those (by d) c - 1, e being what c leaves over.
//    Place t of a stratum's quota (from 0) stands for its exercise of rank
//    1 + (a t + b) mod h (scramble.h), as it is for even t and reversed,
//    (B, A, n), for odd t.
// 4. Sheets. Sheets 2p + 1 and 2p + 2 are the two versions of pair p (p
//    from 0); with T odd the last sheet stands alone. With P = floor(T/2)
//    pairs, the places 0 to P m - 1 of each run are its lower half and P m
//    to 2 P m - 1 its upper half, each P columns of m places, column c
//    holding the places c m to c m + m - 1 of its half. In the run of the
//    i-th n kept (i from 0), pair p takes the column (s(p) + i floor(P /
//    k)) mod P of both halves, s(p) being the rank of p in the scramble of
//    P, less 1: its first sheet that of the lower half when the column is
//    even, of the upper half when it is odd, and its second sheet the other
//    one. The lone sheet takes the last m places. So the two versions of a
//    test draw each n from opposite halves of its run (other part
//    distances), and neither has the longer segments in every n. A sheet's
//    tasks of one n go by ascending length, equal ones in the order of
//    their places.
// 5. Segments apart. The exercises that join the same two points, with
//    any n kept, form a segment's group. A group is troubled when two of
//    its places lie on one sheet or on the two sheets of a pair. The place
//    of pair p at j in one half of a run is paired with the place of pair
//    p xor 1 (where there is one) at j in the same half. A troubled group
//    names the first of its places, by ascending n and place, whose
//    exchange with its pair leaves the group untroubled; a pair of places
//    is exchanged when the group at either of them names that place.
#pragma once

#include "sheet_order.h"

#include <cstdint>

// What bounds the graded order at the bounds planned last: the n whose
// exercises fill the fewest sheets for its share, and the most tasks a
// sheet can have at all (for K that fills no sheet).
struct GradedLimit {
  int32_t parts;
  int32_t mostPerSheet;
};

// Takes nothing; returns the limit of the last plan.
GradedLimit gradedLimit();
