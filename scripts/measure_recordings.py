#!/usr/bin/env python3
"""Measures the 19 pronunciation recordings: is each word understood, is it said at its designed pace, and
is the sound clean.

For every recording of a directory (NUM_1.wav .. NUM_19.wav), against the word and the designed length
in scripts/recordings.tsv:
- intelligibility: a Whisper model transcribes the recording as Greek; the text heard is compared with
  the word, letters and stress mark, once exactly and once ignoring accents (case and punctuation at
  either end never count), and by its character error rate ignoring accents, which also tells a word
  nearly heard from one not heard at all (at most 1 a word, so that a transcriber caught in a loop does
  not outweigh the rest of the set);
- pace: the recording's length against its designed length, and the deviation in per cent;
- level and cleanliness: peak and RMS level (dBFS), clipped samples (at full scale), DC offset (mean
  sample, in per cent of full scale), and the silence at each end (ms below -60 dBFS).

    measure_recordings.py                          the committed recordings, resources/recordings
    measure_recordings.py OLD_DIR NEW_DIR          several sets, one model load; totals for each
    measure_recordings.py --model openai/whisper-base --beams 5 ...

Needs Python 3.10 or later with numpy, scipy, torch, transformers and jiwer (pip install numpy scipy
torch transformers jiwer; torch's CPU build is enough). The model is downloaded from the Hugging Face hub
by name on the first run and cached (openai/whisper-small, the default, is about 1 GB; the hub's HF_HUB_*
and HF_HOME environment variables apply). Not part of `make test`: it needs that download, and a minute
of CPU for two sets.
"""

import argparse
import csv
import math
import sys
import time
import unicodedata
import wave
from dataclasses import dataclass
from pathlib import Path

import jiwer
import numpy as np
import torch
from scipy.signal import resample_poly
from transformers import WhisperForConditionalGeneration, WhisperProcessor
from transformers.utils import logging as transformers_logging

ROOT = Path(__file__).resolve().parent.parent
TABLE = ROOT / "scripts" / "recordings.tsv"
FULL_SCALE = 32768
SILENCE_DBFS = -60
# What a transcriber may put around a word it heard alone.
SURROUNDING_PUNCTUATION = " \t\n.,;:!?·…'\"«»-–—()"
HEARD_SHOWN = 16  # characters of a transcription the table shows; a transcriber in a loop says more


@dataclass(frozen=True)
class Word:
    number: int
    text: str
    seconds: float


@dataclass(frozen=True)
class Measure:
    seconds: float
    peak_dbfs: float
    rms_dbfs: float
    clipped: int
    dc_percent: float
    lead_ms: float
    tail_ms: float


def read_table():
    with TABLE.open(encoding="utf-8", newline="") as f:
        rows = csv.DictReader((line for line in f if not line.startswith("#")), delimiter="\t")
        return [Word(int(r["number"]), r["word"], float(r["seconds"])) for r in rows]


def read_samples(path):
    with wave.open(str(path), "rb") as w:
        if (w.getnchannels(), w.getsampwidth(), w.getcomptype()) != (1, 2, "NONE"):
            sys.exit(f"{path}: not 16-bit mono PCM")
        return np.frombuffer(w.readframes(w.getnframes()), dtype="<i2"), w.getframerate()


def dbfs(level):
    return 20 * math.log10(level / FULL_SCALE) if level > 0 else -math.inf


def measure(samples, rate):
    magnitude = np.abs(samples.astype(np.int32))
    loud = np.flatnonzero(magnitude >= FULL_SCALE * 10 ** (SILENCE_DBFS / 20))
    lead, tail = (loud[0], len(samples) - 1 - loud[-1]) if loud.size else (len(samples), len(samples))
    return Measure(
        seconds=len(samples) / rate,
        peak_dbfs=dbfs(magnitude.max()),
        rms_dbfs=dbfs(math.sqrt(np.mean(samples.astype(np.float64) ** 2))),
        clipped=int(np.count_nonzero(magnitude >= FULL_SCALE - 1)),
        dc_percent=100 * float(np.mean(samples)) / FULL_SCALE,
        lead_ms=1000 * lead / rate,
        tail_ms=1000 * tail / rate,
    )


def normalised(text):
    return unicodedata.normalize("NFC", text.strip(SURROUNDING_PUNCTUATION).casefold())


def without_accents(text):
    return "".join(c for c in unicodedata.normalize("NFD", text) if not unicodedata.combining(c))


