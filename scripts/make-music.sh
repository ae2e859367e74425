#!/usr/bin/env bash
# Synthesises the app's built-in background tracks with sox into assets/music/.
#
# Each track is a score of soft pad chords, a low bass and sparse bell-like notes, mixed in
# stereo, given a large reverb, and then folded into a loop: the piece is rendered with its
# reverb tail, and the tail past the loop length is mixed back onto the start, so the last
# sample runs straight on into the first one. Every track is mastered to the same
# integrated loudness (LOUDNESS_LUFS, measured with scripts/loudness.py, ITU-R BS.1770-4)
# and encoded as Ogg Vorbis, which keeps the exact sample count (no encoder padding at the
# seam, unlike MP3).
#
#   scripts/make-music.sh [--pictures DIR]
#
# --pictures also draws, per track, a spectrogram and a waveform of the whole track and of
# the seam (the end followed by the start, as the loop plays it).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
out="$here/../assets/music"
pictures=""
if [ "${1:-}" = "--pictures" ]; then pictures=$(mkdir -p "$2" && cd "$2" && pwd); fi

LOUDNESS_LUFS=-18
RATE=44100
QUALITY=2 # Vorbis quality 2: about 96 kbit/s for stereo, plenty for soft synthetic tones

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# sox on floats throughout, repeatable (no random dither), quiet.
SOX=(sox -R -V1)
FMT=(-r "$RATE" -c 2 -e floating-point -b 32)

score=""
# note START DURATION KIND SEMITONES-FROM-A4 GAIN PAN(0 left..1 right)
note() { score+="$*"$'\n'; }

# One event of the score as a stereo float file, silence-padded to its start.
render_event() {
    local file=$1 start=$2 dur=$3 kind=$4 semi=$5 gain=$6 pan=$7
    local left right
    left=$(awk -v p="$pan" 'BEGIN { printf "%.3f", cos(p * 1.5707963) }')
    right=$(awk -v p="$pan" 'BEGIN { printf "%.3f", sin(p * 1.5707963) }')
    case $kind in
    pad) # two slightly detuned sines and a triangle, softened: a warm, slow pad
        "${SOX[@]}" -n -r "$RATE" -c 3 -e floating-point -b 32 "$work/mono.wav" \
            synth "$dur" sine "%$semi" sine "%$(awk -v s="$semi" 'BEGIN { print s + 0.08 }')" \
            triangle "%$semi" remix 1v0.4,2v0.4,3v0.3 lowpass 1400 \
            fade q 2.2 "$dur" 2.8 ;;
    bass)
        "${SOX[@]}" -n -r "$RATE" -c 1 -e floating-point -b 32 "$work/mono.wav" \
            synth "$dur" sine "%$semi" fade q 1.5 "$dur" 2.5 ;;
    bell) # a sine with a quieter octave, struck and dying away
        "${SOX[@]}" -n -r "$RATE" -c 2 -e floating-point -b 32 "$work/mono.wav" \
            synth "$dur" sine "%$semi" sine "%$((semi + 12))" remix 1v0.85,2v0.15 \
            lowpass 3000 fade l 0.012 "$dur" "$(awk -v d="$dur" 'BEGIN { print d - 0.02 }')" ;;
    esac
    "${SOX[@]}" "$work/mono.wav" "${FMT[@]}" "$file" remix "1v$left" "1v$right" \
        vol "$gain" pad "$start"
}

