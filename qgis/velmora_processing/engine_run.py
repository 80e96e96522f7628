"""Runs the batch tool as a Processing algorithm's worker: its progress steps
(--progress=lines: percentage, tab, status text) drive the feedback's gauge,
its messages become the feedback's errors with their exact text, and a cancel
stops it with SIGTERM (the batch tool removes its temporary on the way out,
so the output is either whole or not there)."""

import queue
import re
import subprocess
import threading
import time

from qgis.core import QgsProcessingException

from .engine_location import find_engine

PROGRESS_STEP = re.compile(r"^(\d{1,3})\t(.*)$")
POLL_SECONDS = 0.1
STOP_SECONDS = 10

EXIT_DONE, EXIT_MESSAGE, EXIT_USAGE = 0, 1, 2


class EngineCanceled(QgsProcessingException):
    pass


def _stem(text):
    """The status text without its numbers: one log line per phase rather
    than one per row."""
    return re.sub(r"\d+", "#", text)


class _LineReader:
    """Reads a stream of the batch tool on its own thread, so that the worker can
    look at the cancel button while the batch tool is silent."""

    def __init__(self, stream):
        self.lines = queue.Queue()
        self._thread = threading.Thread(target=self._read, args=(stream,), daemon=True)
        self._thread.start()

    def _read(self, stream):
        for raw in iter(stream.readline, b""):
            self.lines.put(raw.decode("utf-8", errors="replace").rstrip("\r\n"))
        self.lines.put(None)


def run_engine(arguments, feedback, engine=None, standard_output=False):
    """Runs velmora-cli with the arguments (the subcommand first) and answers
    when it is done: with the lines it wrote to its standard output when
    standard_output is set, else with none. A message that ended it, a refusal
    of the arguments or a cancel raise QgsProcessingException; messages of a
    run that still ended well are reported as non-fatal errors."""
    engine = engine or find_engine()
    command = [engine, arguments[0], "--progress=lines", *arguments[1:]]
    feedback.pushCommandInfo(" ".join(command))
    try:
        process = subprocess.Popen(
            command,
            stdin=subprocess.DEVNULL,
            stdout=subprocess.PIPE if standard_output else subprocess.DEVNULL,
            stderr=subprocess.PIPE,
        )
    except OSError as error:
        raise QgsProcessingException(f"The VELMORA batch tool could not be started: {error}")

    reader = _LineReader(process.stderr)
    output = _LineReader(process.stdout) if standard_output else None
    messages = []
    last_stem = None
    canceled_at = None
    while True:
        if feedback.isCanceled() and canceled_at is None:
            canceled_at = time.monotonic()
            process.terminate()
        elif canceled_at is not None and time.monotonic() - canceled_at > STOP_SECONDS:
            process.kill()
        try:
            line = reader.lines.get(timeout=POLL_SECONDS)
        except queue.Empty:
            continue
        if line is None:
            break
        step = PROGRESS_STEP.match(line)
        if step:
            feedback.setProgress(int(step.group(1)))
            feedback.setProgressText(step.group(2))
            if _stem(step.group(2)) != last_stem:
                last_stem = _stem(step.group(2))
                feedback.pushInfo(step.group(2))
        elif line:
            messages.append(line)
            feedback.reportError(line, False)

    try:
        code = process.wait(timeout=STOP_SECONDS)
    except subprocess.TimeoutExpired:
        process.kill()
        code = process.wait()
    process.stderr.close()
    output_lines = []
    if output is not None:
        while (line := output.lines.get()) is not None:
            output_lines.append(line)
        process.stdout.close()

    if canceled_at is not None and code != EXIT_DONE:
        raise EngineCanceled("Canceled: the VELMORA batch tool was stopped and wrote no output.")
    if code != EXIT_DONE:
        text = "\n".join(messages) or f"The VELMORA batch tool ended with status {code}."
        raise QgsProcessingException(text)
    return output_lines
