#!/bin/sh
# Makes the pronunciation recordings resources/recordings/NUM_1.wav .. NUM_19.wav: the twelve months
# in order, then Monday to Sunday, spoken by espeak-ng's Greek voice at a calm pace for a learner.
# Leading and trailing silence is trimmed to 40 ms and peaks are normalised to -1 dBFS.
#
# Each file is RIFF/WAVE, a 16-byte "fmt " chunk (PCM, mono, 22050 Hz, 16-bit), the "data" chunk at
# byte 36; the month files end with a "LIST" chunk of form "INFO" holding one artist tag ("IART"),
# the day files end with the samples. The files are committed: building needs no speech synthesiser.
#
# Needs espeak-ng and sox (Debian packages espeak-ng and sox).
set -eu

out_dir="$(cd "$(dirname "$0")/.." && pwd)/resources/recordings"
rate=22050
words_per_minute=130
lead_silence=0.04
artist="espeak-ng"

for tool in espeak-ng sox; do
  command -v "$tool" >/dev/null 2>&1 || { echo "make_recordings.sh: $tool is missing" >&2; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Little-endian integers as raw bytes.
le16() { printf "$(printf '\\%03o\\%03o' $(($1 & 255)) $(($1 >> 8 & 255)))"; }
le32() { le16 $(($1 & 65535)); le16 $(($1 >> 16 & 65535)); }

# make <number> <word> <with artist tag: yes|no>
make() {
  number="$1" word="$2" tagged="$3"
  espeak-ng -v el -s "$words_per_minute" -w "$work/spoken.wav" "$word"
  # No dither: the silence stays digital silence and the output is the same on every run.
  sox -D "$work/spoken.wav" -t raw -e signed-integer -b 16 -c 1 -r "$rate" "$work/samples.raw" \
    silence 1 0.005 0.1% reverse silence 1 0.005 0.1% reverse \
    norm -1 \
    pad "$lead_silence" "$lead_silence"
  samples=$(wc -c <"$work/samples.raw")
  if [ "$tagged" = yes ]; then
    text_size=$((${#artist} + 1))        # the text with its terminating zero
    padded=$((text_size + text_size % 2)) # chunks keep an even length
    list_size=$((4 + 8 + padded))
    trailer=$((8 + list_size))
  else
    trailer=0
  fi
  file="$out_dir/NUM_$number.wav"
  {
    printf 'RIFF'; le32 $((36 + samples + trailer)); printf 'WAVE'
    printf 'fmt '; le32 16
    le16 1; le16 1; le32 "$rate"; le32 $((rate * 2)); le16 2; le16 16
    printf 'data'; le32 "$samples"
    cat "$work/samples.raw"
    if [ "$tagged" = yes ]; then
      printf 'LIST'; le32 "$list_size"; printf 'INFO'
      printf 'IART'; le32 "$text_size"; printf '%s' "$artist"; printf '\000'
      if [ "$padded" -ne "$text_size" ]; then printf '\000'; fi
    fi
  } >"$file"
  echo "NUM_$number.wav  $word  $(sox "$file" -n stat 2>&1 | awk '/Length/ {print $3 " s"}')"
}

mkdir -p "$out_dir"
number=1
for month in Ιανουάριος Φεβρουάριος Μάρτιος Απρίλιος Μάιος Ιούνιος Ιούλιος Αύγουστος Σεπτέμβριος \
             Οκτώβριος Νοέμβριος Δεκέμβριος; do
  make "$number" "$month" yes
  number=$((number + 1))
done
for day in Δευτέρα Τρίτη Τετάρτη Πέμπτη Παρασκευή Σάββατο Κυριακή; do
  make "$number" "$day" no
  number=$((number + 1))
done