# Mixes the score into one stereo file, sixteen events at a time.
render_score() {
    local length=$1 target=$2 batch=() i=0
    "${SOX[@]}" -n "${FMT[@]}" "$target" trim 0 "$length"
    while read -r start dur kind semi gain pan; do
        [ -n "$start" ] || continue
        render_event "$work/ev$i.wav" "$start" "$dur" "$kind" "$semi" "$gain" "$pan"
        batch+=(-v 1 "$work/ev$i.wav")
        i=$((i + 1))
        if [ ${#batch[@]} -ge 48 ]; then
            "${SOX[@]}" -m -v 1 "$target" "${batch[@]}" "$work/acc.wav"
            mv "$work/acc.wav" "$target"
            rm -f "$work"/ev*.wav
            batch=()
        fi
    done <<<"$score"
    if [ ${#batch[@]} -gt 0 ]; then
        "${SOX[@]}" -m -v 1 "$target" "${batch[@]}" "$work/acc.wav"
        mv "$work/acc.wav" "$target"
        rm -f "$work"/ev*.wav
    fi
}

# Reverb, loop folding and mastering of the score into assets/music/NAME.ogg.
finish_track() {
    local name=$1 length=$2 tail=12
    render_score "$(awk -v l="$length" -v t="$tail" 'BEGIN { print l + t }')" "$work/dry.wav"
    "${SOX[@]}" "$work/dry.wav" "$work/wet.wav" reverb 70 40 100 100 25 3 trim 0 "$((length + tail))"
    "${SOX[@]}" "$work/wet.wav" "$work/head.wav" trim 0 "$length"
    # The tail dies out within its length; a short fade makes sure it ends at silence.
    "${SOX[@]}" "$work/wet.wav" "$work/tail.wav" trim "$length" "$tail" fade h 0 "$tail" 3
    "${SOX[@]}" -m -v 1 "$work/head.wav" -v 1 "$work/tail.wav" "$work/loop.wav"
    local measured gain
    measured=$(python3 "$here/loudness.py" "$work/loop.wav" | cut -f2)
    gain=$(awk -v m="$measured" -v t="$LOUDNESS_LUFS" 'BEGIN { printf "%.3f", t - m }')
    # 8 ms at each end meet at silence: a player that loops by seeking back to the start,
    # with a few milliseconds of nothing between, makes no click either.
    "${SOX[@]}" "$work/loop.wav" -C "$QUALITY" "$out/$name.ogg" gain "$gain" fade h 0.008 0 0.008
    echo "$name: ${length}s, measured ${measured} LUFS before mastering, gain ${gain} dB"
    score=""
}

# Bells over a chord of SECONDS seconds starting at T: "offset semitones gain pan ..."
bells() {
    local t=$1 ring=$2
    shift 2
    while [ $# -ge 4 ]; do
        note "$(awk -v t="$t" -v o="$1" 'BEGIN { print t + o }')" "$ring" bell "$2" "$3" "$4"
        shift 4
    done
}

# A chord: pad voices and a bass at T lasting SECONDS (plus the overlap into the next).
chord() {
    local t=$1 seconds=$2 bass=$3
    shift 3
    local hold=$((seconds + 3))
    note "$t" "$hold" bass "$bass" 0.32 0.5
    local pan=0.3
    for voice in "$@"; do
        note "$t" "$hold" pad "$voice" 0.14 "$pan"
        pan=$(awk -v p="$pan" 'BEGIN { print (p > 0.6) ? 0.3 : p + 0.2 }')
    done
}

# --- Track 1: "Dimineață" (morning), C major, 6-second chords, 72 s -------------------
for round in 0 1 2; do
    base=$((round * 24))
    chord $((base + 0)) 6 -33 -21 -14 -10 -5      # Cmaj7
    bells $((base + 0)) 4 0.6 7 0.10 0.7 2.1 10 0.08 0.3 3.9 3 0.09 0.6
    chord $((base + 6)) 6 -36 -24 -17 -14 -9      # Am7
    bells $((base + 6)) 4 0.4 12 0.08 0.4 2.4 7 0.09 0.7 4.2 5 0.07 0.5
    chord $((base + 12)) 6 -40 -28 -21 -17 -12    # Fmaj7
    bells $((base + 12)) 4 0.8 7 0.09 0.6 2.6 3 0.08 0.3 4.4 0 0.07 0.7
    chord $((base + 18)) 6 -38 -26 -19 -12 -10    # G6
    if [ "$round" -lt 2 ]; then
        bells $((base + 18)) 4 0.5 5 0.09 0.4 2.2 10 0.07 0.7 3.8 2 0.08 0.5
    else
        bells $((base + 18)) 5 0.5 5 0.07 0.5     # the seam comes in quietly
    fi
done
finish_track dimineata 72

# --- Track 2: "Ape liniștite" (still waters), D dorian, 7-second chords, 70 s ----------
for round in 0 1; do
    base=$((round * 35))
    chord $((base + 0)) 7 -31 -19 -12 -7 -2        # Dm9 (D F A E)
    bells $((base + 0)) 5 1.0 8 0.07 0.3 4.0 12 0.06 0.7
    chord $((base + 7)) 7 -35 -23 -16 -11 -7       # Bbmaj7 (Bb F A D)
    bells $((base + 7)) 5 1.5 5 0.07 0.6 4.5 10 0.06 0.4
    chord $((base + 14)) 7 -40 -28 -21 -16 -9      # F (F C F C) open fifths
    bells $((base + 14)) 5 0.8 12 0.06 0.5 3.6 8 0.07 0.3
    chord $((base + 21)) 7 -33 -21 -14 -7 -5       # C (C G D E)
    bells $((base + 21)) 5 1.2 7 0.07 0.7 4.2 3 0.06 0.4
    chord $((base + 28)) 7 -38 -26 -19 -14 -9     # Gm7 (G D F C)
    if [ "$round" -eq 0 ]; then
        bells $((base + 28)) 5 1.0 10 0.06 0.4 4.0 5 0.07 0.6
    else
        bells $((base + 28)) 5 1.0 10 0.05 0.5
    fi
done
finish_track ape-linistite 70

# --- Track 3: "Seară" (evening), A minor, slow arpeggios over 4-second chords, 80 s ----
arpeggio() {
    local t=$1
    shift
    local i=0 pan
    for semi in "$@"; do
        pan=$(awk -v i="$i" 'BEGIN { print 0.25 + 0.5 * (i % 2) }')
        note "$(awk -v t="$t" -v i="$i" 'BEGIN { print t + 0.5 * i }')" 2.5 bell "$semi" 0.05 "$pan"
        i=$((i + 1))
    done
}
for round in 0 1 2 3 4; do
    base=$((round * 16))
    chord $((base + 0)) 4 -36 -24 -17 -12      # Am
    arpeggio $((base + 0)) -12 -5 0 3 7 3 0 -5
    chord $((base + 4)) 4 -40 -28 -21 -16      # F
    arpeggio $((base + 4)) -16 -9 -4 0 3 0 -4 -9
    chord $((base + 8)) 4 -33 -21 -14 -9       # C
    arpeggio $((base + 8)) -9 -2 3 7 10 7 3 -2
    chord $((base + 12)) 4 -38 -26 -19 -14     # G
    if [ "$round" -lt 4 ]; then
        arpeggio $((base + 12)) -14 -7 -2 2 5 2 -2 -7
    else
        arpeggio $((base + 12)) -14 -7 -2 2    # thinner before the seam
    fi
done
finish_track seara 80

if [ -n "$pictures" ]; then
    for track in dimineata ape-linistite seara; do
        file="$out/$track.ogg"
        "${SOX[@]}" "$file" -n spectrogram -x 1200 -y 400 -t "$track" -o "$pictures/$track-spectrum.png"
        python3 "$here/waveform.py" "$file" "$pictures/$track-waveform.png"
        # The seam as the loop plays it: the last 3 s, then the first 3 s.
        "${SOX[@]}" "$file" "$work/end.wav" trim -3
        "${SOX[@]}" "$file" "$work/start.wav" trim 0 3
        "${SOX[@]}" "$work/end.wav" "$work/start.wav" "$work/seam.wav"
        "${SOX[@]}" "$work/seam.wav" -n spectrogram -x 1200 -y 400 -t "$track seam at 3 s" \
            -o "$pictures/$track-seam-spectrum.png"
        "${SOX[@]}" "$work/seam.wav" "$work/seam-zoom.wav" trim 2.95 0.1
        python3 "$here/waveform.py" "$work/seam-zoom.wav" "$pictures/$track-seam-waveform.png"
    done
fi
python3 "$here/loudness.py" "$out"/*.ogg
