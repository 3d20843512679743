#!/bin/sh
# Makes the pronunciation recordings resources/recordings/NUM_1.wav .. NUM_19.wav: the twelve months
# in order, then Monday to Sunday, spoken by espeak-ng's Greek voice, which stresses the syllable that
# carries the accent. Each word is said at its own speaking rate (scripts/recordings.tsv), the one at
# which the voice says it in its designed length: the pace comes from the voice, the waveform is never
# stretched. Leading and trailing silence is trimmed to 40 ms and peaks are normalised to -1 dBFS.
# A recording more than 5 % off its designed length, or of 1.25 s or more, stops the script.
#
# Each file is RIFF/WAVE, a 16-byte "fmt " chunk (PCM, mono, 22050 Hz, 16-bit), the "data" chunk at
# byte 36; the month files end with a "LIST" chunk of form "INFO" holding one artist tag ("IART"),
# the day files end with the samples. The files are committed: building needs no speech synthesiser.
#
# Needs espeak-ng and sox (Debian packages espeak-ng and sox).
set -eu

root="$(cd "$(dirname "$0")/.." && pwd)"
out_dir="$root/resources/recordings"
rate=22050
lead_silence=0.04
artist="espeak-ng"

for tool in espeak-ng sox awk; do
  command -v "$tool" >/dev/null 2>&1 || { echo "make_recordings.sh: $tool is missing" >&2; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Little-endian integers as raw bytes.
le16() { printf "$(printf '\\%03o\\%03o' $(($1 & 255)) $(($1 >> 8 & 255)))"; }
le32() { le16 $(($1 & 65535)); le16 $(($1 >> 16 & 65535)); }

# make <number> <word> <designed seconds> <words per minute> <with artist tag: yes|no>
make() {
  number="$1" word="$2" seconds="$3" words_per_minute="$4" tagged="$5"
  espeak-ng -v el -s "$words_per_minute" -w "$work/spoken.wav" "$word"
  # No dither: the silence stays digital silence and the output is the same on every run.
  sox -D "$work/spoken.wav" -t raw -e signed-integer -b 16 -c 1 -r "$rate" "$work/samples.raw" \
    silence 1 0.005 0.1% reverse silence 1 0.005 0.1% reverse \
    norm -1 \
    pad "$lead_silence" "$lead_silence"
  samples=$(wc -c <"$work/samples.raw")
  made=$(awk -v bytes="$samples" -v rate="$rate" 'BEGIN { printf "%.3f", bytes / 2 / rate }')
  if ! awk -v made="$made" -v designed="$seconds" \
      'BEGIN { exit !(made < 1.25 && made >= 0.95 * designed && made <= 1.05 * designed) }'; then
    echo "make_recordings.sh: NUM_$number ($word) lasts $made s at $words_per_minute words per minute," \
      "designed $seconds s" >&2
    exit 1
  fi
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
  echo "NUM_$number.wav  $word  $words_per_minute wpm  $made s (designed $seconds s)"
}

mkdir -p "$out_dir"
# The table: number, word, designed seconds, words per minute; files 1 to 12 are the months.
grep -v '^#' "$root/scripts/recordings.tsv" | tail -n +2 >"$work/table"
while IFS="$(printf '\t')" read -r number word seconds words_per_minute; do
  make "$number" "$word" "$seconds" "$words_per_minute" "$([ "$number" -le 12 ] && echo yes || echo no)" </dev/null
done <"$work/table"
