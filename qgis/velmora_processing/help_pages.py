"""The HTML help page of an algorithm, shipped with the plugin in help/ and
opened by the dialog's Help button: the algorithm's help and a table of its
fields. The pages are written from the algorithms by
`python3 -m velmora_processing.help_pages FOLDER` (with PyQGIS), so that they
say what the dialogs say."""

import html

from qgis.core import QgsProcessingParameterDefinition

PAGE = """<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>{title} — VELMORA</title>
<style>
body {{ font-family: sans-serif; max-width: 50em; margin: 1em auto; line-height: 1.4; }}
table {{ border-collapse: collapse; }}
td, th {{ border: 1px solid #bbb; padding: 0.2em 0.5em; text-align: left; vertical-align: top; }}
</style>
</head>
<body>
<h1>{title}</h1>
<p>Processing algorithm <code>{id}</code> of the VELMORA provider, group {group}.</p>
{paragraphs}
<h2>Fields</h2>
<table>
<tr><th>Field</th><th>Name in scripts</th><th>Default</th></tr>
{rows}
</table>
</body>
</html>
"""


def _default(parameter):
    value = parameter.defaultValue()
    if value is None:
        return ""
    options = getattr(parameter, "options", None)
    if options and isinstance(value, int) and 0 <= value < len(options()):
        return options()[value]
    return str(value)


def help_page(algorithm):
    paragraphs = "\n".join(f"<p>{p}</p>" for p in algorithm.shortHelpString().split("\n"))
    rows = []
    for parameter in algorithm.parameterDefinitions():
        advanced = parameter.flags() & QgsProcessingParameterDefinition.FlagAdvanced
        name = html.escape(parameter.description()) + (" (advanced)" if advanced else "")
        rows.append(f"<tr><td>{name}</td><td><code>{parameter.name()}</code></td>"
                    f"<td>{html.escape(_default(parameter))}</td></tr>")
    return PAGE.format(title=html.escape(algorithm.displayName()), id=algorithm.id(),
                       group=html.escape(algorithm.group()), paragraphs=paragraphs,
                       rows="\n".join(rows))


if __name__ == "__main__":
    import os
    import sys

    from qgis.core import QgsApplication

    application = QgsApplication([], False)
    application.initQgis()
    from velmora_processing.provider import VelmoraProvider

    provider = VelmoraProvider()
    QgsApplication.processingRegistry().addProvider(provider)
    for algorithm in provider.algorithms():
        with open(os.path.join(sys.argv[1], f"{algorithm.name()}.html"), "w",
                  encoding="utf-8") as file:
            file.write(help_page(algorithm))
