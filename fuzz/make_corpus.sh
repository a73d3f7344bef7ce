#!/usr/bin/env bash
# Makes the seed corpus of every fuzz target (fuzz/corpus/<target>/) from the real content: level sources,
# the body source, generated maps and body definitions, the effect sheet's property list cut down to a few
# frames, records as the game encodes them, the engine tests' pictures with one generated glyph, and a few
# generated effects with tiny WAV and AIFF files. The corpus is kept in the repository; run this again, on a
# configured fuzz build (scripts/fuzz makes one), when the content's formats change:
#
#   fuzz/make_corpus.sh build-fuzz
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: fuzz/make_corpus.sh <fuzz build dir>}
cmake --build "$build" --target wrimble_levels wrimble_bodydata wrimble_content wrimble_record_seeds
out=fuzz/corpus
rm -rf "$out"
mkdir -p "$out"/{level_source,body_source,sheet,record,xml,level_build,level_content,image,sound}

# The levels the seeds come from: the tutorial, a first level, moving blocks, bombs, spikes, the last one.
levels="m_000 m_001 m_008 m_026 m_051 m_075"
tests="t_bomb t_crush t_ferry t_mirror t_spike"

for m in $levels; do cp content/levels/maps/$m.lvl "$out/level_source/"; done
for t in $tests; do cp content/levels/test/$t.lvl "$out/level_source/"; done
cp tests/fixtures/content_levels/every_kind.lvl "$out/level_source/"

cp content/bodies/bodies.txt "$out/body_source/"

# The effect sheet with its first three frames: the whole list is 77 KB.
python3 - "$build/app_skin/hd/@frame_gameEffect.plist" "$out/sheet/effect.plist" <<'PY'
import re, sys
text = open(sys.argv[1]).read()
head, rest = text.split("<key>frames</key>", 1)
frames, tail = rest.split("\n    </dict>\n    <key>metadata</key>", 1)
entries = re.findall(r"\n        <key>[^<]*</key>\n        <dict>.*?\n        </dict>", frames, re.S)
kept = "\n    <dict>" + "".join(entries[:3])
open(sys.argv[2], "w").write(head + "<key>frames</key>" + kept + "\n    </dict>\n    <key>metadata</key>" + tail)
PY

"$build/fuzz/wrimble_record_seeds" "$out/record"

cp "$build/app_xml/bodyData.xml" "$build/app_xml/assembleBlockBomb.xml" "$build/app_xml/m_001.xml" \
   "$build/app_xml/test/t_spike.xml" "$out/xml/"
cp "$out/sheet/effect.plist" "$out/xml/"

for m in m_000 m_001 m_026 m_051; do cp "$build/app_xml/$m.xml" "$out/level_build/"; done
for t in t_bomb t_crush t_ferry t_spike; do cp "$build/app_xml/test/$t.xml" "$out/level_build/"; done

# Body definitions, debris and a map in one input; the bomb map's count cut to 1, so that it bursts under the
# head within the target's five seconds.
separator=$'\n--8<--\n'
content() { cat "$build/app_xml/bodyData.xml"; printf '%s' "$separator"; cat "$build/app_xml/assembleBlockBomb.xml"; printf '%s' "$separator"; cat "$1"; }
content "$build/app_xml/test/t_bomb.xml" | sed 's/breakSecond="4"/breakSecond="1"/' >"$out/level_content/t_bomb_burst"
content "$build/app_xml/m_026.xml" >"$out/level_content/m_026"
content "$build/app_xml/m_000.xml" >"$out/level_content/m_000"
# The same with debris that names the larva's head, for a start among the refusals.
sed 's/bodyID="blockBombPartA1"/bodyID="larvaHead"/' "$out/level_content/t_bomb_burst" >"$out/level_content/t_bomb_headDebris"

# Pictures in every colour type, damaged ones and headers past the largest texture, and one generated glyph.
cp tests/fixtures/engine_render/*.png "$out/image/"
cp "$build/app_skin/hd/popup_timeCountA_colon.png" "$out/image/"

# The shortest generated effects, and a tenth of a second of 8-bit mono WAV, 16-bit stereo WAV and AIFF.
cp "$build/app_sound/score_counting.mp3" "$build/app_sound/menu_touch.mp3" "$out/sound/"
python3 - "$out/sound" <<'PY'
import struct, sys
def wav(rate, channels, bits, frames):
    data = bytes(frames * channels * bits // 8)
    fmt = struct.pack("<HHIIHH", 1, channels, rate, rate * channels * bits // 8, channels * bits // 8, bits)
    body = b"WAVE" + b"fmt " + struct.pack("<I", 16) + fmt + b"data" + struct.pack("<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body
def aiff(rate, frames):
    exponent = rate.bit_length() - 1
    extended = struct.pack(">HI", 16383 + exponent, rate << (31 - exponent)) + bytes(4)
    comm = b"COMM" + struct.pack(">IHIH", 18, 1, frames, 8) + extended
    ssnd = b"SSND" + struct.pack(">III", 8 + frames, 0, 0) + bytes(frames)
    return b"FORM" + struct.pack(">I", 4 + len(comm) + len(ssnd)) + b"AIFF" + comm + ssnd
open(sys.argv[1] + "/mono8.wav", "wb").write(wav(8000, 1, 8, 800))
open(sys.argv[1] + "/stereo16.wav", "wb").write(wav(8000, 2, 16, 800))
open(sys.argv[1] + "/mono8.aiff", "wb").write(aiff(8000, 800))
PY

du -sh "$out"
