#!/bin/sh
# Round 4 of korvessa-tune, from a Release build in build/ holding round 2's tables (Korvessa
# Plus 2.2), as round 3: round 3's tables were not kept. The same build plays itself again
# with new seeds and twice the nodes, and the set joins these games to round 3's (the same
# build's, unpacked beside them with gunzip -k), so the fit, from round 2's tables, sees twice
# the games of one round.
set -e
jobs=${JOBS:-14}
out=${OUT:-measurements/tune-round4}
round3=${ROUND3:-measurements/tune-round3}
plus=build/pbrain-korvessa-plus
for config in "15 free 1841" "15 exact 1842" "20 free 1843" "20 exact 1844"; do
    set -- $config
    build/korvessa-match --engine $plus --engine $plus --size "$1" --rule "$2" --games 5000 \
        --concurrency "$jobs" --openings random:4 --seed "$3" --turn-ms 20000 \
        --info1 "max_node 20000" --info2 "max_node 20000" --out "$out/games-$1-$2.out"
done
build/tools/korvessa-tune positions "$out"/games-*.out "$round3"/games-*.out --out "$out/set.txt" --seed 48
build/tools/korvessa-tune fit "$out/set.txt" --out "$out/tuned_tables.inc" --rate 1
