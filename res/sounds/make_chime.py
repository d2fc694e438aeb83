#!/usr/bin/env python3
"""Writes Ondrel.wav, the program's start-up sound: a soft two-note chime (E5 then A5) with a
bell-like decay, 16-bit mono at 22050 Hz. The sound is synthesised here, so the project owns it.
Run: python3 make_chime.py [output]"""
import math
import struct
import sys
import wave

RATE = 22050


def note(freq, start, length, out):
    for i in range(int(length * RATE)):
        t = i / RATE
        envelope = math.exp(-4.5 * t) * min(1.0, t * 200)
        # A fundamental with two soft overtones sounds like a small bell.
        v = (math.sin(2 * math.pi * freq * t) + 0.35 * math.sin(2 * math.pi * 2 * freq * t) +
             0.12 * math.sin(2 * math.pi * 3.01 * freq * t)) / 1.47
        j = int(start * RATE) + i
        out[j] += 0.45 * envelope * v


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else "Ondrel.wav"
    samples = [0.0] * int(0.9 * RATE)
    note(659.25, 0.0, 0.5, samples)
    note(880.0, 0.14, 0.75, samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32000)) for s in samples))


if __name__ == "__main__":
    main()
