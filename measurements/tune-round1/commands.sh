#!/bin/sh
# Round 1 of korvessa-tune: the data, the set and the fit, from a Release build in build/.
# Korvessa Plus against itself, the same node limit for both, from seeded random openings
# of 4 stones, 5000 games for each board and rule. Node limits make the games repeat
# (both games of a colour-swapped pair are the same), so every core can play.
set -e
jobs=${JOBS:-14}
out=${OUT:-measurements/tune-round1}
plus=build/pbrain-korvessa-plus
for config in "15 free 1801" "15 exact 1802" "20 free 1803" "20 exact 1804"; do
    set -- $config
    build/korvessa-match --engine $plus --engine $plus --size "$1" --rule "$2" --games 5000 \
        --concurrency "$jobs" --openings random:4 --seed "$3" --turn-ms 20000 \
        --info1 "max_node 5000" --info2 "max_node 5000" --out "$out/games-$1-$2.out"
done
build/tools/korvessa-tune positions "$out"/games-*.out --out "$out/set.txt" --seed 18
build/tools/korvessa-tune fit "$out/set.txt" --out "$out/tuned_tables.inc" --l2 0.0001
