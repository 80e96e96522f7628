"""The batch tool's progress lines as one forward gauge of 0 to 100.

The batch tool reports each phase of a command with a gauge of its own: the
readers and the writer count the rows left (100 down to 0), the border
extraction and the propagation name the row ("Nb line: r / N"), and the
propagation makes more than one pass over the rows. Shown as they come,
the bar would fall back at every new file and pass, and every line would be
a log line of the dialog. Here each phase gets its own span of 0 to 100,
a pass within a phase takes half of what is left of the phase's span, the
gauge only moves forward, at most a few times a second, and a status text
is given once for each text the batch tool shows (its numbers aside)."""

import re

# Phases in the order a command goes through them, with their spans.
READ, SOURCES, PROPAGATION, WRITE = "read", "sources", "propagation", "write"
SPANS = {READ: (0, 15), SOURCES: (15, 25), PROPAGATION: (25, 90), WRITE: (90, 100)}
# Gauges of the readers and the writer count the rows left.
COUNTING_DOWN = (READ, WRITE)

SECONDS_BETWEEN_STEPS = 0.25

ROW_OF_ROWS = re.compile(r"(\d+)\s*/\s*(\d+)\s*$")
NUMBERS = re.compile(r"\d+")


def phase_of(text):
    if text.startswith("Read:"):
        return READ
    if text.startswith(("Search limits", "Write Nb line")):
        return SOURCES  # the border extraction of the source areas
    if text.startswith("Save file"):
        return WRITE
    return PROPAGATION  # the cones, and the other commands' own computations


def stem_of(text):
    """The status text without its numbers: the same for every row."""
    return NUMBERS.sub("#", text)


class PhaseProgress:
    """Fed each progress line with the time it came (seconds), answers the
    gauge to show (None: leave the bar) and the status text to show (None:
    leave it)."""

    def __init__(self, interval=SECONDS_BETWEEN_STEPS):
        self.interval = interval
        self.shown = -1  # the gauge last shown
        self.shown_at = None
        self.stems = set()
        self.stem = None
        self.passes = 0  # passes over within the phase so far
        self.fraction = 0.0  # of the current pass
        self.phase = None

    def _fraction(self, phase, percent, text, first_line_of_pass):
        if phase in COUNTING_DOWN:
            # Each file begins with a 0 before its gauge starts at 100.
            return 0.0 if first_line_of_pass else 1.0 - percent / 100.0
        row = ROW_OF_ROWS.search(text)
        if row and int(row.group(2)) > 0:
            return min(1.0, (int(row.group(1)) + 1) / int(row.group(2)))
        return percent / 100.0

    def feed(self, percent, text, now):
        stem = stem_of(text)
        phase = phase_of(text)
        status = None
        if stem not in self.stems:
            self.stems.add(stem)
            status = text
        new_pass = False
        if phase != self.phase:
            self.phase, self.passes, self.fraction = phase, 0, 0.0
            new_pass = True
        elif stem != self.stem:
            self.passes += 1
            new_pass = True
        self.stem = stem
        fraction = self._fraction(phase, percent, text, new_pass)
        if not new_pass and fraction < self.fraction:
            self.passes += 1  # the gauge started again: another pass over the rows
        self.fraction = fraction
        start, end = SPANS[phase]
        done = 1.0 - 0.5**self.passes + fraction * 0.5 ** (self.passes + 1)
        gauge = int(start + (end - start) * done)
        return self._step(gauge, now), status

    def _step(self, gauge, now):
        if gauge <= self.shown:
            return None
        if self.shown_at is not None and now - self.shown_at < self.interval:
            return None
        self.shown, self.shown_at = gauge, now
        return gauge

    def finish(self):
        """The gauge to show when the command has ended well."""
        if self.shown >= 100:
            return None
        self.shown = 100
        return 100