class Transcriber:
    RATE = 16000
    # Many times what one word takes: a transcription caught in a loop stops here, wrong.
    MAX_TOKENS = 32

    def __init__(self, model, beams):
        self.processor = WhisperProcessor.from_pretrained(model)
        self.model = WhisperForConditionalGeneration.from_pretrained(model).eval()
        # Its advice on generation settings, once a recording, would drown the table.
        transformers_logging.set_verbosity_error()
        self.beams = beams

    def __call__(self, samples, rate):
        audio = resample_poly(samples.astype(np.float32) / FULL_SCALE, self.RATE, rate).astype(np.float32)
        features = self.processor(audio, sampling_rate=self.RATE, return_tensors="pt").input_features
        with torch.inference_mode():
            tokens = self.model.generate(features, language="greek", task="transcribe", num_beams=self.beams,
                                         do_sample=False, max_new_tokens=self.MAX_TOKENS)
        return self.processor.batch_decode(tokens, skip_special_tokens=True)[0].strip()


def report(directory, words, transcribe):
    print(f"\n{directory}")
    print(f"{'file':<7} {'word':<12} {'heard':<{HEARD_SHOWN}} {'exact':<5} {'~acc':<5} {'cer':>4} {'design':>6} "
          f"{'length':>6} {'dev':>6} {'peak':>6} {'rms':>6} {'clip':>4} {'dc %':>6} {'lead':>5} {'tail':>5}")
    exact = accentless = on_pace = 0
    measures, error_rates = [], []
    for word in words:
        samples, rate = read_samples(directory / f"NUM_{word.number}.wav")
        m = measure(samples, rate)
        measures.append(m)
        heard = transcribe(samples, rate)
        reference, hypothesis = without_accents(normalised(word.text)), without_accents(normalised(heard))
        error_rates.append(min(1.0, jiwer.cer(reference, hypothesis)))
        is_exact = normalised(heard) == normalised(word.text)
        is_accentless = hypothesis == reference
        deviation = 100 * (m.seconds - word.seconds) / word.seconds
        exact += is_exact
        accentless += is_accentless
        on_pace += abs(deviation) <= 5
        shown = heard if len(heard) <= HEARD_SHOWN else heard[:HEARD_SHOWN - 1] + "…"
        print(f"NUM_{word.number:<3} {word.text:<12} {shown:<{HEARD_SHOWN}} {'yes' if is_exact else 'no':<5} "
              f"{'yes' if is_accentless else 'no':<5} {error_rates[-1]:4.2f} {word.seconds:6.2f} "
              f"{m.seconds:6.3f} {deviation:+5.1f}% {m.peak_dbfs:6.1f} {m.rms_dbfs:6.1f} {m.clipped:4d} "
              f"{m.dc_percent:+6.3f} {m.lead_ms:5.1f} {m.tail_ms:5.1f}")
    print(f"words heard exactly: {exact} of {len(words)}; ignoring accents: {accentless}; mean character error "
          f"rate ignoring accents: {sum(error_rates) / len(error_rates):.2f}")
    print(f"within 5 % of the designed length: {on_pace} of {len(words)}; clipped samples: "
          f"{sum(m.clipped for m in measures)}; peak {min(m.peak_dbfs for m in measures):.1f} to "
          f"{max(m.peak_dbfs for m in measures):.1f} dBFS; RMS {min(m.rms_dbfs for m in measures):.1f} to "
          f"{max(m.rms_dbfs for m in measures):.1f} dBFS; largest DC offset "
          f"{max(abs(m.dc_percent) for m in measures):.3f} %; silence at the ends "
          f"{min(min(m.lead_ms, m.tail_ms) for m in measures):.1f} to "
          f"{max(max(m.lead_ms, m.tail_ms) for m in measures):.1f} ms")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("directories", nargs="*", type=Path, default=[ROOT / "resources" / "recordings"],
                        help="directories holding NUM_1.wav .. NUM_19.wav")
    parser.add_argument("--model", default="openai/whisper-small", help="a Whisper model on the Hugging Face hub")
    parser.add_argument("--beams", type=int, default=1, help="beam search width; 1, the default, decodes greedily")
    args = parser.parse_args()

    words = read_table()
    started = time.monotonic()
    transcribe = Transcriber(args.model, args.beams)
    loaded = time.monotonic()
    print(f"{args.model}, {'greedy decoding' if args.beams == 1 else f'beam search of {args.beams}'}: "
          f"loaded in {loaded - started:.1f} s")
    for directory in args.directories:
        report(directory, words, transcribe)
    print(f"\ntranscribed {len(words) * len(args.directories)} recordings in {time.monotonic() - loaded:.1f} s")


if __name__ == "__main__":
    main()
