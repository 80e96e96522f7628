"""What `velmora-cli validate` writes, as Processing outputs: its CSV table
as the rows of a table without geometry, its plot in an HTML page, and the
best slope and ROC area read from its summary lines."""

import base64
import csv
import html
import re

from qgis.core import QgsFeature, QgsField, QgsFields, QgsProcessingException
from qgis.PyQt.QtCore import QVariant

# The CSV's columns: the cone slope (degrees), the four counts of cells, and
# the rates; blocks_reached is empty when the events are not block points.
COUNT_COLUMNS = ("tp", "fp", "fn", "tn")

BEST_SLOPE = re.compile(r"^Highest TSS: \S+ at a cone slope of (\S+)°")
AUC = re.compile(r"^Area under the ROC curve: (\S+)$")


def table_fields(header):
    fields = QgsFields()
    for name in header:
        kind = QVariant.LongLong if name in COUNT_COLUMNS else QVariant.Double
        fields.append(QgsField(name, kind))
    return fields


def read_table(path):
    """The fields and the rows (lists of values, None for an empty cell)."""
    with open(path, newline="", encoding="utf-8") as file:
        rows = list(csv.reader(file))
    header, body = rows[0], rows[1:]
    fields = table_fields(header)

    def value(name, text):
        if text == "":
            return None
        return int(text) if name in COUNT_COLUMNS else float(text)

    return fields, [[value(n, t) for n, t in zip(header, row)] for row in body]


def write_table(sink, fields, rows, feedback):
    for row in rows:
        if feedback.isCanceled():
            break
        feature = QgsFeature(fields)
        feature.setAttributes(row)
        sink.addFeature(feature)


def summary_numbers(lines):
    """The best cone slope and the ROC area the summary states."""
    found = {}
    for line in lines:
        for key, pattern in (("BEST_SLOPE", BEST_SLOPE), ("AUC", AUC)):
            match = pattern.match(line)
            if match:
                found[key] = float(match.group(1))
    if len(found) != 2:
        raise QgsProcessingException(
            "The VELMORA batch tool's validation summary lacks the best slope or the ROC area:\n"
            + "\n".join(lines)
        )
    return found


def write_plot_page(path, png_path, lines):
    """An HTML page of the summary and the plot, the picture inside the page
    so that the page alone can be moved or sent."""
    with open(png_path, "rb") as file:
        picture = base64.b64encode(file.read()).decode("ascii")
    summary = "\n".join(f"<p>{html.escape(line)}</p>" for line in lines)
    page = (
        "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
        "<title>VELMORA validation</title>\n</head>\n<body>\n"
        "<h1>VELMORA validation</h1>\n"
        f"{summary}\n"
        f"<img src=\"data:image/png;base64,{picture}\" "
        "alt=\"ROC curve, and TSS and hit rate over the cone slope\">\n"
        "</body>\n</html>\n"
    )
    with open(path, "w", encoding="utf-8") as file:
        file.write(page)
