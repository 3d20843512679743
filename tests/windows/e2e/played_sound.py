"""What Wine's ALSA driver captured of a recording. When the program hands it the next samples late (a
busy machine), the driver keeps the device fed with zero samples and then goes on where the recording
stopped, so that silence lands inside the word. The capture is the recording once, whole, with runs of
zero samples put in anywhere and nothing else: a word cut short, played twice or replaced by another is
not."""

SAMPLE = 2  # signed 16-bit


class NotTheRecording(AssertionError):
    pass


class EndsEarly(NotTheRecording):
    """All of the capture is the recording's so far, but not all of the recording is in it: cut short,
    or still arriving."""


def _samples(data):
    return memoryview(data[:len(data) - len(data) % SAMPLE]).cast("h")


def inserted_silence(capture, recording):
    """The runs of zero samples put into `recording` to make `capture`, as (the recording's sample they
    precede, how many) pairs; raises NotTheRecording where no such runs make it."""
    played, expected = _samples(capture), _samples(recording)
    gaps = []
    matched = 0
    in_gap = False
    for at, sample in enumerate(played):
        # Taking a zero for the recording's own whenever it can be is never wrong: a zero put in just
        # before it would do as well.
        if matched < len(expected) and sample == expected[matched]:
            matched += 1
            in_gap = False
        elif sample == 0:
            if in_gap:
                gaps[-1][1] += 1
            else:
                gaps.append([matched, 1])
                in_gap = True
        else:
            where = "after the whole recording" if matched == len(expected) else \
                "where the recording's sample %d is %d" % (matched, expected[matched])
            raise NotTheRecording("the capture's sample %d is %d, %s" % (at, sample, where))
    if matched < len(expected):
        raise EndsEarly("the capture ends after %d of the recording's %d samples" % (matched, len(expected)))
    return [tuple(gap) for gap in gaps]
