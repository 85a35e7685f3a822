#!/bin/sh
# Round 3 of korvessa-tune: the data, the set and the fit, from a Release build in build/
# holding round 2's tables (Korvessa Plus 2.2). The tuned build plays itself with new seeds,
# the same node limit as round 2, and the fit starts from round 2's tables. Korvessa Plus
# against itself, the same node limit for both, from seeded random openings of 4 stones,
# 5000 games for each board and rule; node limits make the games repeat, so every core can
# play.
set -e
jobs=${JOBS:-14}
out=${OUT:-measurements/tune-round3}
plus=build/pbrain-korvessa-plus
for config in "15 free 1821" "15 exact 1822" "20 free 1823" "20 exact 1824"; do
    set -- $config
    build/korvessa-match --engine $plus --engine $plus --size "$1" --rule "$2" --games 5000 \
        --concurrency "$jobs" --openings random:4 --seed "$3" --turn-ms 20000 \
        --info1 "max_node 10000" --info2 "max_node 10000" --out "$out/games-$1-$2.out"
done
build/tools/korvessa-tune positions "$out"/games-*.out --out "$out/set.txt" --seed 38
build/tools/korvessa-tune fit "$out/set.txt" --out "$out/tuned_tables.inc" --rate 1
