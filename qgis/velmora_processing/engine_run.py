"""Runs the batch tool as a Processing algorithm's worker: its progress steps
(--progress=lines: percentage, tab, status text) drive the feedback's gauge
forward (progress_phases), its warnings become the feedback's warnings and
its messages its errors, with their exact text, and a cancel stops it with
SIGTERM (the batch tool removes its temporary on the way out, so the output
is either whole or not there)."""

import os
import queue
import re
import shlex
import subprocess
import threading
import time

from qgis.core import QgsProcessingException

from .engine_location import find_engine
from .progress_phases import PhaseProgress

PROGRESS_STEP = re.compile(r"^(\d{1,3})\t(.*)$")
WARNING = "Warning: "
POLL_SECONDS = 0.1
STOP_SECONDS = 10

EXIT_DONE, EXIT_MESSAGE, EXIT_USAGE = 0, 1, 2

CANCELED = "Canceled: the VELMORA batch tool was stopped and wrote no output."


class EngineCanceled(Exception):
    """The run was cancelled and the batch tool stopped. Not a
    QgsProcessingException: QGIS shows those of a subclass with their whole
    traceback; the algorithm ends quietly instead (VelmoraAlgorithm)."""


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


def command_line(engine, subcommand, files, options=()):
    """The batch tool's command: the options, then the files after `--` (a
    file whose name begins with a dash stays a file), their paths absolute
    since the batch tool runs in another folder than QGIS."""
    return [engine, subcommand, *options, "--", *(os.path.abspath(f) for f in files)]


def shown_command(command):
    """The command as a shell takes it, to repeat the run outside QGIS."""
    return " ".join(shlex.quote(part) for part in command)


def run_engine(subcommand, files, feedback, options=(), engine=None, standard_output=False,
               clock=time.monotonic, shown_files=None, shown_options=None):
    """Runs `velmora-cli SUBCOMMAND [options] -- FILES` and answers when it is
    done: with the lines it wrote to its standard output when standard_output
    is set, else with none. A message that ended it or a refusal of the
    arguments raise QgsProcessingException, a cancel EngineCanceled; messages
    of a run that still ended well are reported as non-fatal errors.
    shown_files, shown_options: what the logged command names instead (a
    project file kept beside the output rather than its temporary)."""
    engine = engine or find_engine()
    command = command_line(engine, subcommand, files, options)
    shown = command_line(engine, subcommand, shown_files or files,
                         options if shown_options is None else shown_options)
    feedback.pushCommandInfo(shown_command(shown))
    command.insert(2, "--progress=lines")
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
    gauge = PhaseProgress()
    messages = []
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
            value, status = gauge.feed(int(step.group(1)), step.group(2), clock())
            if status is not None:
                feedback.setProgressText(status)
            if value is not None:
                feedback.setProgress(value)
        elif line.startswith(WARNING):
            feedback.pushWarning(line)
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
        raise EngineCanceled(CANCELED)
    if code != EXIT_DONE:
        text = "\n".join(messages) or f"The VELMORA batch tool ended with status {code}."
        raise QgsProcessingException(text)
    if (value := gauge.finish()) is not None:
        feedback.setProgress(value)
    return output_lines
