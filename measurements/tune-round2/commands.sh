#!/bin/sh
# Round 2 of korvessa-tune: the data, the set and the fit, from a Release build in build/.
# Round 1's tables were not kept, so this round plays the hand-set ones again, with new
# seeds and twice the nodes, and fits without the pull toward the hand-set tables (round
# 1's --l2 0.0001 outweighed the data and held them in place) at half the step. Korvessa
# Plus against itself, the same node limit for both, from seeded random openings of 4
# stones, 5000 games for each board and rule. Node limits make the games repeat (both
# games of a colour-swapped pair are the same), so every core can play.
set -e
jobs=${JOBS:-14}
out=${OUT:-measurements/tune-round2}
plus=build/pbrain-korvessa-plus
for config in "15 free 1811" "15 exact 1812" "20 free 1813" "20 exact 1814"; do
    set -- $config
    build/korvessa-match --engine $plus --engine $plus --size "$1" --rule "$2" --games 5000 \
        --concurrency "$jobs" --openings random:4 --seed "$3" --turn-ms 20000 \
        --info1 "max_node 10000" --info2 "max_node 10000" --out "$out/games-$1-$2.out"
done
build/tools/korvessa-tune positions "$out"/games-*.out --out "$out/set.txt" --seed 28
build/tools/korvessa-tune fit "$out/set.txt" --out "$out/tuned_tables.inc" --rate 1
